// The calling thread's CPU time, the clock of benchmarks that are judged
// beside another program's CPU time (os.clock in lua5.4) on a shared machine.
#pragma once

#include <ctime>

inline double ThreadCpuNanos()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
