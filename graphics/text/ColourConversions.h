// Conversions on script colours (0xBBGGRR, red in the low byte, no alpha):
// hue/saturation/value in both directions, the channel-wise merge, and the
// three-byte colour record the particle code fills.
#pragma once

#include <cstdint>

// Hue, saturation and value, each on a 0..255 scale (hue 255 is 360 degrees).
struct HSVTriple
{
    float h, s, v;
};

// Bytes in memory order blue, green, red.
struct RGBBytes
{
    uint8_t b[3];
};

HSVTriple Colour_ToHSV(uint32_t colour);
HSVTriple HSV_Clamp(float h, float s, float v);
uint32_t HSV_ToColour(HSVTriple hsv);
// Each channel a x (1 - t) + b x t, rounded half to even, low 8 bits kept;
// t is not clamped.
uint32_t Colour_Merge(uint32_t a, uint32_t b, float t);

void RGBBytes_Set(RGBBytes& record, uint8_t red, uint8_t green, uint8_t blue);
uint32_t RGBBytes_ToColour(const RGBBytes& record);

// The colour of the low bytes of the three channels.
constexpr uint32_t Colour_MakeRGB(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
constexpr uint32_t Colour_GetRed(uint32_t colour)
{
    return colour & 0xFF;
}
constexpr uint32_t Colour_GetGreen(uint32_t colour)
{
    return (colour >> 8) & 0xFF;
}
constexpr uint32_t Colour_GetBlue(uint32_t colour)
{
    return (colour >> 16) & 0xFF;
}
