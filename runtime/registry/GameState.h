// The game-wide state that the score, lives, health, caption and cursor
// builtin variables read and write. Game saves store most of it.
#pragma once

#include <cstdint>

struct RefString;

struct GameState
{
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100.0;
    uint8_t showScore = 1;
    uint8_t showLives = 0;
    uint8_t showHealth = 0;
    uint8_t showScoreSet = 0; // set by every write of show_score
    RefString* captionScore = nullptr;
    RefString* captionLives = nullptr;
    RefString* captionHealth = nullptr;
    int32_t cursorSprite = -1;
    int32_t transitionKind = 0; // room transitions are not drawn: stays 0
    int64_t fontTexturePageSize = 1024;
};

extern GameState g_GameState;

// Start values, with new caption texts; the old captions are released.
void Variable_GameState_Reset();
// Releases the captions.
void Variable_GameState_Free();
