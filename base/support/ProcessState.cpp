/*
 * Holds the process state and compares kernel thread ids; RunnerProcess_SetMainThread must run on
 * the main thread before the comparison means anything.
 */
#include "base/support/ProcessState.h"

#include <unistd.h>

RunnerProcess g_RunnerProcess;

void RunnerProcess_SetMainThread()
{
    g_RunnerProcess.mainThreadId = static_cast<int32_t>(gettid());
}

bool RunnerProcess_IsMainThread()
{
    return static_cast<int32_t>(gettid()) == g_RunnerProcess.mainThreadId;
}
