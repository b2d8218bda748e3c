// A mixer context on a thread-less device that tests drive block by block,
// and a clock they set.
#pragma once

#include "audio/AudioBus.h"
#include "audio/AudioBusManager.h"
#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/Mixer_Format.h"
#include "audio/mixer/Mixer_MixBlock.h"
#include "audio/mixer/Mixer_Panning.h"
#include "audio/mixer/ZqOpenAL.h"
#include "tests/support/CapturingConsole.h"

#include <vector>

#include <gtest/gtest.h>

// Time moves only when a test assigns now. Read is static so that it can be passed as a plain
// function, both as the device's clock and to Mixer_MixBlock.
struct TestClock
{
    static int64_t now;
    static int64_t Read() { return now; }
};
inline int64_t TestClock::now = 0;

class MixerTest : public ::testing::Test
{
protected:
    void SetUp() override { MakeDevice(AL_FORMAT_STEREO_FLOAT32, 48000); }

    void TearDown() override
    {
        alcDestroyMixerContext(m_context);
        delete g_pAudioBusManager;
        g_pAudioBusManager = nullptr;
        alGetError();
    }

    // Rebuilds the device (and a fresh context and bus stage) with this
    // format and rate.
    void MakeDevice(uint32_t format, uint32_t frequency)
    {
        // On the first call, from SetUp, m_context is still null; on later calls the old context
        // goes before the device fields change.
        alcDestroyMixerContext(m_context);
        delete g_pAudioBusManager;
        m_device.format = format;
        m_device.frequency = frequency;
        m_device.clock = TestClock::Read;
        Mixer_InitPanning(&m_device);
        g_pAudioBusManager = new AudioBusManager;
        m_context = alcCreateMixerContext(&m_device);
        alcMakeContextCurrent(m_context);
        // The clock and the mixer's own times return to zero together, so a rebuild in mid-test
        // does not leave them apart.
        TestClock::now = 0;
        Mixer_SetLastMixTime(0);
        Mixer_SetFrameTime(0);
        // Reading the error also clears it, so the check in MakeBuffer does not trip over one left
        // from here.
        alGetError();
    }

    uint32_t Channels() const { return static_cast<uint32_t>(Mixer_ChannelCount(m_device.format)); }

    // Mixes and advances one float block.
    std::vector<float> MixFloat(uint32_t frames)
    {
        // One float per channel and frame, so 256 stereo frames take 512; the device format must
        // be a float one. The fill of -99 makes samples the mixer left unwritten stand out.
        std::vector<float> out(static_cast<size_t>(frames) * Channels(), -99.0f);
        EXPECT_TRUE(Mixer_MixBlock(&m_device, out.data(), frames, TestClock::Read));
        // Mixing comes first and advancing second, so successive calls return successive blocks.
        // TestClock stays where it is.
        Mixer_AdvanceSources(&m_device, frames);
        return out;
    }

    uint32_t MakeBuffer(uint32_t format, const void* data, int32_t bytes, int32_t frequency)
    {
        uint32_t id = 0;
        alGenBuffers(1, &id);
        alBufferData(id, format, data, bytes, frequency);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        return id;
    }

    // A source on a buffer, not yet playing.
    uint32_t MakeSource(uint32_t buffer)
    {
        uint32_t id = 0;
        alGenSources(1, &id);
        alSourcei(id, AL_BUFFER, static_cast<int32_t>(buffer));
        return id;
    }

    int32_t SourceInt(uint32_t source, uint32_t param)
    {
        // Stays -1 if the query writes nothing.
        int32_t value = -1;
        alGetSourcei(source, param, &value);
        return value;
    }

    ALCdevice_struct m_device;
    ALCmixer_context* m_context = nullptr;
};
