/*
 * Checks the mixer's sources: their properties and ids, playback offsets, buffer queues, loop
 * points and the listener. A test makes a buffer from silent samples, attaches or queues it, and
 * then reads state back through the getters or m_context. Playback advances only when MixFloat is
 * called, so the number of frames mixed fixes the position exactly. Errors stay pending until
 * alGetError reads them, so a test reads each expected one before the next step.
 */
#include "tests/audio/MixerTestSupport.h"

#include <cfloat>

namespace
{
using ALSourceTest = MixerTest;

// The content of the samples does not matter here, only their number. All buffers are 16-bit mono,
// so the byte size passed along with them is twice the frame count.
std::vector<int16_t> Silence(size_t frames)
{
    return std::vector<int16_t>(frames, 0);
}

TEST_F(ALSourceTest, DeletedSourcesComeBackWithTheirIdAndProperties)
{
    const std::vector<int16_t> samples = Silence(100);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO16, samples.data(), 200, 48000);
    uint32_t ids[2] = {};
    alGenSources(2, ids);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 2u);
    alSourcef(1, AL_GAIN, 0.25f);
    alSourcef(1, AL_PITCH, 1.5f);
    alSourcei(1, AL_BUFFER, static_cast<int32_t>(buffer));

    // From here the id is unknown to the getters, although its properties are kept for the next
    // use.
    alDeleteSources(1, &ids[0]);
    float gain = 0.0f;
    alGetSourcef(1, AL_GAIN, &gain);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);

    uint32_t again = 0;
    // The freed id is given out again before a new one, and the pitch set before the deletion is
    // still there.
    alGenSources(1, &again);
    EXPECT_EQ(again, 1u);
    float pitch = 0.0f;
    alGetSourcef(1, AL_PITCH, &pitch);
    EXPECT_FLOAT_EQ(pitch, 1.5f);
    EXPECT_EQ(SourceInt(1, AL_BUFFER), 1);

    uint32_t fresh = 0;
    // Ids 1 and 2 are both in use now, so the next one is new.
    alGenSources(1, &fresh);
    EXPECT_EQ(fresh, 3u);
}

TEST_F(ALSourceTest, SettersCheckRangesAndKeepTheOldValue)
{
    const uint32_t source = MakeSource(0);
    // The stored column is what the getter gives after the call. The rows share one source, so a
    // refused value shows the one from before: pitch 0 is accepted but raised to 0.001, and -1
    // then leaves that 0.001. Where no row has set the parameter, the default shows, such as 360
    // for the inner cone angle.
    struct Case
    {
        uint32_t param;
        float value;
        uint32_t error;
        float stored;
    } cases[] = {
        {AL_PITCH, 0.0f, AL_NO_ERROR, 0.001f},
        {AL_PITCH, -1.0f, AL_INVALID_VALUE, 0.001f},
        {AL_CONE_INNER_ANGLE, 361.0f, AL_INVALID_VALUE, 360.0f},
        {AL_CONE_OUTER_GAIN, 0.5f, AL_NO_ERROR, 0.5f},
        {AL_CONE_OUTER_GAIN, 1.5f, AL_INVALID_VALUE, 0.5f},
        {AL_DOPPLER_FACTOR, 2.0f, AL_INVALID_VALUE, 1.0f},
        {AL_MAX_DISTANCE, -1.0f, AL_INVALID_VALUE, FLT_MAX},
        {AL_REFERENCE_DISTANCE, 2.0f, AL_NO_ERROR, 2.0f},
    };
    for (const Case& c : cases) {
        alSourcef(source, c.param, c.value);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.param << " " << c.value;
        float stored = 0.0f;
        alGetSourcef(source, c.param, &stored);
        EXPECT_FLOAT_EQ(stored, c.stored) << std::hex << c.param;
    }
    alSourcef(source, AL_ORIENTATION, 1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    // Looping takes only 0 or 1.
    alSourcei(source, AL_LOOPING, 2);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // Pitch exists only as a float parameter, so the integer setter and getter both refuse it.
    alSourcei(source, AL_PITCH, 1);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    int32_t value = 0;
    alGetSourcei(source, AL_PITCH, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    alGetSourcei(source, AL_GAIN, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alGetSourcei(source, AL_MAX_DISTANCE, &value);
    EXPECT_EQ(value, 2147483647) << "FLT_MAX saturates";
}

TEST_F(ALSourceTest, ErrorIsReadOnceAndUnknownIdsAreIgnoredBySetters)
{
    // The gain is out of range as well, but the unknown id ends the call before the value is
    // checked. Getters do report an unknown id.
    alSourcef(42, AL_GAIN, -1.0f);
    alSourcePlay(42);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    float gain = 0.0f;
    alGetSourcef(42, AL_GAIN, &gain);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    // The first read cleared the error.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(ALSourceTest, GainReadsBackTheValueOfTheLastMix)
{
    const std::vector<int16_t> samples = Silence(4800);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO16, samples.data(), 9600, 48000));
    alSourcef(source, AL_GAIN, 0.5f);
    float gain = 0.0f;
    alGetSourcef(source, AL_GAIN, &gain);
    // The getter gives the gain in effect at the last mix, and nothing has been mixed yet, so the
    // new 0.5 does not show until after MixFloat.
    EXPECT_FLOAT_EQ(gain, 1.0f);
    alSourcePlay(source);
    MixFloat(64);
    alGetSourcef(source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

TEST_F(ALSourceTest, OffsetsAreClampedToTheBufferAndReadWhilePlaying)
{
    const std::vector<int16_t> samples = Silence(44100);
    const uint32_t source = MakeSource(MakeBuffer(AL_FORMAT_MONO16, samples.data(), 88200, 44100));
    // The buffer lasts one second, so 10 seconds is clamped to its end at frame 44100. The offset
    // reads 0 until the source leaves its initial state.
    alSourcef(source, AL_SEC_OFFSET, 10.0f);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 0) << "not playing";
    // Pausing is enough to make the stored offset visible.
    alSourcePause(source);
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 44100);
    // Frame 22050 at 44100 a second is 0.5 seconds.
    alSourcef(source, AL_SAMPLE_OFFSET, 22050.0f);
    float seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    EXPECT_FLOAT_EQ(seconds, 0.5f);
    alSourcef(source, AL_SEC_OFFSET, -1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}

TEST_F(ALSourceTest, BufferCanOnlyBeSetWhileStoppedOrInitial)
{
    const std::vector<int16_t> samples = Silence(100);
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO16, samples.data(), 200, 48000);
    const uint32_t source = MakeSource(buffer);
    alSourcePlay(source);
    // Even detaching the buffer is refused while the source plays, and the old one stays attached.
    alSourcei(source, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 1);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 0);
}

TEST_F(ALSourceTest, UnqueueNeedsThatManyProcessedBuffers)
{
    const std::vector<int16_t> samples = Silence(100);
    const uint32_t a = MakeBuffer(AL_FORMAT_MONO16, samples.data(), 200, 48000);
    const uint32_t b = MakeBuffer(AL_FORMAT_MONO16, samples.data(), 200, 48000);
    const uint32_t source = MakeSource(0);
    const uint32_t queue[] = {a, 999, b};
    alSourceQueueBuffers(source, 3, queue);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2) << "an unknown id is skipped";
    EXPECT_EQ(SourceInt(source, AL_BUFFER), 1) << "the queue head became current";

    alSourcePlay(source);
    MixFloat(150); // plays through a, into b
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_PROCESSED), 1);
    uint32_t out[2] = {};
    // Only one buffer is finished, so asking for two fails as a whole: nothing is unqueued, not
    // even the finished one.
    alSourceUnqueueBuffers(source, 2, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 2);
    alSourceUnqueueBuffers(source, 1, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_PROCESSED), 0);
    // Of the 150 frames mixed, 100 came from a. With a removed, the offset counts from the start
    // of b.
    EXPECT_EQ(SourceInt(source, AL_SAMPLE_OFFSET), 50);
}

TEST_F(ALSourceTest, ABufferIsQueuedOnlyOnce)
{
    const std::vector<int16_t> samples = Silence(100);
    const uint32_t a = MakeBuffer(AL_FORMAT_MONO16, samples.data(), 200, 48000);
    const uint32_t first = MakeSource(0);
    const uint32_t second = MakeSource(0);
    const uint32_t twice[] = {a, a};
    // The second entry for the same buffer is skipped, and so is the attempt to queue it on
    // another source.
    alSourceQueueBuffers(first, 2, twice);
    alSourceQueueBuffers(second, 1, &a);
    EXPECT_EQ(SourceInt(first, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceInt(second, AL_BUFFERS_QUEUED), 0);
    alSourcePlay(first);
    MixFloat(400); // a linked queue would loop forever here
    EXPECT_EQ(SourceInt(first, AL_SOURCE_STATE), static_cast<int32_t>(AL_STOPPED));
}

TEST_F(ALSourceTest, LoopPointsLiveOnTheCurrentBuffer)
{
    const std::vector<int16_t> samples = Silence(1000);
    // At 1000 frames a second, seconds times 1000 gives the frame.
    const uint32_t buffer = MakeBuffer(AL_FORMAT_MONO16, samples.data(), 2000, 1000);
    const uint32_t source = MakeSource(buffer);
    const ALmixer_buffer* record = Mixer_FindBuffer(m_context, buffer);
    // The steps build on each other. A start of 0.9 would be frame 900 but is held to 499, one
    // before the end at 500. An end of 0.1 would fall before that start, so the end stays at 500.
    // An end of 0 means the whole buffer, a negative start becomes 0, and a huge end is held to
    // the length of 1000.
    struct Step
    {
        uint32_t param;
        double seconds;
        uint32_t loopStart;
        uint32_t loopEnd;
    } steps[] = {
        {AL_LOOP_START, 0.2, 200, 1000},  {AL_LOOP_END, 0.5, 200, 500},
        {AL_LOOP_START, 0.9, 499, 500},   {AL_LOOP_END, 0.1, 499, 500},
        {AL_LOOP_END, 0.0, 499, 1000},    {AL_LOOP_START, -3.0, 0, 1000},
        {AL_LOOP_END, 1e12, 0, 1000},
    };
    for (const Step& step : steps) {
        alSourceSetLoopPoint(source, step.param, step.seconds);
        EXPECT_EQ(record->loopStart, step.loopStart) << step.seconds;
        EXPECT_EQ(record->loopEnd, step.loopEnd) << step.seconds;
    }
    alSourceSetLoopPoint(source, AL_GAIN, 1.0);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
}

TEST_F(ALSourceTest, ListenerSettersCheckTheirArguments)
{
    alListenerf(AL_GAIN, -1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // The refused gain leaves the default of 1.
    EXPECT_FLOAT_EQ(m_context->listenerGain, 1.0f);
    alListener3f(AL_DIRECTION, 1, 2, 3);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    // The first three numbers are the "at" vector and the last three the "up" vector, so the final
    // 1 lands in listenerUp[2].
    const float orientation[] = {1, 0, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(m_context->listenerAt[0], 1.0f);
    EXPECT_EQ(m_context->listenerUp[2], 1.0f);
    alDistanceModel(0xD009);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alDistanceModel(AL_EXPONENT_DISTANCE_FADE);
    EXPECT_EQ(m_context->distanceModel, AL_EXPONENT_DISTANCE_FADE);
}
} // namespace
