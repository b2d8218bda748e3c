// A dialog shown by a separate program (the desktop's dialog tool): started
// with an argument list, never through a shell, with nothing on its standard
// input; what it prints on standard output is the answer. Main thread only.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct HostDialogProgram
{
    pid_t pid = -1;
    int output = -1;         // read end of the program's standard output
    size_t outputLimit = 0;  // bytes kept of its output; the rest is read and dropped
    std::string text;        // what it printed so far (at most outputLimit bytes)
    int exitCode = -1;       // once ended: its exit status, -1 when it died of a signal
    bool running = false;
};

// True when the program can be found on PATH (or is a path to an executable).
bool HostDialogProgram_IsInstalled(const char* program);
// Starts arguments[0] (searched on PATH) with the arguments; false when it
// could not be started.
bool HostDialogProgram_Start(HostDialogProgram& dialog, const std::vector<std::string>& arguments, size_t outputLimit);
// Takes what the program printed without waiting; true once it has ended
// (and been reaped).
bool HostDialogProgram_Poll(HostDialogProgram& dialog);
// Waits for the end, calling idle (when given) about fifty times a second
// meanwhile; when idle answers false the program is ended (and reaped) and
// the wait returns at once.
void HostDialogProgram_Wait(HostDialogProgram& dialog, bool (*idle)());
// Ends a program still running and reaps it.
void HostDialogProgram_Stop(HostDialogProgram& dialog);
