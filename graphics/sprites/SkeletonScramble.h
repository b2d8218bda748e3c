// The scramble of the texts in skeleton blobs, shared by the game data
// writer and the sprite reader.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kSkeletonScrambleSeed = 0x5B;

// Each byte b becomes b + k (writing) or b - k (reading), mod 256, with the
// key k starting at the seed and becoming k x (k + 1) after every byte.
void Skeleton_Scramble(uint8_t* text, size_t length);
void Skeleton_Descramble(uint8_t* text, size_t length);
