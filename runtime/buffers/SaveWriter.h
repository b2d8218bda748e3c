// Typed writes of a saved game into a buffer: little-endian values one after
// another with no padding, texts with their NUL (an absent text as the text
// 0x04), flags as int32 0 or 1.
#pragma once

#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <cstdint>

class SaveWriter
{
public:
    explicit SaveWriter(IBuffer* buffer) : m_buffer(buffer) {}

    void I16(int16_t v) { Put(v); }
    void I32(int32_t v) { Put(v); }
    void U32(uint32_t v) { Put(v); }
    void U64(uint64_t v) { Put(v); }
    void F32(float v) { Put(v); }
    void F64(double v) { Put(v); }
    void Flag(bool v) { I32(v ? 1 : 0); }
    // A float written as int32 is truncated toward zero.
    void Truncated(float v) { I32(static_cast<int32_t>(v)); }
    void Text(const char* text) { m_buffer->WriteString(text); }
    IBuffer* Buffer() const { return m_buffer; }

private:
    template <typename T>
    void Put(T v)
    {
        // A grow buffer doubles, as the typed writes make it, rather than
        // growing by each value.
        IBuffer& b = *m_buffer;
        const int64_t end = int64_t{b.m_position} + static_cast<int64_t>(sizeof v);
        if (b.m_type == BUFFER_GROW && b.m_position >= 0 && end > b.m_size && end <= INT32_MAX)
            b.Resize(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(int64_t{b.m_size} * 2, end), INT32_MAX)));
        b.WriteBlock(&v, sizeof v, 1);
    }

    IBuffer* m_buffer;
};
