/*
 * Reads a registered image table in place: the count and the directory are decoded on demand, and
 * textures are made straight from the table's bytes. The table is not copied, so it must stay in
 * memory as long as it is registered.
 */
#include "graphics/textures/BuiltinImages.h"

#include "graphics/backend/Textures.h"

#include <cstring>

namespace {

const uint8_t* s_table = nullptr;
int32_t s_count = 0;
uint64_t s_extent = 0;

int32_t ReadInt32(const uint8_t* at)
{
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Entry i's (size, offset) pair follows the count.
int32_t EntrySize(int32_t index) { return ReadInt32(s_table + 4 + 8 * index); }
// For entry 2 the size is at byte 20 and the offset at byte 24.
int32_t EntryOffset(int32_t index) { return ReadInt32(s_table + 8 + 8 * index); }

} // namespace

void EmbeddedImage_Register(const uint8_t* table)
{
    s_table = table;
    // A null table gives a count of 0, which sends every index down the path without data.
    s_count = table != nullptr ? ReadInt32(table) : 0;
    s_extent = 0;
    for (int32_t i = 0; i < s_count; ++i)
        s_extent += static_cast<uint32_t>(EntrySize(i));
}

TextureRecord* EmbeddedImage_CreateTexture(int32_t index)
{
    if (index < 0 || index >= s_count)
        return Graphics::CreateTextureFromImage(nullptr, 0, nullptr, true);
    return Graphics::CreateTextureFromImage(s_table + EntryOffset(index), static_cast<uint32_t>(EntrySize(index)),
                                            nullptr, true);
}

bool EmbeddedImage_Contains(const void* pointer)
{
    if (s_table == nullptr || pointer == nullptr)
        return false;
    const auto at = reinterpret_cast<uintptr_t>(pointer);
    const auto start = reinterpret_cast<uintptr_t>(s_table);
    // The lower bound is tested first because the unsigned subtraction would wrap for a pointer
    // below the table.
    return at >= start && at - start < s_extent;
}
