/*
 * Keeps a growing, zero-terminated text whose used count leaves out the terminator.
 */
#include "base/containers/GrowableText.h"

#include <cstdlib>
#include <cstring>

bool GrowableText_Reserve(GrowableText* buffer, int32_t count)
{
    // Summed in 64 bits, so the addition cannot overflow before the INT32_MAX check.
    const int64_t needed = int64_t(buffer->used) + count;
    if (needed <= buffer->capacity)
        return true;
    // At capacity 15 with 9 used, 11 more need 20 and get 22; 41 more need 50, which 22 cannot
    // hold, so they get 75.
    int64_t capacity = (buffer->capacity != 0 ? int64_t(buffer->capacity) : count) * 3 / 2;
    if (capacity < needed)
        capacity = needed * 3 / 2;
    if (capacity > INT32_MAX)
        return false;
    auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (text == nullptr)
        return false;
    if (buffer->text != nullptr)
        std::memcpy(text, buffer->text, static_cast<size_t>(buffer->capacity));
    std::free(buffer->text);
    buffer->text = text;
    buffer->capacity = static_cast<int32_t>(capacity);
    return true;
}

bool GrowableText_Append(GrowableText* buffer, const char* text, int32_t length)
{
    // The extra byte is for the terminator, which the next append overwrites.
    if (length < 0 || !GrowableText_Reserve(buffer, length + 1))
        return false;
    std::memcpy(buffer->text + buffer->used, text, static_cast<size_t>(length));
    buffer->used += length;
    buffer->text[buffer->used] = '\0';
    return true;
}

void GrowableText_Free(GrowableText* buffer)
{
    std::free(buffer->text);
    *buffer = GrowableText{};
}
