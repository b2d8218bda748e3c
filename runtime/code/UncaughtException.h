// What happens to a script exception that no script catches: the game's
// unhandled-exception handler runs when one is set, otherwise the error is
// shown; either way the process ends.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/ZqTSLException.h"

#include <string>

// The value stored by exception_unhandled_handler; unset when none.
extern RValue g_UnhandledExceptionHandler;

// Ends the process: with the handler's result converted to int32 when a
// callable handler is set, else with exit code 1 after showing the error.
[[noreturn]] void HandleUncaughtException(const ZqTSLException& thrown);

// Runs body; a script exception that escapes it ends the process as above.
template <typename Body>
void RunEndingOnUncaught(Body body)
{
    try {
        body();
    } catch (const ZqTSLException& thrown) {
        HandleUncaughtException(thrown);
    }
}

// The text shown for an uncaught exception: for a runtime error its long
// message between rows of 92 "#" and its stack trace; for any other thrown
// value its text form.
std::string UncaughtException_Text(const ZqTSLException& thrown);
