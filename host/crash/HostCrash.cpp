#include "host/crash/HostCrash.h"

#include <csignal>
#include <cstdlib>
#include <execinfo.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

// How long the report may take. A handler that keeps to system calls does
// not wait on the heap's or standard output's locks, but the unwinder behind
// the call stack takes the dynamic loader's, and a write may block: a crash
// must end the process rather than hang it.
constexpr unsigned kReportSeconds = 5;

HostCrashHandler s_handler = nullptr;
volatile sig_atomic_t s_signal = 0;
// A fault caused by running out of stack needs a stack of its own to report on.
alignas(16) char s_alternateStack[64 * 1024];

void OnReportTimeout(int)
{
    _Exit(HostCrash_ExitCode(s_signal));
}

void StartReportWatchdog()
{
    struct sigaction timeout{};
    timeout.sa_handler = OnReportTimeout;
    sigemptyset(&timeout.sa_mask);
    sigaction(SIGALRM, &timeout, nullptr);
    alarm(kReportSeconds);
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    s_signal = signal;
    StartReportWatchdog();
    const void* address = info != nullptr ? info->si_addr : nullptr;
    if (s_handler != nullptr)
        s_handler(signal, address);
    _Exit(HostCrash_ExitCode(signal));
}

} // namespace

void HostCrash_Install(HostCrashHandler handler)
{
    s_handler = handler;

    stack_t stack{};
    stack.ss_sp = s_alternateStack;
    stack.ss_size = sizeof s_alternateStack;
    sigaltstack(&stack, nullptr);

    // backtrace() loads its unwinder on first use; doing that now keeps the
    // signal handler from allocating.
    void* frames[1];
    backtrace(frames, 1);

    struct sigaction action{};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
}

int HostCrash_ExitCode(int signal)
{
    return 128 + signal;
}

void HostCrash_WriteBacktrace(int fd)
{
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    backtrace_symbols_fd(frames, count, fd);
}
