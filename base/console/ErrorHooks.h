// Where a raised or shown error goes. The runner's error handler is
// installed here at start-up; until then (and in a program without it) an
// error is only printed as "ERROR!!! :: text" on the second main console.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

// Print only; the end of the process flushes the standard streams and exits.
void ErrorHooks_PrintRaisedError(const char* text, bool fatal, bool noThrow);
void ErrorHooks_PrintShownError(const char* text, bool abort);
// The GNU form of noreturn, which every compiler makes part of the type, as
// the end-process pointer below is.
__attribute__((noreturn)) void ErrorHooks_ExitProcess(int32_t exitCode);

// Installed by LayerHooks_Process() (runner/layerhooks/LayerHooks_Process.cpp).
struct ErrorHooks
{
    // Raises a script error (throws while a game is loaded, else shows it).
    void (*handle)(const char* text, bool fatal, bool noThrow) = ErrorHooks_PrintRaisedError;
    // Shows a composed error text and ends the game.
    void (*show)(const char* text, bool abort) = ErrorHooks_PrintShownError;
    // Ends the process with the exit code.
    void (*endProcess)(int32_t exitCode) __attribute__((noreturn)) = ErrorHooks_ExitProcess;
};
