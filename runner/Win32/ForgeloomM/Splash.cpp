/*
 * Decides whether a splash exists, loads and decodes its PNG, and paces and counts the splash
 * frames. Splash_Draw drives the work through one shared state: the first call loads the picture,
 * later ones reuse it, and a negative frame drops it. Splash_Fit is independent arithmetic that
 * touches none of that state.
 */
#include "runner/Win32/ForgeloomM/Splash.h"

#include "graphics/textures/ImagePNG.h"
#include "host/time/HostTime.h"
#include "runner/Runner/GameData_Header.h"
#include "runner/Win32/ForgeloomM/PlatformServices.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int64_t kFrameWaitUs = 500000;

// loaded means a load was tried, not that it worked; non-empty pixels mark a usable picture.
struct SplashState
{
    bool loaded = false;
    std::vector<uint8_t> fileBytes;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int framesDrawn = 0;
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

// Reads and decodes the file once; false when there is no usable picture.
bool LoadSplash()
{
    if (s_splash.loaded)
        return !s_splash.pixels.empty();
    // Set before the file is opened, so a missing or broken picture is not tried again until
    // Splash_Draw resets the state.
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
    // Four bytes per pixel, so 1024 x 768 takes 3145728 bytes. Widening before the multiplication
    // avoids int overflow.
    s_splash.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!PNG_DecodeInto(s_splash.fileBytes.data(), length, s_splash.pixels.data(), s_splash.pixels.size(), &width,
                        &height, false)) {
        // LoadSplash judges later calls by whether pixels is empty, so a half-decoded buffer must
        // not stay.
        s_splash.pixels.clear();
        return false;
    }
    s_splash.width = width;
    s_splash.height = height;
    return true;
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

// A 1024 x 768 picture on a 1920 x 1080 buffer has aspect 1.333 against 1.778, so each side bar is
// (1 - 0.75) / 2 * 1920 = 240 and the picture is 1440 wide at full height. A relatively wider
// picture gets its bars above and below instead. Sizes that would divide by zero fill the whole
// buffer.
SplashRect Splash_Fit(int backWidth, int backHeight, int pictureWidth, int pictureHeight)
{
    const float W = static_cast<float>(backWidth);
    const float H = static_cast<float>(backHeight);
    if (backHeight <= 0 || pictureHeight <= 0 || pictureWidth <= 0)
        return SplashRect{0.0f, 0.0f, W, H};
    const float screenAspect = W / H;
    const float pictureAspect = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    if (screenAspect > pictureAspect) {
        const float margin = (1.0f - pictureAspect / screenAspect) / 2.0f * W;
        return SplashRect{margin, 0.0f, W - 2.0f * margin, H};
    }
    if (screenAspect < pictureAspect) {
        const float margin = (1.0f - screenAspect / pictureAspect) / 2.0f * H;
        return SplashRect{0.0f, margin, W, H - 2.0f * margin};
    }
    return SplashRect{0.0f, 0.0f, W, H};
}

void Splash_Draw(int frame)
{
    if (frame < 0) {
        // The count outlives the freed picture because Splash_FrameCount reports frames since
        // start. It also means that a splash shown again waits before its first frame.
        const int frames = s_splash.framesDrawn;
        s_splash = SplashState{};
        s_splash.framesDrawn = frames;
        return;
    }
    // Modes 1 and 4 use a built-in splash texture that nothing creates.
    if (HasBuiltInSplash() || !LoadSplash())
        return;
    if (s_splash.framesDrawn > 0)
        HostTime_SleepMicroseconds(kFrameWaitUs);
    ++s_splash.framesDrawn;
}

int Splash_FrameCount()
{
    return s_splash.framesDrawn;
}
