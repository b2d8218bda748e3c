/*
 * Shows a picture from beside the executable while the game starts. Splash_Draw loads it on first
 * use, draws it fitted to the back buffer and paces later frames; a negative frame number frees it
 * instead. All calls share s_splash, whose frame count outlives the picture.
 */
#include "runner/process/Splash.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/ImagePNG.h"
#include "host/time/HostTime.h"
#include "runner/process/PlatformServices.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int64_t kFrameWaitUs = 500000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct SplashState
{
    bool loaded = false;
    std::vector<uint8_t> fileBytes;
    TextureRecord* texture = nullptr;
    int width = 0;
    int height = 0;
    int framesDrawn = 0;
};

// Six four-byte members make 24 bytes, the size DrawPicture passes to AllocVerts; the two must
// change together.
struct SplashVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
SplashState s_splash;

bool HasBuiltInSplash()
{
    return g_HeaderModeValue == 1 || g_HeaderModeValue == 4;
}

bool FileExists(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

// Reads the file and decodes it into a texture once; false when there is no
// usable picture.
bool LoadSplash()
{
    if (s_splash.loaded)
        return s_splash.texture != nullptr;
    // Set before the attempt, so a missing or broken file is not read again on each frame. Only
    // FreeSplash allows another try.
    s_splash.loaded = true;
    std::ifstream file(Splash_FilePath(), std::ios::binary);
    if (!file)
        return false;
    s_splash.fileBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const auto length = static_cast<uint32_t>(s_splash.fileBytes.size());
    int width = 0;
    int height = 0;
    if (!PNG_GetSize(s_splash.fileBytes.data(), length, &width, &height) || width <= 0 || height <= 0)
        return false;
    // Four bytes per pixel, so 640 by 480 needs 1,228,800. Widening before multiplying keeps large
    // pictures from overflowing int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!PNG_DecodeInto(s_splash.fileBytes.data(), length, pixels.data(), pixels.size(), &width, &height, false))
        return false;
    s_splash.texture = Graphics_CreateTextureFromPixels(pixels.data(), static_cast<uint32_t>(pixels.size()), width,
                                                        height, nullptr, kTextureFormatRGBA8);
    s_splash.width = width;
    s_splash.height = height;
    return s_splash.texture != nullptr;
}

// One quad over the fitted rectangle, in a 2D view of the back buffer.
void DrawPicture()
{
    const int backWidth = g_GraphicsDisplay.backBufferWidth;
    const int backHeight = g_GraphicsDisplay.backBufferHeight;
    const SplashRect r = Splash_Fit(backWidth, backHeight, s_splash.width, s_splash.height);
    Graphics_SetView2D(0.0f, 0.0f, static_cast<float>(backWidth), static_cast<float>(backHeight), 0.0f);
    auto* v = static_cast<SplashVertex*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, s_splash.texture, 24, 4));
    if (v == nullptr)
        return;
    // The corners run in a Z, so triangles 0-1-2 and 1-2-3 of the strip fill the rectangle.
    v[0] = {0.0f, 0.0f, kWhite, r.x, r.y, 0.0f};
    v[1] = {1.0f, 0.0f, kWhite, r.x + r.width, r.y, 0.0f};
    v[2] = {0.0f, 1.0f, kWhite, r.x, r.y + r.height, 0.0f};
    v[3] = {1.0f, 1.0f, kWhite, r.x + r.width, r.y + r.height, 0.0f};
}

void FreeSplash()
{
    if (s_splash.texture != nullptr && !HasBuiltInSplash())
        Graphics::FreeTexture(s_splash.texture);
    // The count is carried over the reset so that Splash_FrameCount still answers after the
    // picture is gone.
    const int frames = s_splash.framesDrawn;
    s_splash = SplashState{};
    s_splash.framesDrawn = frames;
}

} // namespace

std::string Splash_FilePath()
{
    return GetExecutableFolder() + "splash.png";
}

bool Splash_Available()
{
    return HasBuiltInSplash() || FileExists(Splash_FilePath());
}

// Keeps the picture's proportions and centres it, leaving bars on two sides. Sizes that would
// divide by zero give the full area.
SplashRect Splash_Fit(int backWidth, int backHeight, int pictureWidth, int pictureHeight)
{
    const float W = static_cast<float>(backWidth);
    const float H = static_cast<float>(backHeight);
    if (backHeight <= 0 || pictureHeight <= 0 || pictureWidth <= 0)
        return SplashRect{0.0f, 0.0f, W, H};
    const float screenAspect = W / H;
    const float pictureAspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    if (screenAspect > pictureAspect) {
        // A 640 by 480 picture on 1920 by 1080: the aspect ratio quotient is 0.75, so the margin
        // is 0.125 * 1920 = 240 and the width 1440.
        const float margin = (1.0f - pictureAspect / screenAspect) / 2.0f * W;
        return SplashRect{margin, 0.0f, W - 2.0f * margin, H};
    }
    if (screenAspect < pictureAspect) {
        // A 1600 by 900 picture on 800 by 600 gets margins of 75 above and below and a height of
        // 450.
        const float margin = (1.0f - screenAspect / pictureAspect) / 2.0f * H;
        return SplashRect{0.0f, margin, W, H - 2.0f * margin};
    }
    return SplashRect{0.0f, 0.0f, W, H};
}

void Splash_Draw(int frame)
{
    if (frame < 0) {
        FreeSplash();
        return;
    }
    // Modes 1 and 4 use a built-in splash texture that nothing creates.
    if (HasBuiltInSplash() || !LoadSplash())
        return;
    DrawPicture();
    // The first picture appears without delay; each later one holds the caller for half a second.
    if (s_splash.framesDrawn > 0)
        HostTime_SleepMicroseconds(kFrameWaitUs);
    ++s_splash.framesDrawn;
}

int Splash_FrameCount()
{
    return s_splash.framesDrawn;
}
