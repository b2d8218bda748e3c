// Small numeric and text helpers shared by the runtime.
#pragma once

#include <cstddef>
#include <cstdint>

// a wrapped into [0, b): unchanged when b <= 0 or a already lies in range.
float Math_WrapF(float a, float b);

// Number of 32-bit code units before the terminating zero.
size_t StrLen32(const uint32_t* text);
