/*
 * Checks the recording path from its parts to the whole: the ring buffer, the conversion of device
 * packets to 16-bit mono at 16000 Hz, the OpenAL capture queries, and finally a recording through
 * SDL's disk driver. That last test feeds a known file in and recognises it in the samples that
 * come out.
 */
#include "tests/audio/MixerTestSupport.h"

#include "audio/mixer/ALCdevice_capture_sdl.h"
#include "audio/mixer/CaptureConvert.h"
#include "audio/mixer/RingBuffer.h"
#include "tests/support/ScopedTempDir.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace
{
TEST(RingBufferTest, HoldsOneByteLessThanItsSizeAndWraps)
{
    RingBuffer ring(8);
    const uint8_t in[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    uint8_t out[10] = {};
    // One byte of the block stays unused, so size 8 takes 7. The write stores what fits and
    // returns that count.
    EXPECT_EQ(ring.Write(in, 10), 7u);
    EXPECT_EQ(ring.Available(), 7u);
    EXPECT_EQ(ring.Read(out, 10), 7u);
    EXPECT_EQ(std::memcmp(out, in, 7), 0);
    EXPECT_EQ(ring.Available(), 0u);
    EXPECT_EQ(ring.Read(out, 10), 0u);
    // Across the end of the block.
    EXPECT_EQ(ring.Write(in + 3, 5), 5u);
    // Takes 4 and 5 and leaves 6, 7, 8. The four bytes written next bring the ring to exactly
    // seven, its full capacity.
    EXPECT_EQ(ring.Read(out, 2), 2u);
    EXPECT_EQ(ring.Write(in, 4), 4u);
    EXPECT_EQ(ring.Read(out, 10), 7u);
    const uint8_t expected[] = {6, 7, 8, 1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(out, expected, 7), 0);
}

// Every sample has its own value, so a converted sample reveals which input it came from. The
// counts used here stay far below 1.0 and never clamp.
std::vector<float> Counting(size_t count, size_t channels)
{
    std::vector<float> samples(count * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(i) / 65536.0f;
    return samples;
}

TEST(CaptureConvertTest, PacketsBecomeSixteenBitMonoAt16000Hz)
{
    int16_t out[kCaptureScratchSamples];
    const std::vector<float> mono = Counting(480, 1);
    // Every third frame of 48000 Hz, all 160 of them.
    ASSERT_EQ(Capture_ConvertPacket(mono.data(), 480, 1, 32, 48000, out), 160u);
    // Output 1 comes from input frame 3: 3 / 65536 x 32767 is just under 1.5 and truncates to 1.
    EXPECT_EQ(out[1], static_cast<int16_t>(3.0f / 65536.0f * 32767.0f));
    EXPECT_EQ(out[159], static_cast<int16_t>(477.0f / 65536.0f * 32767.0f));
    // At 16000 Hz no frame is skipped.
    EXPECT_EQ(Capture_ConvertPacket(mono.data(), 160, 1, 32, 16000, out), 160u);
    EXPECT_EQ(out[100], static_cast<int16_t>(100.0f / 65536.0f * 32767.0f));

    const float stereo[] = {0.5f, -0.25f, 1.0f, 1.0f, 3.0f, 3.0f};
    ASSERT_EQ(Capture_ConvertPacket(stereo, 3, 2, 32, 16000, out), 3u);
    // Both channels are scaled first and then averaged: (16383.5 - 8191.75) / 2 = 4095.875,
    // truncated to 4095.
    EXPECT_EQ(out[0], static_cast<int16_t>((0.5f * 32767.0f - 0.25f * 32767.0f) * 0.5f));
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(out[2], 32767) << "clamped";

    const int16_t pcm[] = {-5, 7, 32000};
    // 16-bit mono passes through unscaled and one for one, even at 44100 Hz.
    ASSERT_EQ(Capture_ConvertPacket(pcm, 3, 1, 16, 44100, out), 3u);
    EXPECT_EQ(out[2], 32000);

    // 2048 frames at 8000 Hz would make 4096 samples: the packet is dropped.
    const std::vector<float> slow = Counting(2048, 1);
    EXPECT_EQ(Capture_ConvertPacket(slow.data(), 2048, 1, 32, 8000, out), 0u);
    // A rate of 0 gives no samples, even for a packet that would easily fit.
    EXPECT_EQ(Capture_ConvertPacket(slow.data(), 16, 1, 32, 0, out), 0u);

    ConsoleCapture debug(g_pDebugConsole);
    // Stereo is accepted as 32-bit float above, but not as 16-bit: the packet yields nothing and
    // its format is logged.
    EXPECT_EQ(Capture_ConvertPacket(pcm, 1, 2, 16, 16000, out), 0u);
    EXPECT_EQ(debug.Text(), "Unhandled input format : 2 channels, 16 bits per sample\n");
}

TEST(CaptureDeviceTest, QueriesAndUnknownNames)
{
    ConsoleCapture debug(g_pDebugConsole);
    EXPECT_EQ(alcCaptureOpenDevice("no such microphone", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    EXPECT_EQ(debug.Text(), "could not find device no such microphone\n");
    // Not opened, so the queries must answer without a running recording.
    ALCdevice_struct device;
    EXPECT_STREQ(alcGetString(&device, ALC_DEVICE_SPECIFIER), "ZqOpenAL Device");
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    // With a device given, this query returns null and logs; with a null device it lists the
    // recording devices, as used below.
    EXPECT_EQ(alcGetString(&device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    EXPECT_NE(debug.Text().find("ZqOpenAl alcGetString currently does not support getting the name of a device\n"),
              std::string::npos);
    // Starts at -1 so that the 0 has to be written by the call.
    int32_t samples = -1;
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 1, &samples);
    EXPECT_EQ(samples, 0);
    alcGetIntegerv(&device, 0x1234, 1, &samples);
    EXPECT_NE(debug.Text().find("ZqOpenAl alcGetIntegerv currently does not support parameter 4660\n"),
              std::string::npos);
}

// What the recording device makes of input sample k of the test file.
int16_t Expected(uint32_t k)
{
    // The values cycle through 1 to 997 over 2048. The smallest still gives 15, so a zero sample
    // can only be silence, and all 997 results differ, so one sample is enough to find the place
    // in the cycle.
    return static_cast<int16_t>(static_cast<float>(k % 997 + 1) / 2048.0f * 32767.0f);
}

TEST(CaptureDeviceTest, DiskDriverRecordingReachesTheRing)
{
    ScopedTempDir folder;
    const std::string file = folder / "capture_in.raw";
    {
        std::vector<float> input(16000);
        for (uint32_t k = 0; k < input.size(); ++k)
            input[k] = static_cast<float>(k % 997 + 1) / 2048.0f;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * 4));
    }
    // Both variables must be set before SDL's audio is asked for devices, and they last until the
    // end of the test.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv input("SDL_DISKAUDIOFILEIN", file.c_str());

    const char* names = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(names, nullptr);
    ASSERT_NE(names[0], '\0') << "the disk driver lists its recording device";
    ALCdevice_struct* device = alcCaptureOpenDevice(names, 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    alcCaptureStart(device);

    int32_t available = 0;
    // Waits for at least 4000 samples, a quarter of a second, but no longer than about ten
    // seconds.
    for (int i = 0; i < 1000 && available < 4000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &available);
    }
    std::vector<int16_t> samples(static_cast<size_t>(available));
    // The return value counts bytes, two for each sample.
    EXPECT_EQ(alcCaptureSamples(device, samples.data(), available), static_cast<uint32_t>(available) * 2);
    EXPECT_TRUE(alcCaptureCloseDevice(device));

    // Packets before the start are silence; after it the file's samples
    // follow one another without a gap.
    size_t first = 0;
    while (first < samples.size() && samples[first] == 0)
        ++first;
    // Guarantees that the 2000 samples compared below exist.
    ASSERT_LT(first + 2000, samples.size());
    // Finds where in the 997-value cycle the recording begins, since the first sound need not be
    // the first sample of the file.
    uint32_t k = 0;
    while (k < 997 && Expected(k) != samples[first])
        ++k;
    ASSERT_LT(k, 997u);
    // k runs on past 997; Expected wraps it, so the comparison crosses the end of the cycle.
    for (size_t i = first; i < first + 2000; ++i, ++k)
        ASSERT_EQ(samples[i], Expected(k)) << i;
}
} // namespace
