// The libpng error and warning hooks shared by PNG reading and writing:
// errors go to the debug console and jump back to the caller's setjmp;
// warnings are dropped.
#pragma once

#include "base/console/Console.h"

#include <png.h>

[[noreturn]] inline void PNG_OnError(png_structp png, png_const_charp message)
{
    g_pDebugConsole->Output("libpng: %s\n", message);
    png_longjmp(png, 1);
}

inline void PNG_OnWarning(png_structp, png_const_charp) {}
