// Fatal-signal handling: a segmentation fault, bus error, illegal
// instruction, arithmetic fault or abort calls the installed handler on a
// stack of its own. The handler must end the process.
#pragma once

// signal: the signal number; address: the faulting address (null when the
// signal carries none).
using HostCrashHandler = void (*)(int signal, const void* address);

void HostCrash_Install(HostCrashHandler handler);

// The exit code of a process ended by the signal: 128 plus its number.
int HostCrash_ExitCode(int signal);

// Writes the native call stack of the calling thread, one frame a line.
void HostCrash_WriteBacktrace(int fd);
