// Compares a drawn RGBA picture with a reference PNG kept in
// tests/fixtures. With BRAWLMARK_WRITE_REFERENCES set, the picture is written
// as the new reference instead (made once, looked at, then checked in).
#pragma once

#include "base/memory/MemoryManager.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/ImagePNGWrite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A channel may differ by up to tolerance steps out of 255. The ASSERT macros return from this
// function alone, so the calling test goes on after a failure here.
inline void ExpectMatchesReference(const std::vector<uint8_t>& rgba, int width, int height, const std::string& name,
                                   int tolerance = 2)
{
    const std::string path = std::string(BM_SOURCE_DIR "/tests/fixtures/") + name;
    if (std::getenv("BRAWLMARK_WRITE_REFERENCES"))
    {
        uint64_t size = 0;
        uint8_t* png = PNG_Encode(rgba.data(), width, height, &size);
        ASSERT_NE(png, nullptr);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), static_cast<std::streamsize>(size));
        // The encoder's buffer belongs to the caller and goes back to MemoryManager.
        MemoryManager::Free(png);
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing reference " << path;
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The buffer is sized from the caller's width and height, not from the file, and its size is
    // passed on to the decoder. The size checks that follow keep a picture of another shape from
    // being compared byte by byte.
    std::vector<uint8_t> expected(static_cast<size_t>(width) * height * 4);
    int w = 0, h = 0;
    ASSERT_TRUE(PNG_DecodeInto(png.data(), static_cast<uint32_t>(png.size()), expected.data(), expected.size(), &w, &h, false));
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    // Stops after 5 differing channels so that a wholly wrong picture does not flood the log.
    int bad = 0;
    for (size_t i = 0; i < expected.size() && bad < 5; ++i)
        if (std::abs(static_cast<int>(expected[i]) - static_cast<int>(rgba[i])) > tolerance)
        {
            ++bad;
            ADD_FAILURE() << name << ": pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel " << i % 4
                          << " is " << int(rgba[i]) << ", expected " << int(expected[i]);
        }
}
