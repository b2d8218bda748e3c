// Waiting on the audio device's thread, and reading what SDL's disk audio
// driver recorded: stereo float frames.
#pragma once

#include "tests/support/ScopedTempDir.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// SDL's disk driver as the audio device while the scope lasts, recording
// into a file of a fresh folder.
class DiskOutput
{
public:
    DiskOutput()
        : m_file(m_folder / "output.raw"), m_driver("SDL_AUDIODRIVER", "disk"),
          m_output("SDL_DISKAUDIOFILE", m_file.c_str())
    {
    }
    const std::string& File() const { return m_file; }

private:
    ScopedTempDir m_folder;
    std::string m_file;
    ScopedEnv m_driver;
    ScopedEnv m_output;
};

// Waits up to ten seconds for the condition.
template <typename Condition>
bool WaitFor(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

// Stereo frames recorded so far.
inline size_t RecordedFrames(const std::string& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) / (2 * sizeof(float)) : 0;
}

// Waits until the recording holds that many frames.
inline bool WaitForFrames(const std::string& file, size_t frames)
{
    return WaitFor([&] { return RecordedFrames(file) >= frames; });
}

// Waits until the recording holds half a second of 48 kHz stereo floats.
inline bool WaitForHalfASecond(const std::string& file)
{
    return WaitForFrames(file, 48000 / 2);
}

inline std::vector<float> ReadRecording(const std::string& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<size_t>(in.tellg());
    in.seekg(0);
    std::vector<float> samples(bytes / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

// The RMS of each channel over frames frames from frame first on.
inline std::pair<double, double> ChannelLevelsFrom(const std::vector<float>& samples, size_t first, size_t frames)
{
    const size_t start = 2 * first;
    EXPECT_GE(samples.size(), start + 2 * frames);
    double left = 0.0;
    double right = 0.0;
    for (size_t f = 0; f < frames && start + 2 * f + 1 < samples.size(); ++f) {
        left += samples[start + 2 * f] * samples[start + 2 * f];
        right += samples[start + 2 * f + 1] * samples[start + 2 * f + 1];
    }
    return {std::sqrt(left / frames), std::sqrt(right / frames)};
}

// The RMS of each channel over frames frames from the first sound on.
inline std::pair<double, double> ChannelLevels(const std::vector<float>& samples, size_t frames)
{
    size_t first = 0;
    while (2 * first + 1 < samples.size() && samples[2 * first] == 0.0f && samples[2 * first + 1] == 0.0f)
        ++first;
    return ChannelLevelsFrom(samples, first, frames);
}
