// Runtime errors of the script world. ReportError formats a printf-style
// message and hands it to the central error handler, which throws it as a
// script exception while a game is loaded; while errors are silenced it only
// records that an error was raised and returns, so the caller carries on
// with its fallback.
#pragma once

#include <cstdint>

// Set around evaluations whose failure must not be reported.
extern uint8_t g_ErrorsSilenced;
// Set when a report was dropped because errors were silenced.
extern uint8_t g_ErrorRaised;

// Messages longer than 1023 characters are cut.
void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text is reported as it stands (never read as a format).
void ReportError_Plain(const char* text);
