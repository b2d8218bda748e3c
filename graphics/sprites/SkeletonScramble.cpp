/*
 * Shifts bytes by a running key that never depends on the text, so both directions see the same
 * keys.
 */
#include "graphics/sprites/SkeletonScramble.h"

namespace
{
template <int Sign>
void Run(uint8_t* text, size_t length)
{
    uint8_t k = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i)
    {
        text[i] = static_cast<uint8_t>(text[i] + Sign * k);
        // 91 gives 91 x 92 = 8372, which is 180 mod 256.
        k = static_cast<uint8_t>(k * (k + 1));
    }
}
} // namespace

void Skeleton_Scramble(uint8_t* text, size_t length)
{
    Run<1>(text, length);
}

void Skeleton_Descramble(uint8_t* text, size_t length)
{
    Run<-1>(text, length);
}
