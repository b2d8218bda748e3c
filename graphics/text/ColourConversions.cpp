/*
 * Unpacks packed colours into floats, works on the channels and packs the result again through
 * Colour_MakeRGB. The two packing paths round differently: HSV_ToColour rounds half up and
 * saturates, while Colour_Merge rounds half to even and keeps the low byte. No state is kept
 * between calls.
 */
#include "graphics/text/ColourConversions.h"

#include <algorithm>
#include <cmath>

namespace
{
// x in [0, 1] to a byte, rounding half up and saturating.
uint32_t UnitToByte(float x)
{
    const int n = static_cast<int>(x * 255.0f + 0.5f);
    return n > 254 ? 255u : (n < 0 ? 0u : static_cast<uint32_t>(n));
}

float MergeChannel(uint32_t a, uint32_t b, float t)
{
    return static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t;
}

// Nearest integer with halves to even (the default rounding mode), low byte.
uint32_t LowByte(float value)
{
    // Values outside 0..255 wrap instead of saturating: 256 becomes 0 and -1 becomes 255. A half
    // goes to the even neighbour, so 2.5 gives 2.
    return static_cast<uint32_t>(std::llrint(value)) & 0xFF;
}
} // namespace

HSVTriple Colour_ToHSV(uint32_t colour)
{
    const float r = static_cast<float>(Colour_GetRed(colour)) / 255.0f;
    const float g = static_cast<float>(Colour_GetGreen(colour)) / 255.0f;
    const float b = static_cast<float>(Colour_GetBlue(colour)) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float d = max - min;
    float hue = 0.0f;
    float s = 0.0f;
    // Black keeps hue and saturation 0, which also avoids dividing by a zero maximum.
    if (max != 0.0f)
    {
        s = d / max;
        // Greys have d = 0, so they skip the hue division.
        if (s != 0.0f)
        {
            if (r == max)
                hue = (g - b) * 60.0f / d;
            else if (g == max)
                hue = (b - r) * 60.0f / d + 120.0f;
            else
                hue = (r - g) * 60.0f / d + 240.0f;
            // Only the red branch can go negative, when blue exceeds green: magenta gives -60,
            // which becomes 300 and is stored as 212.5.
            if (hue < 0.0f)
                hue += 360.0f;
        }
    }
    return HSV_Clamp(hue * 255.0f / 360.0f, s * 255.0f, max * 255.0f);
}

HSVTriple HSV_Clamp(float h, float s, float v)
{
    return {std::clamp(h, 0.0f, 255.0f), std::clamp(s, 0.0f, 255.0f), std::clamp(v, 0.0f, 255.0f)};
}

uint32_t HSV_ToColour(HSVTriple hsv)
{
    float hue = hsv.h * 360.0f / 255.0f;
    // Hue 255 scales to exactly 360, the same as 0. Left alone it would be sector 6, take the
    // default case and turn pure red into magenta.
    if (hue == 360.0f)
        hue = 0.0f;
    const float s = hsv.s / 255.0f;
    const float v = hsv.v / 255.0f;
    float red = v, green = v, blue = v;
    if (s != 0.0f)
    {
        // i is the 60 degree sector and f the position within it. A stored hue of 42.5 is 60
        // degrees, so i = 1 and f = 0, q equals v, and full saturation gives yellow.
        const int i = static_cast<int>(hue / 60.0f);
        const float f = hue / 60.0f - static_cast<float>(i);
        const float p = (1.0f - s) * v;
        const float q = (1.0f - f * s) * v;
        const float t = (1.0f - (1.0f - f) * s) * v;
        switch (i)
        {
        case 0: red = v, green = t, blue = p; break;
        case 1: red = q, green = v, blue = p; break;
        case 2: red = p, green = v, blue = t; break;
        case 3: red = p, green = q, blue = v; break;
        case 4: red = t, green = p, blue = v; break;
        default: red = v, green = p, blue = q; break;
        }
    }
    return Colour_MakeRGB(UnitToByte(red), UnitToByte(green), UnitToByte(blue));
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, float t)
{
    return Colour_MakeRGB(LowByte(MergeChannel(Colour_GetRed(a), Colour_GetRed(b), t)),
                   LowByte(MergeChannel(Colour_GetGreen(a), Colour_GetGreen(b), t)),
                   LowByte(MergeChannel(Colour_GetBlue(a), Colour_GetBlue(b), t)));
}

void RGBBytes_Set(RGBBytes& record, uint8_t red, uint8_t green, uint8_t blue)
{
    record.b[2] = red;
    record.b[1] = green;
    record.b[0] = blue;
}

uint32_t RGBBytes_ToColour(const RGBBytes& record)
{
    // Byte 0 holds blue and so goes to the top channel: red 1, green 2, blue 3 packs to 0x030201.
    return static_cast<uint32_t>(record.b[0]) << 16 | static_cast<uint32_t>(record.b[1]) << 8 | record.b[2];
}
