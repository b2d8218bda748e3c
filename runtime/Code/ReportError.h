// Runtime errors of the script world. ReportError formats a printf-style
// message and raises it; while errors are silenced it only records that an
// error was raised and returns, so the caller carries on with its fallback.
#pragma once

#include <cstdint>

// Set around evaluations whose failure must not be reported.
extern uint8_t g_ErrorsSilenced;
// Set when a report was dropped because errors were silenced.
extern uint8_t g_ErrorRaised;

void ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportError_Plain(const char* text);
