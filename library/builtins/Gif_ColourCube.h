// The fixed 256-colour palette of GIF recordings: a 3-3-2 colour cube,
// index = r * 32 + g * 4 + b with eight red and green levels and four blue.
#pragma once

#include <gif_lib.h>

#include <cstdint>

constexpr int32_t kGifPaletteSize = 256;

// The cube entry of an 8-bit colour.
inline uint8_t Gif_CubeIndex(uint32_t red, uint32_t green, uint32_t blue)
{
    return static_cast<uint8_t>((red >> 5) * 32 + (green >> 5) * 4 + (blue >> 6));
}

// The cube entry of a pixel or colour value with red in the low byte.
inline uint8_t Gif_CubeIndexOf(uint32_t pixel)
{
    return Gif_CubeIndex(pixel & 0xFFu, (pixel >> 8) & 0xFFu, (pixel >> 16) & 0xFFu);
}

// The cube's 256 colours, each the middle of its cell.
const GifColorType* Gif_CubeColours();
