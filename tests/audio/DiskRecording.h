// Waiting on the audio device's thread, and reading what SDL's disk audio
// driver recorded: stereo float frames.
#pragma once

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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

// Waits until the recording holds half a second of 48 kHz stereo floats.
inline bool WaitForHalfASecond(const std::string& file)
{
    constexpr size_t kWantedBytes = 48000 * 2 * sizeof(float) / 2;
    return WaitFor([&file] {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        return in && static_cast<size_t>(in.tellg()) >= kWantedBytes;
    });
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

// The RMS of each channel over frames frames from the first sound on.
inline std::pair<double, double> ChannelLevels(const std::vector<float>& samples, size_t frames)
{
    size_t start = 0;
    while (start + 1 < samples.size() && samples[start] == 0.0f && samples[start + 1] == 0.0f)
        start += 2;
    EXPECT_GE(samples.size(), start + 2 * frames);
    double left = 0.0;
    double right = 0.0;
    for (size_t f = 0; f < frames && start + 2 * f + 1 < samples.size(); ++f) {
        left += samples[start + 2 * f] * samples[start + 2 * f];
        right += samples[start + 2 * f + 1] * samples[start + 2 * f + 1];
    }
    return {std::sqrt(left / frames), std::sqrt(right / frames)};
}
