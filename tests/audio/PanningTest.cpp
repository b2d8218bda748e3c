/*
 * Checks the gains and pitch that the mixer derives from a source's position, velocity, cone and
 * distance model, and the speaker tables behind them. Most tests set up a source and listener
 * through the al calls, then use Params to run the calculation directly, so no audio has to be
 * mixed. The others call the distance and pan index functions with plain numbers, or read the
 * panning table that the device was given. With the default listener, ahead is -z and right is +x.
 * A table row is a direction and its columns are speakers, while gains are indexed by output
 * channel.
 */
#include "tests/audio/MixerTestSupport.h"

#include "audio/mixer/Mixer_SourceParams.h"

#include <cmath>

namespace
{
using PanningTest = MixerTest;

// The cosine of 45 degrees, the gain of each of two speakers that share a sound equally. The
// squares add up to 1, so the power stays the same.
constexpr float kCosQuarter = 0.70710677f;

// Looks the source up anew on each call, so a test can change a property and call again. The
// record's own gain is passed as the base volume, and the result starts zeroed. The cast is needed
// because the lookup takes a non-const context.
MixerSourceParams Params(const ALCmixer_context* context, const ALCdevice_struct* device, uint32_t source)
{
    MixerSourceParams params{};
    const ALmixer_source* record = Mixer_FindSource(const_cast<ALCmixer_context*>(context), source);
    Mixer_CalcSourceParams(record, context, device, record->gain, &params);
    return params;
}

TEST_F(PanningTest, RelativeSourceOnTheRightGoesToTheRightSpeakerOnly)
{
    const uint32_t source = MakeSource(0);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    // One unit away is the reference distance, so attenuation is 1 and only the panning shows.
    alSource3f(source, AL_POSITION, 1.0f, 0.0f, 0.0f);
    const MixerSourceParams params = Params(m_context, &m_device, source);
    EXPECT_NEAR(params.gains[0], 0.0f, 1e-6f);
    EXPECT_NEAR(params.gains[1], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(params.pitchFactor, 1.0f);
}

TEST_F(PanningTest, SourceAheadIsAttenuatedAndCentred)
{
    const uint32_t source = MakeSource(0);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -5.0f);
    const MixerSourceParams params = Params(m_context, &m_device, source);
    EXPECT_NEAR(params.gains[0], 0.2f * kCosQuarter, 1e-6f);
    EXPECT_NEAR(params.gains[1], 0.2f * kCosQuarter, 1e-6f);
}

TEST_F(PanningTest, ListenerOrientationTurnsTheScene)
{
    // Facing +x with up +y: a source at +z lies to the right.
    const float orientation[] = {1, 0, 0, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orientation);
    // Listener and source are both shifted by 10 on x, so the offset is still (0, 0, 1) at
    // distance 1. Panning from the absolute position would give another result.
    alListener3f(AL_POSITION, 10.0f, 0.0f, 0.0f);
    const uint32_t source = MakeSource(0);
    alSource3f(source, AL_POSITION, 10.0f, 0.0f, 1.0f);
    const MixerSourceParams params = Params(m_context, &m_device, source);
    EXPECT_NEAR(params.gains[0], 0.0f, 1e-6f);
    EXPECT_NEAR(params.gains[1], 1.0f, 1e-6f);
}

// With no direction to pan by, the gain is spread over the channels at constant power: 0.5 /
// sqrt(6) = 0.2041. The divisor counts all six channels, yet the low-frequency channel, index 3,
// receives the full 0.5.
TEST_F(PanningTest, SourceAtTheListenerIsAmbientAndFeedsTheLowFrequencyChannel)
{
    MakeDevice(AL_FORMAT_51CHN16, 48000);
    const uint32_t source = MakeSource(0);
    alSourcef(source, AL_GAIN, 0.5f);
    const MixerSourceParams params = Params(m_context, &m_device, source);
    const int32_t expectedSpeakers[] = {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCentre,
                                        kSpeakerLowFrequency, kSpeakerBackLeft, kSpeakerBackRight};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_device.speakers[i], expectedSpeakers[i]);
        const float expected = i == 3 ? 0.5f : 0.5f / std::sqrt(6.0f);
        EXPECT_NEAR(params.gains[i], expected, 1e-6f) << i;
    }
}

// Any panning and pitch change are skipped, but distance still counts, hence 0.2 and not 1. The
// velocity would otherwise raise the pitch to 343.3 / (343.3 - 100) = 1.41. The value 5 shows that
// the flag need not be exactly 1.
TEST_F(PanningTest, NoPanningSendsTheGainToEveryChannel)
{
    const uint32_t source = MakeSource(0);
    alSourcei(source, AL_NO_PANNING, 5);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -5.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 100.0f);
    const MixerSourceParams params = Params(m_context, &m_device, source);
    EXPECT_FLOAT_EQ(params.gains[0], 0.2f);
    EXPECT_FLOAT_EQ(params.gains[1], 0.2f);
    EXPECT_FLOAT_EQ(params.pitchFactor, 1.0f);
}

TEST(DistanceModelTest, AttenuationOfEveryModel)
{
    // Unclamped models may leave the range 0 to 1: inverse at 0.5 gives 1 / 0.5 = 2, and linear at
    // 10 with rolloff 2 gives 1 - 2 x 9 / 9 = -1. Clamped ones hold the distance first, so 500
    // counts as 100 and gives 0.01. Cases that would divide by zero, such as equal reference and
    // maximum distances, give 1, as do unknown models. The fade models reach 0 at the maximum
    // distance.
    struct Case
    {
        uint32_t model;
        float d, r0, maxDistance, rolloff, expected;
    } cases[] = {
        {AL_INVERSE_DISTANCE, 5, 1, 100, 1, 0.2f},
        {AL_INVERSE_DISTANCE, 0.5f, 1, 100, 1, 2.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 0.5f, 1, 100, 1, 1.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 500, 1, 100, 1, 0.01f},
        {AL_INVERSE_DISTANCE_CLAMPED, 5, 10, 1, 1, 1.0f},
        {AL_LINEAR_DISTANCE, 10, 1, 10, 2, -1.0f},
        {AL_LINEAR_DISTANCE, 5.5f, 1, 10, 1, 0.5f},
        {AL_LINEAR_DISTANCE, 5, 3, 3, 1, 1.0f},
        {AL_LINEAR_DISTANCE_CLAMPED, 0, 2, 10, 1, 1.0f},
        {AL_EXPONENT_DISTANCE, 4, 1, 100, 0.5f, 0.5f},
        {AL_EXPONENT_DISTANCE, 0, 1, 100, 0.5f, 1.0f},
        {AL_EXPONENT_DISTANCE_CLAMPED, 400, 1, 100, 1, 0.01f},
        {AL_INVERSE_DISTANCE_FADE, 100, 1, 100, 1, 0.0f},
        {AL_INVERSE_DISTANCE_FADE, 1, 1, 100, 1, 1.0f},
        {AL_EXPONENT_DISTANCE_FADE, 1, 1, 100, 1, 1.0f},
        {AL_EXPONENT_DISTANCE_FADE, 100, 1, 100, 1, 0.0f},
        {0, 50, 1, 100, 1, 1.0f},
        {0xD0FF, 50, 1, 100, 1, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mixer_DistanceAttenuation(c.model, c.d, c.r0, c.maxDistance, c.rolloff), c.expected, 1e-6f)
            << std::hex << c.model << std::dec << " at " << c.d;
    // Fade at half way: ((100 - 50.5) / 99)^(50.5 / 100) x 1 / 50.5.
    const float half = static_cast<float>(std::pow(49.5 / 99.0, 0.505) / 50.5);
    // The expected gain is about 0.01395, below the 0.0198 of the plain inverse model at that
    // distance.
    EXPECT_NEAR(Mixer_DistanceAttenuation(AL_INVERSE_DISTANCE_FADE, 50.5f, 1, 100, 1), half, 1e-6f);
}

// Distance 10 with rolloff 2 gives an attenuation of -1, as in the table above. Without the lower
// limit the gain would be negative and the sound would play inverted.
TEST_F(PanningTest, LinearModelBelowZeroIsHeldAtTheMinimumGain)
{
    const uint32_t source = MakeSource(0);
    alSourcei(source, AL_DISTANCE_MODEL, static_cast<int32_t>(AL_LINEAR_DISTANCE));
    alSourcef(source, AL_MAX_DISTANCE, 10.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 2.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -10.0f);
    const MixerSourceParams params = Params(m_context, &m_device, source);
    EXPECT_FLOAT_EQ(params.gains[0], 0.0f);
    EXPECT_FLOAT_EQ(params.gains[1], 0.0f);
}

TEST_F(PanningTest, ConeGainFollowsTheAngleToTheListener)
{
    const uint32_t source = MakeSource(0);
    // Panning is off and the source is one unit away, so the first channel's gain is the cone gain
    // alone.
    alSourcei(source, AL_NO_PANNING, 1);
    alSourcef(source, AL_CONE_INNER_ANGLE, 90.0f);
    alSourcef(source, AL_CONE_OUTER_ANGLE, 180.0f);
    alSourcef(source, AL_CONE_OUTER_GAIN, 0.5f);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -1.0f);
    // The angle between the source's direction and the line to the listener is compared directly
    // with the cone angles, without halving them. At 135 degrees it is (135 - 90) / (180 - 90) =
    // 0.5 of the way out, so the gain is 1 - 0.5 x (1 - 0.5) = 0.75.
    struct Case
    {
        float dx, dy, dz, cone;
    } cases[] = {
        {0, 0, -1, 0.5f},  // facing away: 180 degrees
        {1, 0, -1, 0.75f}, // 135 degrees
        {0, 0, 1, 1.0f},   // facing the listener
        {0, 0, 0, 1.0f},   // no direction: 90 degrees, the inner edge
    };
    for (const Case& c : cases) {
        alSource3f(source, AL_DIRECTION, c.dx, c.dy, c.dz);
        EXPECT_NEAR(Params(m_context, &m_device, source).gains[0], c.cone, 1e-5f) << c.dx << c.dz;
    }
    // A cone of zero width whose edge is the listener's angle.
    alSourcef(source, AL_CONE_OUTER_ANGLE, 90.0f);
    // A zero direction counts as 90 degrees, which now equals both edges. Interpolating there
    // would divide zero by zero, so the inner gain of 1 must win.
    alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Params(m_context, &m_device, source).gains[0], 1.0f);
}

// The source stands at -z and moves towards +z, so it approaches at 34.33 and the pitch is 343.3 /
// 308.97 = 1.111.
TEST_F(PanningTest, DopplerRaisesThePitchOfAnApproachingSource)
{
    const uint32_t source = MakeSource(0);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, -5.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 34.33f);
    EXPECT_NEAR(Params(m_context, &m_device, source).pitchFactor, 343.3f / (343.3f - 34.33f), 1e-5f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 1000.0f);
    // The approach speed is held so that the divisor does not drop below 1, giving 343.3 / 1
    // instead of an infinite or negative pitch.
    EXPECT_NEAR(Params(m_context, &m_device, source).pitchFactor, 343.3f, 1e-2f) << "clamped below the speed of sound";
    // A zero factor switches the effect off, even with the extreme velocity still set.
    alSourcef(source, AL_DOPPLER_FACTOR, 0.0f);
    EXPECT_FLOAT_EQ(Params(m_context, &m_device, source).pitchFactor, 1.0f);
}

TEST(PanIndexTest, DirectionsAroundTheListener)
{
    // A full turn has 512 steps and runs clockwise, so 90 degrees to the right is 128 and 45
    // degrees is 64. A hair to the left of ahead must give 0, not 512, which would lie past the
    // last direction. A zero vector also gives 0.
    struct Case
    {
        float forward, right;
        int32_t index;
    } cases[] = {
        {1, 0, 0}, {0, 1, 128}, {-1, 0, 256}, {0, -1, 384}, {1, 1, 64}, {-1, -1, 320}, {0, 0, 0}, {1, -0.0001f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mixer_PanIndex(c.forward, c.right), c.index) << c.forward << "," << c.right;
}

TEST_F(PanningTest, QuadTableSplitsBetweenNeighbouringSpeakers)
{
    MakeDevice(AL_FORMAT_QUAD16, 48000);
    // Straight ahead lies half way between front left (-45) and front right (45).
    EXPECT_NEAR(m_device.panningTable[0][kSpeakerFrontLeft], kCosQuarter, 1e-6f);
    EXPECT_NEAR(m_device.panningTable[0][kSpeakerFrontRight], kCosQuarter, 1e-6f);
    // Behind: half way between back right (135) and back left (-135).
    EXPECT_NEAR(m_device.panningTable[256][kSpeakerBackLeft], kCosQuarter, 1e-6f);
    EXPECT_NEAR(m_device.panningTable[256][kSpeakerBackRight], kCosQuarter, 1e-6f);
    EXPECT_FLOAT_EQ(m_device.panningTable[256][kSpeakerFrontLeft], 0.0f);
    // These rows lie off the symmetric directions, at about 26 and 211 degrees, so the two
    // speakers have unequal gains while the squares must still add up to 1.
    for (const float* row : {m_device.panningTable[37], m_device.panningTable[300]}) {
        float power = 0.0f;
        for (int s = 0; s < kMixerSpeakerCount; ++s)
            power += row[s] * row[s];
        EXPECT_NEAR(power, 1.0f, 1e-5f) << "constant power";
    }
}

TEST_F(PanningTest, LayoutTextMovesSpeakers)
{
    ConsoleCapture debug(g_pDebugConsole);
    // One bad entry must not spoil the rest: the unknown name and the angle out of range are
    // reported, and the valid entries around them still apply. Spaces, an empty entry and both
    // long and short speaker names are covered as well.
    Mixer_InitPanningWithLayout(&m_device, " fl = -60,, front-right=60, xx=3, fc=200, =4, bl");
    EXPECT_NE(debug.Text().find("Unknown speaker for layout: \"xx\"\n"), std::string::npos);
    EXPECT_NE(debug.Text().find("Invalid angle for speaker \"fc\": 200\n"), std::string::npos);
    // Ahead lies half way between -60 and 60 degrees; 60 degrees right is
    // now all front right.
    EXPECT_NEAR(m_device.panningTable[0][kSpeakerFrontLeft], kCosQuarter, 1e-6f);
    // 60 degrees is 60 x 512 / 360 = 85.3 steps, which falls between two rows, hence the wide
    // tolerance below.
    const int32_t sixtyDegrees = Mixer_PanIndex(std::cos(1.0471976f), std::sin(1.0471976f));
    EXPECT_NEAR(m_device.panningTable[sixtyDegrees][kSpeakerFrontRight], 1.0f, 2e-2f);
    // Moving a speaker changes the table but not which output channel belongs to it.
    EXPECT_EQ(m_device.speakers[0], kSpeakerFrontLeft);
    EXPECT_EQ(m_device.speakers[1], kSpeakerFrontRight);
}

// Front left now stands at 90 degrees right, which is row 128, so the table must follow the given
// angles and not the usual order of the speakers.
TEST_F(PanningTest, LayoutTextCanReorderSpeakers)
{
    Mixer_InitPanningWithLayout(&m_device, "fl=90,fr=-90");
    EXPECT_NEAR(m_device.panningTable[128][kSpeakerFrontLeft], 1.0f, 1e-6f);
    EXPECT_NEAR(m_device.panningTable[128][kSpeakerFrontRight], 0.0f, 1e-6f);
}
} // namespace
