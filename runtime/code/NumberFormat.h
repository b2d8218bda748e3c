// Shortest round-trip text of a double: the digits that read back to the
// same double, laid out in fixed or exponential form.
#pragma once

#include <cstdint>

// Writes the text of value into buffer and returns the end of the text (its
// terminator), or null when it does not fit. digits 0 gives the shortest
// digits; digits > 0 that many significant digits, trailing zeros dropped.
char* Number_Format(char* buffer, double value, int32_t digits, int32_t bufferSize);
