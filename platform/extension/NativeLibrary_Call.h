// The machine-level calls of defined library functions: up to four
// arguments of either kind (each number a double, each text a pointer), or
// up to sixteen doubles.
#pragma once

#include <cstdint>

struct NativeArguments
{
    double reals[16];
    const char* texts[16];
    bool isText[16];
    int32_t count;
};

// A number result.
double NativeCall_Real(void* entry, const NativeArguments& args);
// A text result (null when the function gives none).
const char* NativeCall_Text(void* entry, const NativeArguments& args);
