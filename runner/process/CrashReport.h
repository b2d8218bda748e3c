// The crash path, installed when crash dumps are enabled ("-minidump",
// "-fullminidump", "-headless"): a fatal signal prints the call stack, writes
// a crash report file and ends the process with exit code 1.
#pragma once

#include <string>

void CrashReport_Install();
// Prepares what the handler writes and where (report name and path, the
// console's "-output" file), since a signal handler can neither allocate nor
// format; install does it, and the runner again once the game has loaded and
// the save area is known.
void CrashReport_Prepare();
// The fatal-signal handler; never returns. Uses only system calls.
[[noreturn]] void CrashFilter(int signal, const void* address);
// Writes "<folder><uuid>.dmp" in the "-minidumpdir" folder, else the save
// area (the folder prepared last): a text report of the signal and the
// native call stack.
void CreateMiniDump(int signal, const void* address);
// "<folder><name>.dmp" with a '/' added when the folder does not end in one;
// an empty folder means the working directory.
std::string CrashReport_DumpPath(const std::string& folder, const char* name);
// Prints "Error type %d at %s line %d in %s" and ends the process with code 1.
[[noreturn]] void FatalHandler(int kind, const char* file, int line, const char* text);
