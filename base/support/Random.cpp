#include "base/support/Random.h"

namespace {

constexpr void FillFromSeed(RandomState& state, uint32_t seed)
{
    uint32_t x = seed;
    for (uint32_t& word : state.words) {
        x = (x * 214013u + 2531011u) >> 16;
        word = x;
    }
    state.index = 0;
}

// The process starts as if seeded with 0, without a recorded seed; built at
// compile time so that no static initialiser can draw from an empty state.
constexpr RandomState MakeInitialState()
{
    RandomState state{};
    FillFromSeed(state, 0);
    return state;
}

constinit RandomState s_random = MakeInitialState();

constexpr uint32_t kWellMask = 0xDA442D24u;

} // namespace

uint32_t Random_SetSeed(uint32_t seed)
{
    s_random.seed = seed;
    FillFromSeed(s_random, seed);
    return seed;
}

uint32_t Random_Next()
{
    uint32_t* s = s_random.words;
    uint32_t i = s_random.index;
    uint32_t a = s[i];
    uint32_t c = s[(i + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(i + 9) & 15];
    c ^= c >> 11;
    a = s[i] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & kWellMask);
    i = (i + 15) & 15;
    a = s[i];
    s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    s_random.index = i;
    return s[i];
}

int Random_Int(int n)
{
    if (n == 0)
        return 0; // no range to draw from
    // |n| computed unsigned so that the most negative int has a magnitude.
    const uint32_t range = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return static_cast<int>(Random_Next() % range);
}

double Random_Real(double x)
{
    return Random_Next() * (1.0 / 4294967296.0) * x;
}

void Random_GetState(RandomState* state)
{
    *state = s_random;
}

void Random_SetState(const RandomState* state)
{
    s_random = *state;
    s_random.index &= 15; // a stray index must not reach outside the words
}
