// Entry and exit of a translated function. A translated function declares
// one TranslatedFrame first: the constructor saves the current self, pushes
// the stack-trace frame and makes self current; the destructor pops the
// frame and restores the saved self on every exit, also when a script error
// unwinds through the function.
#pragma once

#include "runtime/code/CurrentSelf.h"
#include "runtime/code/StackTrace.h"

#include <cstdint>

class TranslatedFrame
{
public:
    TranslatedFrame(const char* name, ZqObjectBase* self) : m_savedSelf(g_pCurrentSelf)
    {
        StackTraceFrame_Push(&m_frame, name);
        g_pCurrentSelf = self;
    }
    ~TranslatedFrame()
    {
        StackTraceFrame_Pop(&m_frame);
        SelfScope_Restore(m_savedSelf);
    }
    TranslatedFrame(const TranslatedFrame&) = delete;
    TranslatedFrame& operator=(const TranslatedFrame&) = delete;

    // Set before each statement.
    void SetLine(int32_t line) { m_frame.line = line; }

private:
    StackTraceFrame m_frame;
    ZqObjectBase* m_savedSelf;
};
