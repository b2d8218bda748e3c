/*
 * Mixes short buffers of known samples and compares the output, frame by frame, with values worked
 * out by hand. Tests make a buffer and a source, play it and call MixFloat, or Mixer_MixBlock
 * itself, then read the interleaved output and the state of the source. Read position, current
 * gains and last mix time carry over from one block to the next, so the number and length of the
 * mixes before a check matter. Many sources turn panning off, so that a mono sample reaches left
 * and right unchanged. A source that does not loop yields one frame fewer than its buffer holds,
 * because the last frame serves only as the neighbour for interpolation.
 */
#include "tests/audio/MixerTestSupport.h"

#include "audio/Audio_Emitter.h"
#include "audio/mixer/Mixer_Kernels.h"

#include <cmath>

namespace
{
using MixBlockTest = MixerTest;

// Sample i is i times scale, so an output value tells which source frame it came from.
std::vector<float> Ramp(size_t frames, float scale)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(i) * scale;
    return samples;
}

TEST_F(MixBlockTest, SameRatePlaysOneSourceFramePerOutputFrame)
{
    const std::vector<float> samples = Ramp(400, 0.001f);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 1600, 48000);
    const uint32_t source = MakeSource(buffer);
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    // The step is a fixed-point count of source frames per output frame; equal rates at pitch 1
    // give exactly one.
    EXPECT_EQ(Mixer_Step(1.0f, 1.0f, 48000, 48000), kMixerFractionOne);
    const std::vector<float> out = MixFloat(256);
    // Output is interleaved: frame i has its left sample at 2i and its right one at 2i + 1.
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], samples[i]) << i;
        EXPECT_FLOAT_EQ(out[2 * i + 1], samples[i]) << i;
    }
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 256);
}

TEST_F(MixBlockTest, HalfRateSourceInterpolatesMidpoints)
{
    const int16_t samples[] = {0, 1000, -2000, 4000, 8000, 8000};
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO16, samples, sizeof samples, 24000));
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    // Half of one, which is 16384, so ten output frames advance the source by 10 * 8192 / 16384 =
    // 5 frames.
    EXPECT_EQ(Mixer_Step(1.0f, 1.0f, 24000, 48000), 8192u);
    const std::vector<float> out = MixFloat(10);
    // Even outputs are source frames and odd ones lie midway: (0 + 1000) / 2 = 500, (1000 - 2000)
    // / 2 = -500. The last output sits at 4.5 and needs the sixth sample as its right neighbour.
    const float expected[] = {0, 500, 1000, -500, -2000, 1000, 4000, 6000, 8000, 8000};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(out[2 * i], expected[i] / 32768.0f) << i;
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 5);
}

TEST_F(MixBlockTest, SixteenBitOutputConvertsAndClamps)
{
    MakeDevice(AL_FORMAT_STEREO16, 48000);
    // The last frame only closes the interpolation; a kernel does not count it.
    const float samples[] = {1.0f, -1.0f, 0.5f, 2.0f, -3.0f, -0.25f, 0.0f};
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples, sizeof samples, 48000));
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    int16_t out[12] = {};
    ASSERT_TRUE(Mixer_MixBlock(&m_device, out, 6, TestClock::Read));
    // Samples are scaled by 32768 and then clamped: 0.5 gives 16384, 1.0 would give 32768 and is
    // held at 32767, and -3.0 is held at -32768.
    const int16_t expected[] = {32767, -32768, 16384, 32767, -32768, -8192};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
        EXPECT_EQ(out[2 * i + 1], expected[i]) << i;
    }
}

TEST_F(MixBlockTest, LowestSixteenBitSampleIsMinusOne)
{
    // The divisor is 32768, so the lowest value maps to exactly -1; with 32767 it would fall just
    // below.
    const int16_t samples[] = {-32768, 0};
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO16, samples, sizeof samples, 48000));
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    EXPECT_FLOAT_EQ(MixFloat(1)[0], -1.0f);
}

// Unsigned 8-bit samples centre on 128: 0 is -1, 128 silence, 255 just
// under 1; in mono and in stereo, whose kernel is another.
TEST_F(MixBlockTest, UnsignedEightBitSamplesCentreOn128)
{
    // The stereo bytes are left and right pairs: 0 and 255 make the first frame, -1 and 127/128.
    // The lists hold one frame fewer than the buffer.
    const struct
    {
        uint32_t format;
        std::vector<uint8_t> samples; // the last frame only closes the interpolation
        std::vector<float> left, right;
    } cases[] = {
        {AL_FORMAT_MONO8,
         {0, 64, 128, 192, 255, 128},
         {-1.0f, -0.5f, 0.0f, 0.5f, 127.0f / 128.0f},
         {-1.0f, -0.5f, 0.0f, 0.5f, 127.0f / 128.0f}},
        {AL_FORMAT_STEREO8,
         {0, 255, 128, 64, 192, 128, 128, 128},
         {-1.0f, 0.0f, 0.5f},
         {127.0f / 128.0f, -0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        // One byte per sample, so the number of samples is also the size in bytes.
        const uint32_t source = MakeSource(
            MakeBuffer(c.format, c.samples.data(), static_cast<int32_t>(c.samples.size()), 48000));
        alSourcei(source, AL_NO_PANNING, 1);
        alSourcePlay(source);
        const std::vector<float> out = MixFloat(static_cast<uint32_t>(c.left.size()));
        for (size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_FLOAT_EQ(out[2 * i], c.left[i]) << "format " << c.format << " frame " << i;
            EXPECT_FLOAT_EQ(out[2 * i + 1], c.right[i]) << "format " << c.format << " frame " << i;
        }
        // Stopped so that it adds nothing to the block of the next case.
        alSourceStop(source);
    }
}

TEST_F(MixBlockTest, OneShotSourceEndsWithinTheBlock)
{
    const std::vector<float> samples = Ramp(100, 0.01f);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 400, 48000);
    const uint32_t source = MakeSource(buffer);
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);

    ALmixer_source* record = Mixer_FindSource(m_context, source);
    // The kernel is called directly below, without a mix pass, so the pitch factor it works with
    // is set by hand.
    record->kernelPitchFactor = 1.0f;
    // Filled with -7, a value the ramp never takes, so a frame the kernel did not write cannot
    // pass for a sample.
    std::vector<float> scratch(1600, -7.0f);
    // Kernels are chosen by source channels and bytes per sample, here mono and 4.
    const MixerKernel kernel = Mixer_GetKernel(1, 4);
    EXPECT_EQ(kernel(scratch.data(), 1600, Mixer_FindBuffer(m_context, buffer), record, &m_device), 99u);
    EXPECT_FLOAT_EQ(scratch[99], samples[99]) << "the last frame is written but not counted";

    // The direct kernel call did not move the read position, so this block starts at frame 0.
    // Frames 0 to 98 sound and the rest of the 1600 are silent.
    const std::vector<float> out = MixFloat(1600);
    EXPECT_FLOAT_EQ(out[2 * 98], samples[98]);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 1599], 0.0f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
    // A source that ends is also rewound.
    EXPECT_EQ(record->readPosition, 0u);
}

TEST_F(MixBlockTest, LoopingSourceWrapsAtItsLoopEnd)
{
    const std::vector<float> samples = Ramp(40, 1.0f / 64);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 160, 48000);
    const uint32_t source = MakeSource(buffer);
    alSourcei(source, AL_LOOPING, 1);
    alSourcei(source, AL_NO_PANNING, 1);
    ALmixer_buffer* record = Mixer_FindBuffer(m_context, buffer);
    // The loop is set on the buffer record itself. The end is exclusive: frame 19 is the last one
    // played before the jump to 10.
    record->loopStart = 10;
    record->loopEnd = 20;
    struct Case
    {
        uint32_t frames;
        // From 19, one frame reaches 20 and wraps to 10. Twenty-five frames reach 44, which is 24
        // past the end, and 10 + 24 mod 10 = 14.
        uint32_t position;
    } cases[] = {{1, 10}, {25, 14}};
    for (const Case& c : cases) {
        // Each case starts again from the last frame of the loop, whatever position the one before
        // left.
        alSourcef(source, AL_SAMPLE_OFFSET, 19.0f);
        alSourcePlay(source);
        const std::vector<float> out = MixFloat(c.frames);
        EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), static_cast<int32_t>(c.position)) << c.frames;
        EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_PLAYING));
        if (c.frames == 25) {
            // Frame numbers, scaled by 1/64 like the ramp: the last loop frame, one full pass from
            // 10 to 19, then the start again.
            const float expected[] = {19, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10};
            for (size_t i = 0; i < std::size(expected); ++i)
                EXPECT_FLOAT_EQ(out[2 * i], expected[i] / 64) << i;
        }
    }
    // Not looping: the same source plays on to the buffer's end.
    alSourcei(source, AL_LOOPING, 0);
    alSourcef(source, AL_SAMPLE_OFFSET, 19.0f);
    // Twenty frames are left before the last one at 39, so a block of 25 runs past the end.
    MixFloat(25);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
}

TEST_F(MixBlockTest, ReadsStayInsideTheBufferAtItsEndAndInShortLoops)
{
    const std::vector<float> samples = Ramp(40, 1.0f / 64);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 160, 48000);
    const uint32_t atEnd = MakeSource(buffer);
    // Ten seconds would be frame 480000 of a buffer of 40, so the source has nothing left to play:
    // it gives silence and stops.
    alSourcef(atEnd, AL_SEC_OFFSET, 10.0f); // clamped to the length
    alSourcePlay(atEnd);
    EXPECT_FLOAT_EQ(MixFloat(8)[0], 0.0f);
    EXPECT_EQ(SourceInt(atEnd, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));

    // Four frames a step through a two-frame loop at the buffer's end.
    const uint32_t fast = MakeSource(buffer);
    alSourcei(fast, AL_LOOPING, 1);
    alSourcei(fast, AL_NO_PANNING, 1);
    alSourcef(fast, AL_PITCH, 4.0f);
    // The loop start is given in seconds. Half a frame is added so that the conversion lands on
    // frame 38 even if rounding makes the product slightly smaller.
    alSourceSetLoopPoint(fast, AL_LOOP_START, 38.5 / 48000);
    alSourcef(fast, AL_SAMPLE_OFFSET, 39.0f);
    alSourcePlay(fast);
    // Every step goes from 39 to 43, three past the end at 40, and comes back to 39. The overshoot
    // is longer than the loop, so subtracting its length just once would leave 41, outside the
    // buffer.
    const std::vector<float> out = MixFloat(3);
    EXPECT_FLOAT_EQ(out[0], samples[39]);
    EXPECT_FLOAT_EQ(out[2], samples[39]) << "39 + 4 wraps to 38 + 3 mod 2";
    EXPECT_EQ(SourceInt(fast, AL_SAMPLE_OFFSET), 39);
}

TEST_F(MixBlockTest, RelativeSourcePannedFullyRight)
{
    const std::vector<float> samples(64, 0.5f);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 256, 48000));
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    // Relative puts the position in the listener's space, with +x to the right. At distance 1
    // nothing is lost, so the right channel gets the full 0.5.
    alSource3f(source, AL_POSITION, 1.0f, 0.0f, 0.0f);
    alSourcePlay(source);
    const std::vector<float> out = MixFloat(32);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_NEAR(out[2 * i], 0.0f, 1e-7f);
        EXPECT_FLOAT_EQ(out[2 * i + 1], 0.5f);
    }
}

TEST_F(MixBlockTest, DistanceGainAppliesToTheBlock)
{
    const std::vector<float> samples(64, 0.5f);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 256, 48000));
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -5.0f);
    alSourcePlay(source);
    const std::vector<float> out = MixFloat(32);
    // At distance 5, with reference distance and rolloff at 1, the gain is 1 / (1 + 4) = 0.2, and
    // a centred source sends 0.7071 of it to each side. The first frame is already at this level,
    // so a new source does not fade in.
    EXPECT_NEAR(out[0], 0.5f * 0.2f * 0.70710677f, 1e-6f);
    EXPECT_NEAR(out[63], 0.5f * 0.2f * 0.70710677f, 1e-6f);
}

TEST_F(MixBlockTest, GainChangeRampsOverTheNextBlock)
{
    const std::vector<float> samples(4800, 1.0f);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 19200, 48000));
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    // This block settles the gain at 1 and gives the next one a value to ramp from.
    MixFloat(100);
    alSourcef(source, AL_GAIN, 0.0f);
    const std::vector<float> out = MixFloat(100);
    // The gain falls evenly over the block: 1 at frame 0, 0.5 at frame 50 and 0.01 at frame 99. It
    // reaches 0 with the first frame of the following block.
    for (size_t f = 0; f < 100; ++f)
        EXPECT_NEAR(out[2 * f], 1.0f - f / 100.0f, 1e-5f) << f;
    EXPECT_FLOAT_EQ(MixFloat(100)[0], 0.0f);
}

TEST_F(MixBlockTest, StereoSourceOnSixChannels)
{
    MakeDevice(AL_FORMAT_51CHN32, 48000);
    const float samples[] = {0.25f, 0.5f, 0.25f, 0.5f};
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_STEREO_FLOAT32, samples, sizeof samples, 48000));
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    // Only the first frame is checked, because the second just closes the interpolation.
    const std::vector<float> out = MixFloat(2);
    // Front left, front right, front centre, low frequency, back left, back right.
    const float expected[] = {0.25f, 0.5f, 0.707f * 0.75f, 0.0f, 0.25f, 0.5f};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(out[k], expected[k], 1e-6f) << k;
    // The arguments after the device are source channels, output channels, source channel and
    // output channel; 3 is the low frequency channel.
    EXPECT_FLOAT_EQ(Mixer_StereoCoefficient(&m_device, 2, 6, 0, 3), 0.0f);
}

TEST(StereoCoefficientTest, EightChannelsFeedTheSidesAtHalf)
{
    ALCdevice_struct device;
    device.format = AL_FORMAT_71CHN32;
    Mixer_InitPanning(&device);
    // fl fr fc lfe bl br sl sr
    const float left[] = {1, 0, 0.707f, 0, 1, 0, 0.5f, 0};
    const float right[] = {0, 1, 0.707f, 0, 0, 1, 0, 0.5f};
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(Mixer_StereoCoefficient(&device, 2, 8, 0, k), left[k]) << k;
        EXPECT_FLOAT_EQ(Mixer_StereoCoefficient(&device, 2, 8, 1, k), right[k]) << k;
        // A mono source goes to all eight outputs at full level, the low frequency channel
        // included.
        EXPECT_FLOAT_EQ(Mixer_StereoCoefficient(&device, 1, 8, 1, k), 1.0f);
    }
    // A five-channel output gets 0 here, while a single output channel takes the right source
    // channel at 0.707.
    EXPECT_FLOAT_EQ(Mixer_StereoCoefficient(&device, 2, 5, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Mixer_StereoCoefficient(&device, 2, 1, 1, 0), 0.707f);
}

TEST_F(MixBlockTest, SourcePlayedAfterTheLastMixStartsLaterInTheBlock)
{
    // A constant 16384 is 0.5 after scaling, so interpolation cannot change the value and only the
    // start frame matters.
    const std::vector<int16_t> samples(44100, 16384);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO16, samples.data(), 88200, 44100));
    alSourcei(source, AL_NO_PANNING, 1);
    TestClock::now = 1000000;
    MixFloat(1600); // the last mix time is now 1000000
    // Times are in microseconds. The play call comes 10000 after the last mix, which is 441 frames
    // at the buffer's 44100 Hz, so the first 441 output frames stay silent and 1600 - 441 = 1159
    // are mixed.
    Mixer_SetFrameTime(1010000);
    alSourcePlay(source);
    const std::vector<float> out = MixFloat(1600);
    EXPECT_FLOAT_EQ(out[2 * 440], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 441], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 1599], 0.5f);
    // 1159 frames at 44100 Hz on a 48000 Hz device.
    EXPECT_EQ(Mixer_FindSource(m_context, source)->framesThisBlock, 1159);
    // The step is about 0.919 source frames per output frame, which puts the source at frame 1064
    // after 1159 of them.
    const uint32_t expected = (1159u * Mixer_Step(1.0f, 1.0f, 44100, 48000)) >> kMixerFractionBits;
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), static_cast<int32_t>(expected));
}

TEST_F(MixBlockTest, UnmixableFormatIsReportedAndStillEndsOnTime)
{
    const std::vector<double> samples(100, 0.5);
    // Double samples take 8 bytes, for which there is no kernel. The source is silent, but its
    // position still advances.
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_DOUBLE_EXT, samples.data(), 800, 48000));
    alSourcePlay(source);
    ConsoleCapture debug(g_pDebugConsole);
    std::vector<float> out = MixFloat(64);
    EXPECT_EQ(debug.Text(), "no mixing function for 1 source channels 8 source bytes\n");
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 64);
    // Together the two blocks cover 128 frames, more than the buffer's 100, so the source stops as
    // an audible one would.
    MixFloat(64);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
}

TEST_F(MixBlockTest, QueuedBuffersPlayBackToBack)
{
    const std::vector<float> first = Ramp(50, 0.001f);
    std::vector<float> second = Ramp(50, 0.001f);
    // The second ramp goes on where the first stops, from 0.050 to 0.099, so a gap or a repeated
    // frame at the seam would break the single line checked below.
    for (float& s : second)
        s += 0.05f;
    const uint32_t ids[] = {MakeBuffer(AL_FORMAT_MONO_FLOAT32, first.data(), 200, 48000),
                            MakeBuffer(AL_FORMAT_MONO_FLOAT32, second.data(), 200, 48000)};
    // Made without a buffer, since AL does not allow queueing on a source that has a static one.
    const uint32_t source = MakeSource(0);
    alSourceQueueBuffers(source, 2, ids);
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    const std::vector<float> out = MixFloat(120);
    for (size_t i = 0; i < 99; ++i)
        EXPECT_NEAR(out[2 * i], i * 0.001f, 1e-6f) << i;
    EXPECT_FLOAT_EQ(out[2 * 99], 0.0f) << "the last frame only closes the interpolation";
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
    // Only processed buffers can be unqueued, so both must count as processed before the call
    // below. They come back in the order they were queued.
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_PROCESSED), 2);
    uint32_t unqueued[2] = {};
    alSourceUnqueueBuffers(source, 2, unqueued);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(unqueued[1], ids[1]);
}

TEST_F(MixBlockTest, MaskedSourcesAreNotMixedAndNothingIsWrittenWithoutABusStage)
{
    const std::vector<float> samples(64, 0.5f);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 256, 48000));
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcePlay(source);
    // With only bit 1 set in its mask, the playing source is left out of the mix.
    alSourceSetListenerMask(source, 2);
    EXPECT_FLOAT_EQ(MixFloat(8)[0], 0.0f);

    AudioBusManager* buses = g_pAudioBusManager;
    g_pAudioBusManager = nullptr;
    // Filled with 9 so that even a block of silence would show as a write.
    float out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(Mixer_MixBlock(&m_device, out, 2, TestClock::Read));
    EXPECT_EQ(out[0], 9.0f);
    // Put back for the rest of the fixture. The checks above are EXPECT, not ASSERT, so a failure
    // still gets here.
    g_pAudioBusManager = buses;
}

TEST_F(MixBlockTest, BusesRunTheirGainOnlyWithEmitters)
{
    const std::vector<float> samples(64, 0.5f);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 256, 48000));
    alSourcei(source, AL_NO_PANNING, 1);
    AudioBus* bus = g_pAudioBusManager->CreateBus();
    bus->gainStage.SetParam(GainEffect::kParamGain, 0.5f);
    alSourceSetBus(source, bus);
    alSourcePlay(source);
    // The source plays through the bus at its plain 0.5: the gain of 0.5 is skipped while no
    // emitter is attached.
    EXPECT_FLOAT_EQ(MixFloat(4)[0], 0.5f) << "no emitters: not processed";
    CEmitter emitter;
    AudioBusManager::AttachEmitter(&emitter, bus);
    // With one emitter attached the bus gain runs, 0.5 * 0.5 = 0.25. Bypass then takes it out
    // again, although the emitter stays.
    EXPECT_FLOAT_EQ(MixFloat(4)[0], 0.25f);
    bus->bypass = true;
    EXPECT_FLOAT_EQ(MixFloat(4)[0], 0.5f);
    g_pAudioBusManager->MainBus()->gainStage.SetParam(GainEffect::kParamGain, 2.0f);
    // The ordinary bus is still bypassed, so the result is 0.5 * 2 = 1, from the first frame on.
    EXPECT_FLOAT_EQ(MixFloat(4)[0], 1.0f) << "the main bus applies to everything";
    // Deleted while the emitter is still attached; the emitter is a local and lives until the end
    // of the test.
    delete bus;
}

TEST_F(MixBlockTest, DeletingABufferDetachesItFromItsSources)
{
    const std::vector<float> samples(64, 0.5f);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO_FLOAT32, samples.data(), 256, 48000);
    const uint32_t source = MakeSource(buffer);
    const uint32_t queued = MakeSource(0);
    // The same buffer is used in both ways, as the static buffer of one source and as a queue
    // entry of the other, since each is detached differently.
    alSourceQueueBuffers(queued, 1, &buffer);
    alSourcePlay(source);
    alSourcePlay(queued);
    // Both sources are playing. Standard AL refuses to delete a buffer in use, but here the delete
    // goes through, stops the static source and empties the queue.
    alDeleteBuffers(1, &buffer);
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 0);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
    EXPECT_EQ(SourceInt(queued, AL_BUFFERS_QUEUED), 0);
    // Mixing after the delete shows that neither source still plays the buffer.
    EXPECT_FLOAT_EQ(MixFloat(8)[0], 0.0f);
}
} // namespace
