// The central error handler: every script error raised by the runtime ends
// here. While a game is loaded an error is thrown as a script exception that
// a script try block can catch; otherwise it is shown and ends the game. What
// a shown error leaves behind is runtime/code/ErrorState.h.
#pragma once

#include <cstdint>

// Set once a shown error ends the game: later errors are not shown.
extern uint8_t g_ErrorQuitting;

// Raises the error text. With noThrow clear and a game loaded, throws a
// ZqTSLException carrying the long report; otherwise shows the report. On a
// thread other than the main thread the text is only logged: unwinding
// there would end the process.
void Error_Handle(const char* text, bool fatal, bool noThrow);

// Shows an already composed text (the dialog unless headless or "-noerrors",
// and the console line "ERROR!!! :: text") and ends the game: the new-room
// code becomes the abort code, a quit message is posted and the process
// will exit with a non-zero code. Does nothing once the game is quitting.
void Error_Show(const char* text, bool abort);

// Stores the exit code as the process's and ends the process with it.
// (The GNU form of noreturn is part of the function's type for every
// compiler, so it fits the error hooks' end-process pointer.)
__attribute__((noreturn)) void Error_EndProcess(int32_t exitCode);
