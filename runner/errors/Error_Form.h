// The record the error dialog is shown from: the formatted text and whether
// Ignore is offered (it never is). Allocated by the start-up sequence.
#pragma once

#include <cstdint>

struct ErrorForm
{
    char* text = nullptr;
    uint8_t ignoreOffered = 0;
};

// Null until the start-up sequence allocates it.
extern ErrorForm* g_pErrorForm;

// Allocates the record once per process; later turns reuse it.
void ErrorForm_Create();
// Clears the error state a relaunch must not inherit: the shown and
// quitting flags, the last error's text and the record's text.
void ErrorForm_Reset();
