// Sizes that script code asks for (string lengths, buffer sizes, array
// lengths): taken only when their representation holds them and their bytes
// fit in this machine's memory, so that nothing wraps and no request is left
// for the system to end the runner over. The callers report a refusal with
// their own name and the size.
#pragma once

#include <cstdint>

// The longest string a string record holds, in bytes (its length is an int32,
// and its text is followed by a terminating zero).
constexpr int64_t kLongestString = INT32_MAX - 1;

// True when 0 <= count <= largest and count units of unitBytes each fit in
// the machine's memory.
bool Size_Fits(int64_t count, int64_t largest, int64_t unitBytes);
