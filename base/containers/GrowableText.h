// A text buffer on the C heap that grows by half again as lines are added
// (the bytecode listing builds its lines in one).
#pragma once

#include <cstdint>

struct GrowableText
{
    char* text = nullptr; // zero-terminated after every append
    int32_t capacity = 0;
    int32_t used = 0;
};

// Makes room for count more bytes: the capacity becomes (capacity, or count
// when empty) x 3 / 2, or (used + count) x 3 / 2 when that is still short.
// False when the C heap refuses the new text (the old one is kept).
bool GrowableText_Reserve(GrowableText* buffer, int32_t count);
bool GrowableText_Append(GrowableText* buffer, const char* text, int32_t length);
void GrowableText_Free(GrowableText* buffer);
