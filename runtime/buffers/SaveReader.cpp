/*
 * Steps through a byte range that it points to but does not own, so the bytes must outlive the
 * reader and its text views. Sized reads go through TakeBytes and texts are scanned in place; both
 * move m_position only on success. Failures meet in Fail, whose stored message doubles as the stop
 * flag that Ok() tests.
 */
#include "runtime/buffers/SaveReader.h"

#include "runtime/buffers/IBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

SaveReader::SaveReader(const IBuffer& buffer)
    : m_data(buffer.m_pData)
    , m_size(static_cast<size_t>(std::max(buffer.m_size, 0)))
{
    // Clamped to the size, or Remaining() would wrap to a huge unsigned number.
    m_position = std::min(static_cast<size_t>(std::max(buffer.m_position, 0)), m_size);
    if (m_data == nullptr)
        m_size = m_position = 0;
}

void SaveReader::Fail(const char* reason)
{
    if (!Ok())
        return;
    char text[256];
    std::snprintf(text, sizeof text, "%s: %s at byte %zu", m_part, reason, m_position);
    m_error = text;
}

bool SaveReader::TakeBytes(void* out, size_t bytes)
{
    if (Ok() && bytes <= Remaining()) {
        std::memcpy(out, m_data + m_position, bytes);
        m_position += bytes;
        return true;
    }
    Fail("the data ends early");
    // Take hands over an uninitialized value, so this is what makes a failed read zero.
    std::memset(out, 0, bytes);
    return false;
}

std::string_view SaveReader::Text()
{
    if (!Ok())
        return {};
    const auto* start = m_data + m_position;
    const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, Remaining()));
    if (end == nullptr) {
        Fail("a text has no end");
        return {};
    }
    // Steps over the NUL too: "abc" moves the position by 4 and returns 3 characters.
    m_position += static_cast<size_t>(end - start) + 1;
    return {reinterpret_cast<const char*>(start), static_cast<size_t>(end - start)};
}

int32_t SaveReader::Count(size_t minItemBytes, int32_t limit, const char* what)
{
    const int32_t n = I32();
    if (!Ok())
        return 0;
    char reason[128];
    if (n < 0 || n > limit) {
        std::snprintf(reason, sizeof reason, "%s count %d is outside 0..%d", what, n, limit);
        Fail(reason);
        return 0;
    }
    // Multiplied in 64 bits: 1000 items of 8 bytes fail when only 5000 are left.
    if (static_cast<uint64_t>(n) * minItemBytes > Remaining()) {
        std::snprintf(reason, sizeof reason, "%s count %d needs more bytes than are left", what, n);
        Fail(reason);
        return 0;
    }
    return n;
}
