// Expected values come from Python's colorsys (rgb_to_hsv and hsv_to_rgb
// scaled to 0..255, channels rounded half up).
#include "graphics/text/ColourConversions.h"

#include <gtest/gtest.h>

namespace
{
// A packed colour keeps red in its low byte, green in the next and blue in the third, so 0x0000FF
// is red with hue 0. Hue, saturation and value each span 0..255, which puts green, a third of a
// turn, at 85.
struct ToHsvCase
{
    uint32_t colour;
    float h, s, v;
};

// In 0x123456 red is 86, green 52 and blue 18. Value is the largest, 86; saturation is (86 - 18) /
// 86 * 255 = 201.6279; hue is (52 - 18) / 68 of the first sixth of the turn, 0.5 / 6 * 255 =
// 21.25.
constexpr ToHsvCase kToHsv[] = {
    {0x000000, 0.0000f, 0.0000f, 0.0000f},     {0xFFFFFF, 0.0000f, 0.0000f, 255.0000f},
    {0x808080, 0.0000f, 0.0000f, 128.0000f},   {0x0000FF, 0.0000f, 255.0000f, 255.0000f},
    {0x00FF00, 85.0000f, 255.0000f, 255.0000f}, {0xFF0000, 170.0000f, 255.0000f, 255.0000f},
    {0x00FFFF, 42.5000f, 255.0000f, 255.0000f}, {0xFF00FF, 212.5000f, 255.0000f, 255.0000f},
    {0xFFFF00, 127.5000f, 255.0000f, 255.0000f}, {0x123456, 21.2500f, 201.6279f, 86.0000f},
    {0xABCDEF, 21.2500f, 72.5523f, 239.0000f},  {0x7F3F1F, 155.8333f, 192.7559f, 127.0000f},
    {0x010203, 21.2500f, 170.0000f, 3.0000f},   {0xFF0080, 191.3333f, 255.0000f, 255.0000f},
    {0xA5CD68, 110.6683f, 125.6341f, 205.0000f}, {0x4D3C1A, 141.6667f, 168.8961f, 77.0000f},
    {0xCA264E, 180.3659f, 207.0297f, 202.0000f}, {0x18B8FF, 29.4372f, 231.0000f, 255.0000f},
    {0x25165E, 246.1458f, 195.3191f, 94.0000f}, {0x3031D0, 0.2656f, 196.1538f, 208.0000f},
};

TEST(ColourConversions, ToHsvMatchesColorsys)
{
    for (const ToHsvCase& c : kToHsv)
    {
        const HSVTriple hsv = Colour_ToHSV(c.colour);
        // The table is rounded to four decimals, so an exact comparison would fail.
        EXPECT_NEAR(hsv.h, c.h, 1e-3f) << std::hex << c.colour;
        EXPECT_NEAR(hsv.s, c.s, 1e-3f) << std::hex << c.colour;
        EXPECT_NEAR(hsv.v, c.v, 1e-3f) << std::hex << c.colour;
    }
}

struct ToColourCase
{
    float h, s, v;
    uint32_t colour;
};

// For {30, 100, 200} the hue lies 0.706 into the first sixth, so red holds the full 200 (0xC8),
// blue falls to 200 * (1 - 100 / 255) = 121.6, giving 0x7A, and green lands between them at 176.9,
// giving 0xB1.
constexpr ToColourCase kToColour[] = {
    {0.0f, 0.0f, 255.0f, 0xFFFFFF},    {0.0f, 255.0f, 255.0f, 0x0000FF},  {42.5f, 255.0f, 255.0f, 0x00FFFF},
    {85.0f, 255.0f, 255.0f, 0x00FF00}, {170.0f, 255.0f, 255.0f, 0xFF0000}, {212.5f, 255.0f, 128.0f, 0x800080},
    {30.0f, 100.0f, 200.0f, 0x7AB1C8}, {200.0f, 50.0f, 60.0f, 0x3C3039},   {128.0f, 255.0f, 255.0f, 0xFFFC00},
    {10.0f, 200.0f, 77.0f, 0x111F4D},  {254.0f, 255.0f, 255.0f, 0x0600FF},
    // Hue 255 is a full turn: red again.
    {255.0f, 255.0f, 255.0f, 0x0000FF},
};

TEST(ColourConversions, ToColourMatchesColorsys)
{
    for (const ToColourCase& c : kToColour)
        EXPECT_EQ(HSV_ToColour({c.h, c.s, c.v}), c.colour) << c.h << ' ' << c.s << ' ' << c.v;
}

TEST(ColourConversions, EveryGreyAndPrimaryRoundTrips)
{
    // n = 0 makes all four colours black, where saturation cannot be found by dividing by the
    // largest channel.
    for (uint32_t n = 0; n < 256; ++n)
        for (uint32_t colour : {n | n << 8 | n << 16, n, n << 8, n << 16})
            EXPECT_EQ(HSV_ToColour(Colour_ToHSV(colour)), colour) << std::hex << colour;
}

TEST(ColourConversions, ClampKeepsEachValueInRange)
{
    const HSVTriple hsv = HSV_Clamp(-5.0f, 300.0f, 128.5f);
    EXPECT_EQ(hsv.h, 0.0f);
    EXPECT_EQ(hsv.s, 255.0f);
    EXPECT_EQ(hsv.v, 128.5f);
}

TEST(ColourConversions, MergeRoundsHalvesToEvenAndKeepsTheLowByte)
{
    struct
    {
        uint32_t a, b;
        // Weight of b: 0 gives a's channels and 1 gives b's. At 0.25 from 0x0000FF to 0x00FF00 red
        // becomes 191.25, kept as 0xBF, and green 63.75, raised to 0x40.
        float t;
        uint32_t expected;
    } const cases[] = {
        {0x000000, 0x0000FF, 0.5f, 0x000080},  // 127.5 -> 128
        {0x000000, 0x000003, 0.5f, 0x000002},  // 1.5 -> 2
        {0x000000, 0x000005, 0.5f, 0x000002},  // 2.5 -> 2
        {0x102030, 0xF0E0D0, 0.0f, 0x102030},
        {0x102030, 0xF0E0D0, 1.0f, 0xF0E0D0},
        {0x0000FF, 0x00FF00, 0.25f, 0x0040BF}, // 191.25, 63.75
        {0x000000, 0x000080, 2.0f, 0x000000},  // 256 wraps to 0: t is not clamped
        {0x000010, 0x000000, 2.0f, 0x0000F0},  // -16 keeps its low byte
        {0xFFFFFFFF, 0xFF000000, 0.0f, 0xFFFFFF}, // the alpha byte is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(Colour_Merge(c.a, c.b, c.t), c.expected) << std::hex << c.a << ' ' << c.b << ' ' << c.t;
}

TEST(ColourConversions, ByteRecordAndChannels)
{
    RGBBytes record{};
    RGBBytes_Set(record, 0x11, 0x22, 0x33);
    // The record stores blue first although the setter takes red first.
    EXPECT_EQ(record.b[0], 0x33);
    EXPECT_EQ(record.b[2], 0x11);
    EXPECT_EQ(RGBBytes_ToColour(record), 0x332211u);
    EXPECT_EQ(Colour_GetRed(0x332211), 0x11u);
    EXPECT_EQ(Colour_GetGreen(0x332211), 0x22u);
    // The top byte is set to show that it is masked off; a bare shift by 16 would give 0xFF33.
    EXPECT_EQ(Colour_GetBlue(0xFF332211), 0x33u);
}

TEST(ColourConversions, MakeRGBTakesTheLowByteOfEachChannel)
{
    const struct
    {
        // Signed, so that negative channels can be tested: -1 ends in 0xFF, -256 in 0x00 and -2 in
        // 0xFE, which packs to 0xFE00FF.
        int32_t red, green, blue;
        uint32_t expected;
    } cases[] = {
        {0, 0, 0, 0x000000},        {255, 0, 0, 0x0000FF},     {0, 255, 0, 0x00FF00},
        {0, 0, 255, 0xFF0000},      {0x11, 0x22, 0x33, 0x332211}, {0x1FF, 0x100, 0x2AB, 0xAB00FF},
        {-1, -256, -2, 0xFE00FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Colour_MakeRGB(c.red, c.green, c.blue), c.expected) << c.red << ' ' << c.green << ' ' << c.blue;
}
} // namespace
