// Drawn frames of the demo game in tests: a PNG of the 960 x 720 surface
// read back as opaque RGBA, pixels of one colour counted in a rectangle of
// the 320 x 240 view, and picture checks run in a process of their own.
#pragma once

#include "base/test/TestHooks.h"
#include "graphics/textures/ImagePNG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

constexpr int kDemoSurfaceWidth = 960;
constexpr int kDemoSurfaceHeight = 720;
constexpr int kDemoSurfaceScale = 3; // the view's pixel in the surface

// The picture of a PNG file the runner wrote; empty when it cannot be read.
inline std::vector<uint8_t> DemoPicture_Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> rgba(static_cast<size_t>(kDemoSurfaceWidth) * kDemoSurfaceHeight * 4);
    int w = 0, h = 0;
    if (!PNG_DecodeInto(png.data(), static_cast<uint32_t>(png.size()), rgba.data(), rgba.size(), &w, &h, false) ||
        w != kDemoSurfaceWidth || h != kDemoSurfaceHeight) {
        ADD_FAILURE() << "no " << kDemoSurfaceWidth << " x " << kDemoSurfaceHeight << " picture in " << path;
        return {};
    }
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

// The frame drawn last, through a file in folder.
inline std::vector<uint8_t> DemoPicture_Surface(const std::filesystem::path& folder)
{
    const std::string path = (folder / "frame.png").string();
    EXPECT_TRUE(TestHooks_SaveApplicationSurface(path));
    return DemoPicture_Read(path);
}

// The colour (0xRRGGBB) of the surface pixel at (x, y).
inline uint32_t DemoPicture_Colour(const std::vector<uint8_t>& rgba, int x, int y)
{
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kDemoSurfaceWidth + x) * 4];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// Surface pixels of one colour in the view rectangle x1..x2, y1..y2.
inline int DemoPicture_Count(const std::vector<uint8_t>& rgba, int x1, int y1, int x2, int y2, uint8_t r, uint8_t g,
                             uint8_t b)
{
    int n = 0;
    if (rgba.empty())
        return n;
    for (int y = y1 * kDemoSurfaceScale; y < y2 * kDemoSurfaceScale; ++y)
        for (int x = x1 * kDemoSurfaceScale; x < x2 * kDemoSurfaceScale; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kDemoSurfaceWidth + x) * 4];
            n += p[0] == r && p[1] == g && p[2] == b;
        }
    return n;
}

// Surface pixels in the view rectangle whose colour (0xRRGGBB) is none of
// those allowed: where letters are drawn in the allowed colours over an
// allowed background, the grey edge pixels of smoothed glyphs.
inline int DemoPicture_CountOthers(const std::vector<uint8_t>& rgba, int x1, int y1, int x2, int y2,
                                   std::initializer_list<uint32_t> allowed)
{
    int n = 0;
    if (rgba.empty())
        return n;
    for (int y = y1 * kDemoSurfaceScale; y < y2 * kDemoSurfaceScale; ++y)
        for (int x = x1 * kDemoSurfaceScale; x < x2 * kDemoSurfaceScale; ++x)
            n += std::find(allowed.begin(), allowed.end(), DemoPicture_Colour(rgba, x, y)) == allowed.end();
    return n;
}

// The runs of surface columns in the view rectangle that hold a pixel of
// the ink colour (0xRRGGBB), between columns that hold none: one per
// letter where no two letters touch.
inline int DemoPicture_InkRuns(const std::vector<uint8_t>& rgba, int x1, int y1, int x2, int y2, uint32_t ink)
{
    int runs = 0;
    bool inRun = false;
    if (rgba.empty())
        return runs;
    for (int x = x1 * kDemoSurfaceScale; x < x2 * kDemoSurfaceScale; ++x) {
        bool inked = false;
        for (int y = y1 * kDemoSurfaceScale; y < y2 * kDemoSurfaceScale && !inked; ++y)
            inked = DemoPicture_Colour(rgba, x, y) == ink;
        runs += inked && !inRun;
        inRun = inked;
    }
    return runs;
}

// Runs a picture check in a process of its own: the glyphs' edges depend on
// what earlier runs in the same process left in the font caches.
inline void DemoPicture_InOwnProcess(void (*check)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            check();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
