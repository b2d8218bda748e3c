// Placeholder pictures of the demo game's screens: the boot logo, the title
// banner, the character select, the between-stage map, the continue screen
// and the ending, drawn as panels with block letters a player can read.
#pragma once

#include <cstdint>
#include <vector>

struct DemoRgb
{
    uint8_t r, g, b;
};

// The heroes' colours (Tarren, Kesh, Brulo): their figures in play, their
// HUD portraits and their portraits on the character select.
constexpr DemoRgb DEMO_HERO_COLOURS[] = {{235, 90, 40}, {50, 120, 245}, {70, 200, 80}};

// The screens' own sprites follow the figures.
constexpr int32_t DEMO_SCREEN_SPRITE_FIRST = 147;
constexpr int32_t DEMO_SCREEN_SPRITE_COUNT = 10;

struct DemoScreenSprite
{
    int32_t sprite;
    int width, height, originX, originY;
    std::vector<std::vector<uint8_t>> frames; // RGBA, width x height each
};

// Every screen sprite with its frames.
std::vector<DemoScreenSprite> DemoScreenArt_Draw();
// The runner's window icon, 32 x 32 (one frame, no sprite index).
DemoScreenSprite DemoScreenArt_Icon();
// True for a sprite index that is a screen's picture.
bool DemoScreenArt_IsScreenSprite(int32_t sprite);
// The sprite a screen object shows, or the figure an object takes whose own
// index is a screen's picture; -1 for every other object.
int32_t DemoScreenArt_ObjectSprite(int32_t object);
