// The machine-level calls of defined library functions: up to four
// arguments of either kind (each number a double, each text a pointer), or
// up to sixteen doubles.
#pragma once

#include <cstdint>

struct DllArguments
{
    double reals[16];
    const char* texts[16];
    bool isText[16];
    int32_t count;
};

// A number result.
double DLL_CallReal(void* entry, const DllArguments& args);
// A text result (null when the function gives none).
const char* DLL_CallText(void* entry, const DllArguments& args);
