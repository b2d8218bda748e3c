// Placeholder art and sound of the demo game: sprites drawn as simple shapes
// in a colour of their own, tones and noise bursts for the sounds.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <cstdint>
#include <vector>

constexpr int32_t DEMO_SPRITE_COUNT = 161;
constexpr int32_t DEMO_SOUND_COUNT = 45;

// The texture page, its entries and the sprite table.
void DemoArt_WriteSprites(gamedata::GameDataWriter& w);
// The sound table and the embedded wave data.
void DemoArt_WriteSounds(gamedata::GameDataWriter& w);
// The sprite an object shows (-1: none).
int32_t DemoArt_ObjectSprite(int32_t object);
// False for the objects that only hold a hit area.
bool DemoArt_ObjectVisible(int32_t object);
// The drawn images of a figure sprite (none for the screens' pictures), and
// image k of it, RGBA at width x height.
int DemoArt_ImageCount(int32_t sprite);
std::vector<uint8_t> DemoArt_Image(int32_t sprite, int image, int& width, int& height);
// A dark colour of its own for each room (0xBBGGRR).
uint32_t DemoArt_RoomColour(int32_t room);
