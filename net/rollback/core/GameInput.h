// One frame's input of one player as the session library carries it.
#pragma once

#include <cstdint>

constexpr int32_t GAMEINPUT_MAX_BYTES = 30;
// A GameInput holds the input of one player.
constexpr int32_t GAMEINPUT_MAX_PLAYERS = 1;

struct GameInput
{
    int32_t frame = -1;
    int32_t size = 0;
    uint8_t bits[GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS] = {};

    // Frame -1, the bytes cleared; a size of 0 or above 30 bytes is an
    // assertion failure.
    void Init(int32_t inputSize);
    void Clear();
};
