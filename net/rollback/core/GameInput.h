// One frame's input of one player as the session library carries it.
#pragma once

#include <cstdint>

constexpr int32_t GAMEINPUT_MAX_BYTES = 30;

struct GameInput
{
    int32_t frame = -1;
    int32_t size = 0;
    uint8_t bits[GAMEINPUT_MAX_BYTES] = {};

    // Frame -1, the bytes cleared; a size of 0 or above 30 bytes is an
    // assertion failure.
    void Init(int32_t inputSize);
    void Clear();
};
