// A short video clip encoded for the tests with libavcodec: lossless FFV1
// frames of one colour in a Matroska file, with a square wave of 16-bit
// stereo sound beside them when asked.
#pragma once

#include <cstdint>
#include <string>

struct TestVideoClip
{
    int32_t width = 32;
    int32_t height = 24;
    int32_t frames = 6;
    int32_t framesPerSecond = 30;
    uint8_t red = 200, green = 60, blue = 100;
    bool sound = false;
    bool live = false; // written as a live stream: no duration, so no seeking
    int32_t sampleRate = 48000;
};

// False (with the reason) when the clip could not be written.
bool TestVideoClip_Write(const TestVideoClip& clip, const std::string& path, std::string& error);
