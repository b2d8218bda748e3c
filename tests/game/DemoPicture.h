// Drawn frames of the demo game in tests: a PNG of the 960 x 720 surface
// read back as opaque RGBA, pixels of one colour counted in a rectangle of
// the 320 x 240 view, and picture checks run in a process of their own.
#pragma once

#include "base/test/TestHooks.h"
#include "graphics/textures/ImagePNG.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
