// What a test's stand-ins were called for, in order: one line of names.
#pragma once

#include <string>

inline std::string g_RecordedCalls;

inline void RecordCall(const char* what)
{
    g_RecordedCalls += g_RecordedCalls.empty() ? "" : " ";
    g_RecordedCalls += what;
}
