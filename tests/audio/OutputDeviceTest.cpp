/*
 * Checks how a stream format picks the mixing format, how the null device turns elapsed time into
 * mixed blocks, and how an output device opens, falls back and records. NullDeviceTest calls
 * MixDueBlocks itself with made-up times, so its counts are exact. RealDeviceTest lets the
 * device's own thread do the mixing and therefore waits for a result. Both fixtures install the
 * global bus manager before they create a context, and make that context current before any source
 * is played. The last test starts the mixer through alInitialise instead, so it relies on no
 * context being current when it begins.
 */
#include "tests/audio/MixerTestSupport.h"

#include "audio/mixer/ALCdevice_null.h"
#include "audio/mixer/ALCdevice_sdl.h"
#include "tests/audio/DiskRecording.h"
#include "tests/support/ScopedTempDir.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace
{
TEST(MixFormatTest, StreamFormatsMapToDeviceFormats)
{
    // Three channels have no layout of their own here and end as mono, in float and 16-bit alike.
    // A 24-bit integer stream gives stereo float even though it has six channels.
    const struct
    {
        bool isFloat;
        uint32_t bits;
        uint32_t channels;
        uint32_t format;
    } cases[] = {
        {true, 32, 2, AL_FORMAT_STEREO_FLOAT32}, {true, 32, 8, AL_FORMAT_71CHN32},
        {true, 32, 3, AL_FORMAT_MONO_FLOAT32},   {false, 16, 6, AL_FORMAT_51CHN16},
        {false, 16, 3, AL_FORMAT_MONO16},        {false, 16, 7, AL_FORMAT_61CHN16},
        {false, 8, 4, AL_FORMAT_QUAD8},          {false, 8, 2, AL_FORMAT_STEREO8},
        {false, 24, 6, AL_FORMAT_STEREO_FLOAT32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mixer_FormatFromMixFormat(c.isFloat, c.bits, c.channels), c.format)
            << c.isFloat << " " << c.bits << " " << c.channels;
}

class NullDeviceTest : public MixerTest
{
protected:
    // The context is created on m_null, so the blocks that MixDueBlocks mixes advance the sources
    // made in the test.
    void SetUp() override
    {
        m_null.clock = TestClock::Read;
        Mixer_InitPanning(&m_null);
        g_pAudioBusManager = new AudioBusManager;
        m_context = alcCreateMixerContext(&m_null);
        alcMakeContextCurrent(m_context);
        Mixer_SetLastMixTime(0);
    }

    ALCdevice_null m_null;
};

// A block of 1600 frames at 48000 Hz lasts 33333.3 microseconds. The times are in microseconds,
// and the steps add up to 1 + 1 + 28 = 30 blocks, or 48000 frames.
TEST_F(NullDeviceTest, MixesOneBlockPer1600FramesOfElapsedTime)
{
    // One second of a 48000 Hz sound: it must end after 30 blocks.
    static const std::vector<int16_t> samples(48000, 1000);
    uint32_t source = 0;
    alGenSources(1, &source);
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 48000 samples of two bytes make 96000.
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), 96000, 48000);
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);

    // Pacing starts at 1000000 rather than zero, so frames must be counted from this start:
    // 1033334 is 33334 microseconds later, or 1600.03 frames, which completes the first block.
    m_null.BeginPacing(1000000);
    const struct
    {
        int64_t now;
        uint32_t blocks;
    } steps[] = {
        {1000000, 0},
        {1033333, 0}, // 1599.98 frames are due
        {1033334, 1},
        {1066666, 0},
        {1066667, 1},
        {2000000, 28}, // a stall: the missed blocks back to back
        {2000000, 0},
    };
    // The steps depend on each other: each count covers only the blocks not yet mixed by the calls
    // before it, which is why repeating 2000000 gives 0.
    for (const auto& step : steps)
        EXPECT_EQ(m_null.MixDueBlocks(step.now), step.blocks) << step.now;
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
}

// A clock that ran far ahead of the mixing leaves a backlog; closing the
// device must not work it off.
TEST_F(NullDeviceTest, AStopRequestDropsTheBacklog)
{
    m_null.BeginPacing(0);
    // 100000 microseconds are 4800 frames, exactly three blocks. This shows that pacing works
    // before the stop is requested.
    EXPECT_EQ(m_null.MixDueBlocks(100000), 3u);
    m_null.RequestThreadStop();
    EXPECT_EQ(m_null.MixDueBlocks(60000000), 0u) << "a minute of blocks was due";
}

class RealDeviceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The device's thread mixes the context until the device is closed.
        alcCloseOutputDevice(m_device);
        alcDestroyMixerContext(m_context);
        delete g_pAudioBusManager;
        g_pAudioBusManager = nullptr;
    }

    // The bus manager and the device must exist before the context. If no device opens, the
    // assertion leaves Open early and m_context stays null.
    void Open()
    {
        g_pAudioBusManager = new AudioBusManager;
        m_device = alcOpenOutputDevice();
        ASSERT_NE(m_device, nullptr);
        m_context = alcCreateMixerContext(m_device);
        alcMakeContextCurrent(m_context);
        Mixer_SetLastMixTime(0);
    }

    // Plays the samples (kept by the fixture, as buffers reference them).
    uint32_t Play(std::vector<float> samples, bool looping)
    {
        // The samples move into the fixture before their address is handed out. A second call in
        // one test would replace storage that the first buffer still references.
        m_samples = std::move(samples);
        uint32_t buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, m_samples.data(), static_cast<int32_t>(m_samples.size() * 4),
                     48000);
        uint32_t source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(source, AL_LOOPING, looping ? 1 : 0);
        // Without panning each channel gets the source's gain unchanged, so a recorded level can
        // be compared directly with the sample amplitude.
        alSourcei(source, AL_NO_PANNING, 1);
        alSourcePlay(source);
        return source;
    }

    ALCdevice_struct* m_device = nullptr;
    ALCmixer_context* m_context = nullptr;
    std::vector<float> m_samples;
};

TEST_F(RealDeviceTest, DriverThatCannotOpenFallsBackToTheNullDevice)
{
    // The variable has to be set before Open, because SDL reads it when the audio driver is
    // chosen.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
    ConsoleCapture output(g_pMainConsole);
    Open();
    EXPECT_EQ(output.Text(), "Could not initialize audio output device.  Falling back to use dummy output.\n");
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(m_device), nullptr);
    // The silent device still plays sources to their end.
    const uint32_t source = Play(std::vector<float>(4800, 0.5f), false);
    // The sound lasts 4800 / 48000 = 0.1 s, but the state changes on the device's thread, so the
    // test polls for it.
    EXPECT_TRUE(WaitFor([source] {
        int32_t state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == static_cast<int32_t>(AL_STOPPED);
    }));
}

TEST_F(RealDeviceTest, DiskDriverRecordsATestToneAtItsLevel)
{
    const DiskOutput disk;
    const std::string& file = disk.File();
    {
        // The driver is start-up trace: the debug console's, not the terminal's.
        ConsoleCapture trace(g_pDebugConsole);
        ConsoleCapture log(g_pMainConsole);
        Open();
        EXPECT_EQ(trace.Text(), "Audio driver: disk\n");
        EXPECT_EQ(log.Text(), "");
    }
    ASSERT_NE(dynamic_cast<ALCdevice_wasapi*>(m_device), nullptr) << "the disk driver opened";
    // The tone below relies on both values: 48 frames make a 1 kHz period only at 48000 Hz.
    ASSERT_EQ(m_device->format, AL_FORMAT_STEREO_FLOAT32);
    ASSERT_EQ(m_device->frequency, 48000u);

    // 1 kHz at amplitude 0.5: 48 frames a period.
    std::vector<float> tone(4800);
    // 4800 samples hold 100 whole periods, so the loop joins without a step that would disturb the
    // level.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * static_cast<double>(i) / 48.0));
    Play(tone, true);
    ASSERT_TRUE(WaitForHalfASecond(file));
    // Closing ends the mixing thread before the recording is read.
    alcCloseOutputDevice(m_device);
    // Cleared so that TearDown does not close the same device again.
    m_device = nullptr;

    // The level of a sine is its amplitude over the square root of two, here 0.5 / 1.41421 =
    // 0.35355. Measuring over whole periods keeps a partial wave from shifting it.
    const auto [left, right] = ChannelLevels(ReadRecording(file), 4800); // 100 periods
    EXPECT_NEAR(left, 0.5 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(right, 0.5 / std::sqrt(2.0), 1e-3);
}
} // namespace

namespace
{
// The refused first call must leave no context behind, and the repeated call must report false
// while keeping the context already open.
TEST(InitialiseTest, OpensTheDeviceAndContextOncePerProcess)
{
    int argc = 0;
    EXPECT_FALSE(alInitialise(&argc, nullptr)) << "both arguments or neither";
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(alInitialise(nullptr, nullptr));
    ALCmixer_context* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->device, nullptr);
    EXPECT_FALSE(alInitialise(nullptr, nullptr));
    EXPECT_EQ(alcGetCurrentContext(), context);
    // The device is closed first, since its thread mixes the context. Destroying the context must
    // also stop it being the current one.
    alcCloseOutputDevice(context->device);
    alcDestroyMixerContext(context);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}
} // namespace
