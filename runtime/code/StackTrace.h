// The stack trace of translated code: one frame record per active translated
// function, living in that function's own native frame and linked into one
// process-wide list, innermost first. Error reports print it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct StackTraceFrame
{
    StackTraceFrame* next; // the caller's frame: the head when this one was pushed
    const char* name;      // e.g. "tsl_Script_cam_x"
    int32_t line;          // 0-based source line of the running statement; negative: no line information
};

// Innermost frame, null when no translated code runs.
extern StackTraceFrame* g_pStackTraceHead;

inline void StackTraceFrame_Push(StackTraceFrame* frame, const char* name)
{
    frame->next = g_pStackTraceHead;
    frame->name = name;
    frame->line = 0;
    g_pStackTraceHead = frame;
}

// Makes the frame's caller the head again.
inline void StackTraceFrame_Pop(StackTraceFrame* frame)
{
    g_pStackTraceHead = frame->next;
}

// Links a frame for the life of the scope, also when an error unwinds it.
class StackTraceScope
{
public:
    StackTraceScope(const char* name, int32_t line)
    {
        StackTraceFrame_Push(&m_frame, name);
        m_frame.line = line;
    }
    ~StackTraceScope() { StackTraceFrame_Pop(&m_frame); }
    StackTraceScope(const StackTraceScope&) = delete;
    StackTraceScope& operator=(const StackTraceScope&) = delete;

private:
    StackTraceFrame m_frame;
};

// Number of frames in the chain.
int32_t StackTrace_Depth();

// One text per stack-trace frame, innermost first: the name, or
// "name (line n)" when the line is known.
std::vector<std::string> Error_StackTraceLines();
