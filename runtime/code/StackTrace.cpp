/*
 * Walks the linked frames from the innermost outwards, to count them or to turn each into a line
 * of text.
 */
#include "runtime/code/StackTrace.h"

#include <cstdio>

StackTraceFrame* g_pStackTraceHead = nullptr;

int32_t StackTrace_Depth()
{
    int32_t depth = 0;
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame != nullptr; frame = frame->next)
        ++depth;
    return depth;
}

std::vector<std::string> Error_StackTraceLines()
{
    std::vector<std::string> lines;
    for (const StackTraceFrame* frame = g_pStackTraceHead; frame != nullptr; frame = frame->next) {
        const char* name = frame->name != nullptr ? frame->name : "";
        if (frame->line < 0) {
            lines.emplace_back(name);
            continue;
        }
        char line[1024];
        std::snprintf(line, sizeof line, "%s (line %d)", name, frame->line);
        lines.emplace_back(line);
    }
    return lines;
}
