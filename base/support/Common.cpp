/*
 * Implements checksums, hashing, power-of-two rounding, text copies and the range test for the
 * game data image. The CRC functions share one table built on demand, and the text helpers return
 * MemoryManager buffers that the caller must free. The image range is plain static state: IsInWAD
 * answers by whatever SetWADRange last stored, and false while nothing is stored.
 */
#include "base/support/Common.h"

#include "base/memory/MemoryManager.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

using Crc32Table = std::array<uint32_t, 256>;

const Crc32Table& CrcTable()
{
    // Built on first use; the static's initialisation is thread-safe.
    static const Crc32Table table = [] {
        Crc32Table t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight shift steps, one per bit of the index. Entry 128 shifts down to 1 in seven
            // steps, and the eighth drops that bit and leaves 0xEDB88320.
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

uint32_t Rotl32(uint32_t x, int r)
{
    // r must be 1 to 31, since a shift by 32 is undefined; the hash uses 13 and 15.
    return (x << r) | (x >> (32 - r));
}

char* CopyText(const char* text, size_t length)
{
    char* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, false));
    if (copy == nullptr)
        return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

const uint8_t* s_wadStart = nullptr;
const uint8_t* s_wadEnd = nullptr;

} // namespace

void Crc32_InitTable()
{
    CrcTable();
}

uint32_t Crc32_Buffer(const void* data, int length)
{
    uint32_t crc = 0xFFFFFFFFu;
    // Empty input returns the start value, so null and "" give the same checksum through
    // Crc32_String.
    if (data == nullptr || length <= 0)
        return crc;
    const Crc32Table& table = CrcTable();
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int i = 0; i < length; ++i)
        crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF];
    return crc;
}

uint32_t Crc32_String(const char* text)
{
    if (text == nullptr)
        return 0xFFFFFFFFu;
    return Crc32_Buffer(text, static_cast<int>(std::strlen(text)));
}

uint32_t MurmurHash3_32(const void* data, int length, uint32_t seed)
{
    constexpr uint32_t c1 = 0xCC9E2D51u;
    constexpr uint32_t c2 = 0x1B873593u;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int blocks = length / 4;
    uint32_t h = seed;

    for (int i = 0; i < blocks; ++i) {
        uint32_t k;
        // Copied rather than read through a cast pointer, because data may have any alignment.
        std::memcpy(&k, bytes + i * 4, 4);
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl32(h, 13);
        h = h * 5 + 0xE6546B64u;
    }

    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    // Gathers the last 1 to 3 bytes, lowest first, by falling through. A length of 7 makes one
    // block, then enters at case 3 with bytes 4, 5 and 6.
    switch (length & 3) {
    case 3:
        k ^= static_cast<uint32_t>(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= static_cast<uint32_t>(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        break;
    default:
        break;
    }

    // Zero tail bytes leave h unchanged, so mixing in the length is what separates inputs that
    // differ only in those.
    h ^= static_cast<uint32_t>(length);
    return MurmurHash3_Finalize(h);
}

uint32_t NextPowerOfTwo(uint32_t x)
{
    // Subtracting first keeps exact powers: 8 becomes 7, fills to 7 and returns 8, while 9 becomes
    // 8, fills to 15 and returns 16. 0 wraps to all ones and back to 0, and values above
    // 0x80000000 also end at 0.
    --x;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

char* WideToNarrow(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    char* narrow = static_cast<char*>(MemoryManager::Alloc(length + 1, __FILE__, __LINE__, false));
    if (narrow == nullptr)
        return nullptr;
    for (size_t i = 0; i < length; ++i)
        narrow[i] = static_cast<char>(text[i] & 0xFF);
    narrow[length] = '\0';
    return narrow;
}

char* GetEnvironmentVariableUTF8(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const char* value = std::getenv(name);
    if (value == nullptr)
        return nullptr;
    return CopyText(value, std::strlen(value));
}

char* GetFilePath(const char* path, bool keepSeparator)
{
    size_t length = 0;
    if (path != nullptr) {
        const char* lastSeparator = nullptr;
        for (const char* p = path; *p != '\0'; ++p) {
            if (*p == '\\' || *p == '/')
                lastSeparator = p;
        }
        // For "a/b.txt" the separator is at index 1, so the length is 1 without it and 2 with it.
        if (lastSeparator != nullptr)
            length = static_cast<size_t>(lastSeparator - path) + (keepSeparator ? 1 : 0);
    }
    return CopyText(path != nullptr ? path : "", length);
}

void SetWADRange(const void* image, size_t size)
{
    s_wadStart = static_cast<const uint8_t*>(image);
    // A null image clears both ends, whatever size says.
    s_wadEnd = image != nullptr ? s_wadStart + size : nullptr;
}

bool IsInWAD(const void* p)
{
    if (s_wadStart == nullptr || p == nullptr)
        return false;
    // Compared as integers: the pointer may belong to any other object.
    auto address = reinterpret_cast<uintptr_t>(p);
    return address >= reinterpret_cast<uintptr_t>(s_wadStart) && address <= reinterpret_cast<uintptr_t>(s_wadEnd);
}
