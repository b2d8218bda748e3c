// The running script's arguments: what argument0 .. argument15,
// argument[i] and argument_count read and write. Whoever runs a script
// publishes its arguments for the length of the run and gives the caller's
// back on return: the script runner for every script it performs, the
// bytecode interpreter for each block and each script call inside its loop
// (it also republishes them when its stack block moves).
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

struct CurrentArguments
{
    int32_t count = 0;
    RValue* values = nullptr; // count values, argument 0 first
};

// Empty outside any script.
extern CurrentArguments g_CurrentArguments;

// Publishes arguments for a scope and restores the caller's on every exit,
// also when a script error unwinds through it.
class CurrentArgumentsScope
{
public:
    CurrentArgumentsScope(int32_t count, RValue* values) : m_saved(g_CurrentArguments)
    {
        g_CurrentArguments = CurrentArguments{count > 0 && values != nullptr ? count : 0, values};
    }
    ~CurrentArgumentsScope() { g_CurrentArguments = m_saved; }
    CurrentArgumentsScope(const CurrentArgumentsScope&) = delete;
    CurrentArgumentsScope& operator=(const CurrentArgumentsScope&) = delete;

private:
    CurrentArguments m_saved;
};

// Argument n of the running script, or null when it was not provided.
inline RValue* CurrentArguments_At(int32_t n)
{
    return n >= 0 && n < g_CurrentArguments.count ? &g_CurrentArguments.values[n] : nullptr;
}
