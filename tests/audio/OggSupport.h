// Ogg fixtures made by the reference encoder (oggenc) and decoded by the
// reference decoder (oggdec), and the game folder the tests put files in.
#pragma once

#include "base/options/RunnerSettings.h"
#include "base/files/LoadSave_Resolve.h"
#include "tools/gamedata/GameDataAudio.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace oggtest {

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder of this process.
inline std::string ScratchDir()
{
    static const std::string dir = [] {
        std::string path = ::testing::TempDir() + "bm_ogg_" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// The folder beside the game file (set here when no test set one).
inline std::string GameFolder()
{
    if (g_RunnerSettings.gameFile.empty())
        g_RunnerSettings.gameFile = ScratchDir() + "game/data.win";
    std::filesystem::create_directories(LoadSave_BundleFolder());
    return LoadSave_BundleFolder();
}

// Encodes a wave image with oggenc at a fixed quality.
inline std::vector<uint8_t> Encode(const std::vector<uint8_t>& wave, const std::string& name)
{
    const std::string wav = ScratchDir() + name + ".wav";
    const std::string ogg = ScratchDir() + name + ".ogg";
    WriteFile(wav, wave);
    const std::string command = "oggenc -Q -q 6 -o '" + ogg + "' '" + wav + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(ogg);
}

// The 16-bit samples oggdec makes of an Ogg image.
inline std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& ogg, const std::string& name)
{
    const std::string in = ScratchDir() + name + "_ref.ogg";
    const std::string out = ScratchDir() + name + "_ref.raw";
    WriteFile(in, ogg);
    const std::string command = "oggdec -Q -R -b 16 -e 0 -s 1 -o '" + out + "' '" + in + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> wave = ReadFile(out);
    std::vector<int16_t> samples(wave.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), wave.data(), samples.size() * 2);
    return samples;
}

// A stereo wave image: a different tone on each side.
inline std::vector<uint8_t> StereoTones(double seconds, uint32_t rate)
{
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[2 * i] = static_cast<int16_t>(std::lround(0.4 * 32767.0 * std::sin(2 * M_PI * 440.0 * t)));
        samples[2 * i + 1] = static_cast<int16_t>(std::lround(0.3 * 32767.0 * std::sin(2 * M_PI * 660.0 * t)));
    }
    return gamedata::WaveImage(samples, rate, 2);
}

} // namespace oggtest
