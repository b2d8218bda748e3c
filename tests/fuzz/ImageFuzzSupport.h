// Shared by the image decoder fuzz targets: silences the consoles (every
// rejected input prints a line) and frees decoder output.
#pragma once

#include "base/console/Console.h"

inline void ImageFuzz_Quiet()
{
    static DummyConsole quiet;
    g_pMainConsole = &quiet;
    g_pSecondMainConsole = &quiet;
    g_pDebugConsole = &quiet;
}
