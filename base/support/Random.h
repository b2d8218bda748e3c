// The script random generator (WELL512a) with its state save and restore.
#pragma once

#include <cstdint>

struct RandomState
{
    uint32_t words[16];
    uint32_t index; // 0 to 15
    uint32_t seed;  // the last seed given to Random_SetSeed
};
static_assert(sizeof(RandomState) == 72, "the saved state record is 72 bytes");

// Fills the state from the seed's linear congruential chain; returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_Next();
// Random_Next() modulo |n|; 0 for n = 0, without drawing.
int Random_Int(int n);
// Uniform in [0, x).
double Random_Real(double x);

void Random_GetState(RandomState* state);
void Random_SetState(const RandomState* state);
