/*
 * Keeps two running sums over the words, the second adding up the first so that word order
 * matters, and packs both into one 32-bit result. Empty input gives 0xFFFFFFFF.
 */
#include "net/rollback/core/Checksum.h"

namespace
{
// Sums are reduced every this many words so that they cannot overflow.
constexpr size_t kWordsPerReduction = 360;

// Keeps the sum's value modulo 65535: 0x1FFFE becomes 0xFFFF.
int32_t Fold(int32_t sum)
{
    return (sum & 0xFFFF) + (sum >> 16);
}

// Callers add in 64 bits because signed 32-bit overflow would be undefined; here the result wraps.
int32_t Wrap(int64_t sum)
{
    return static_cast<int32_t>(static_cast<uint32_t>(sum));
}
} // namespace

uint32_t Checksum_Fletcher32(const uint8_t* bytes, size_t size)
{
    int32_t s1 = 0xFFFF;
    int32_t s2 = 0xFFFF;
    size_t words = size / 2;
    const uint8_t* p = bytes;
    while (words > 0) {
        const size_t run = words < kWordsPerReduction ? words : kWordsPerReduction;
        for (size_t i = 0; i < run; ++i, p += 2) {
            const auto word = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
            s1 = Wrap(int64_t{s1} + word);
            s2 = Wrap(int64_t{s2} + s1);
        }
        s1 = Fold(s1);
        s2 = Fold(s2);
        words -= run;
    }
    if ((size & 1) != 0) {
        s1 = Wrap(int64_t{s1} + p[0]);
        s2 = Wrap(int64_t{s2} + s1);
    }
    // Folds s2 into the upper half: 0x00012345 gives 0x23460000.
    const uint32_t high = (static_cast<uint32_t>(s2) & 0xFFFF0000u) + (static_cast<uint32_t>(s2) << 16);
    const uint32_t low = static_cast<uint32_t>(Wrap(int64_t{s1 >> 16} + (s1 & 0xFFFF)));
    return high | low;
}
