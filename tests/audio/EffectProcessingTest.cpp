// The effects' processing on small exact signals: impulses, steps, constant
// blocks and sine waves whose level is measured after the effect.
#include "audio/effects/BitcrusherEffect.h"
#include "audio/effects/DelayEffect.h"
#include "audio/effects/GainEffect.h"
#include "audio/effects/Reverb1Effect.h"
#include "audio/effects/SecondOrderFilter.h"
#include "audio/effects/TremoloEffect.h"
#include "audio/effects/WavetableLFO.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace
{
constexpr float kRate = 48000.0f;
constexpr double kPi = 3.14159265358979323846;

// One channel of a block.
std::vector<float> Channel(const std::vector<float>& block, size_t channels, size_t channel)
{
    std::vector<float> out;
    for (size_t i = channel; i < block.size(); i += channels)
        out.push_back(block[i]);
    return out;
}

// Runs the effect over a signal in blocks of 256 frames.
std::vector<float> Render(AudioEffect& effect, std::vector<float> samples, size_t channels = 1)
{
    // The samples are taken by value and processed in place, so the caller's signal is untouched.
    // Sizes are counted in frames, and the last block may be shorter than 256. The effect keeps
    // its state, so a second call continues where the first ended.
    const size_t frames = samples.size() / channels;
    for (size_t f = 0; f < frames; f += 256)
        effect.Process(samples.data() + f * channels, channels, std::min<size_t>(256, frames - f));
    return samples;
}

std::vector<float> Impulse(size_t frames, size_t channels = 1)
{
    // Full scale in frame 0 of every channel, silence afterwards.
    std::vector<float> s(frames * channels, 0.0f);
    for (size_t c = 0; c < channels; ++c)
        s[c] = 1.0f;
    return s;
}

// The level of a sine at hz through a filter, from its RMS over the second
// half second (a whole number of periods for the frequencies used).
double SineGain(float hz, SecondOrderFilter&& filter)
{
    // One second at 48000 Hz. The first half is left out of the measurement so that the filter's
    // start-up has died away.
    const size_t frames = 48000;
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = static_cast<float>(std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate));
    const std::vector<float> out = Render(filter, s);
    double sum = 0.0;
    for (size_t i = frames / 2; i < frames; ++i)
        sum += static_cast<double>(out[i]) * out[i];
    // A sine of amplitude A has a mean square of A x A / 2, so doubling it before the root gives
    // A. The input has amplitude 1, which makes A the gain itself.
    return std::sqrt(2.0 * sum / static_cast<double>(frames / 2));
}

// The gain of the analogue second-order sections at the frequency that the
// bilinear transform maps hz to: r is that frequency over the cutoff.
double Ratio(double hz, double cutoff)
{
    // The bilinear transform bends the frequency axis, so a plain hz / cutoff would be off towards
    // the top. At hz = cutoff the ratio is exactly 1.
    return std::tan(kPi * hz / kRate) / std::tan(kPi * cutoff / kRate);
}
double LowPassGain(double hz, double cutoff, double q)
{
    // At the cutoff r is 1, the first term vanishes and the gain is 1 / (1 / q) = q.
    const double r = Ratio(hz, cutoff);
    return 1.0 / std::sqrt((1.0 - r * r) * (1.0 - r * r) + (r / q) * (r / q));
}
double HighPassGain(double hz, double cutoff, double q)
{
    // Shares the low-pass denominator; only the factor r x r differs, so it falls to 0 at low
    // frequencies and also equals q at the cutoff.
    const double r = Ratio(hz, cutoff);
    return r * r * LowPassGain(hz, cutoff, q);
}

TEST(EffectProcessing, GainAppliesFromTheFirstFrame)
{
    GainEffect gain(1.0f);
    // Changed before the first block, and frame 0 already has the new gain: unlike the crusher's
    // gain below, this one does not glide.
    gain.SetParam(GainEffect::kParamGain, 0.5f);
    const std::vector<float> out = Render(gain, std::vector<float>(8, 1.0f), 2);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 0.5f);
    // Parameter 0 is the bypass switch, which the helpers below also pass first.
    gain.SetParam(0, 1.0f);
    EXPECT_EQ(Render(gain, {0.25f, 0.75f}, 2), (std::vector<float>{0.25f, 0.75f})) << "bypassed";
}

// bypass, gain, factor, resolution, mix
std::unique_ptr<BitcrusherEffect> Crusher(float gain, float factor, float resolution, float mix)
{
    const float v[] = {0.0f, gain, factor, resolution, mix};
    return std::make_unique<BitcrusherEffect>(v);
}

TEST(EffectProcessing, BitcrusherQuantisesWithOneStepMoreBelowZero)
{
    struct Case
    {
        float resolution;
        float input;
        float expected;
    };
    // n bits give 2^(n-1) - 1 steps above zero and 2^(n-1) below, and the input goes to the
    // nearest one. At 2 bits -0.3 x 2 = -0.6 becomes -1 step, or -0.5, while -0.2 x 2 = -0.4
    // becomes 0.
    const Case cases[] = {
        {16, 0.3f, 9830.0f / 32767.0f},  // 0.3 x 32767 = 9830.1
        {16, -0.3f, -9830.0f / 32768.0f},
        {2, 0.4f, 0.0f},                 // one positive step, two negative
        {2, 0.6f, 1.0f},
        {2, -0.3f, -0.5f},
        {2, -0.2f, 0.0f},
        {8, 2.0f, 1.0f},                 // clipped first
        {8, -2.0f, -1.0f},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no held sample or gliding gain carries over.
        auto crusher = Crusher(1.0f, 1.0f, c.resolution, 1.0f);
        EXPECT_FLOAT_EQ(Render(*crusher, {c.input})[0], c.expected) << c.resolution << " bits, input " << c.input;
    }
}

TEST(EffectProcessing, BitcrusherHoldsEachCaptureForFactorFrames)
{
    auto crusher = Crusher(1.0f, 4.0f, 16.0f, 1.0f);
    // Nine frames make the third capture, at frame 8, visible too.
    std::vector<float> ramp(9);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.01f * static_cast<float>(i + 1);
    const std::vector<float> out = Render(*crusher, ramp);
    // The integer division finds the frame of the last capture: frames 4 to 7 all compare with
    // ramp[4]. The tolerance is one 16-bit step.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], ramp[i / 4 * 4], 1.0f / 32767.0f) << "frame " << i;

    // At 2 bits the quantised 0.3 would be 0, so the 0.3 that comes out can only be the dry
    // signal.
    auto dry = Crusher(1.0f, 1.0f, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(Render(*dry, {0.3f})[0], 0.3f) << "mix 0 is the dry input";
}

TEST(EffectProcessing, BitcrusherGainGlidesInsteadOfJumping)
{
    auto crusher = Crusher(1.0f, 1.0f, 16.0f, 1.0f);
    // The effect was built with gain 1; setting 2 afterwards only moves the target, and the glide
    // starts with the next frame processed.
    crusher->SetParam(BitcrusherEffect::kGain, 2.0f);
    const std::vector<float> out = Render(*crusher, std::vector<float>(2, 0.25f));
    // About 0.87 % of the remaining difference (1 - e, e = exp(-2 pi / 720)) per frame.
    const double e = std::exp(-2.0 * kPi / 720.0);
    // A jump would give 0.5 at once. With e about 0.9913 the gain is about 1.0087 after one frame
    // and 1.0173 after two, so the outputs are near 0.2522 and 0.2543.
    EXPECT_NEAR(out[0], 0.25 * (1.0 + (1.0 - e)), 1e-4);
    EXPECT_NEAR(out[1], 0.25 * (1.0 + (1.0 - e * e)), 1e-4);
}

// bypass, time, feedback, mix
std::unique_ptr<DelayEffect> Delay(float time, float feedback, float mix, size_t channels = 1)
{
    const float v[] = {0.0f, time, feedback, mix};
    return std::make_unique<DelayEffect>(v, 48000, channels);
}

TEST(EffectProcessing, DelayEchoesAfterTheTimePlusOneFrame)
{
    auto shortest = Delay(0.0f, 0.0f, 1.0f, 2);
    // Time 0 still delays by one frame. The pairs come out whole, each channel keeping its own
    // values.
    EXPECT_EQ(Render(*shortest, {0.5f, -0.5f, 0.25f, 1.0f, 0.0f, 0.0f}, 2),
              (std::vector<float>{0.0f, 0.0f, 0.5f, -0.5f, 0.25f, 1.0f}));

    auto echo = Delay(0.5f, 0.5f, 1.0f);
    const std::vector<float> out = Render(*echo, Impulse(48100));
    for (size_t i = 0; i < out.size(); ++i) {
        // 0.5 s is 24000 frames, plus one is 24001. Half of that echo is fed back and needs
        // another 24001 frames, so it arrives at 48002, just inside the 48100 rendered. The
        // factors are powers of two, which allows an exact comparison.
        const float expected = i == 24001 ? 1.0f : (i == 48002 ? 0.5f : 0.0f);
        ASSERT_EQ(out[i], expected) << "frame " << i;
    }
}

TEST(EffectProcessing, DelayTimeChangeGlidesOverTheRamp)
{
    // A steady tone read through a moving read position: the pitch bends
    // while the time glides, then the new delay holds.
    auto delay = Delay(0.0f, 0.0f, 1.0f);
    Render(*delay, std::vector<float>(16, 0.0f));
    delay->SetParam(DelayEffect::kTime, 0.01f); // 480 frames
    std::vector<float> ramp(2000);
    // Each sample holds its own frame number, so an output value tells directly which frame was
    // read.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    const std::vector<float> out = Render(*delay, ramp);
    // Output frame i reads the input d + 1 frames back, with d = 48000 t
    // and t one ramp step further each frame: 361 steps of 480/720 frames
    // at frame 360, the whole 480 frames after the 720-frame glide.
    EXPECT_NEAR(out[360], 360.0f - 1.0f - 361.0f * 480.0f / 720.0f, 0.05f);
    // Halfway through the glide the check above expects 360 - 1 - 240.67 = 118.33. By frame 1500
    // the glide is long over and the read lies a fixed 480 + 1 frames back, at 1019.
    EXPECT_NEAR(out[1500], 1500.0f - 481.0f, 0.01f);
}

TEST(EffectProcessing, DelayBypassedPassesTheDryInputAndStillRecords)
{
    auto delay = Delay(0.0f, 0.0f, 1.0f);
    // Bypassed before anything is processed, so what is in the line later must have been recorded
    // during the bypass.
    delay->SetParam(0, 1.0f);
    EXPECT_EQ(Render(*delay, {0.5f, 0.25f}), (std::vector<float>{0.5f, 0.25f}));
    delay->SetParam(0, 0.0f);
    // With time 0 the output is the previous input, here the 0.25 that came last under bypass.
    EXPECT_EQ(Render(*delay, {0.0f}), (std::vector<float>{0.25f})) << "the line was written while bypassed";
}

// bypass, cutoff, q
HPF2Effect HighPass(float cutoff, float q, float rate = kRate)
{
    const float v[] = {0.0f, cutoff, q};
    return HPF2Effect(v, rate);
}

LPF2Effect LowPass(float cutoff, float q, float rate = kRate)
{
    const float v[] = {0.0f, cutoff, q};
    return LPF2Effect(v, rate);
}

TEST(EffectProcessing, FilterGainsOfRenderedSines)
{
    struct Case
    {
        bool highPass;
        float hz, cutoff, q;
    };
    // At the cutoff the gain is q; a decade away it is about 1 on the pass
    // side and under 1/100 on the stop side.
    const Case cases[] = {
        {false, 1000, 1000, 1},   {false, 1000, 1000, 2}, {false, 100, 1000, 0.7071f}, {false, 10000, 1000, 1},
        {false, 250, 2000, 4},    {true, 1000, 1000, 1},  {true, 1000, 1000, 3},      {true, 10000, 1000, 1},
        {true, 100, 1000, 1},     {true, 5000, 500, 1.5f},
    };
    // Each sine is rendered through a new filter and compared with the formula for its type. The
    // tolerance is 1 % of the expected gain, with a small absolute part for gains near 0.
    for (const Case& c : cases) {
        const double measured = c.highPass ? SineGain(c.hz, HighPass(c.cutoff, c.q)) : SineGain(c.hz, LowPass(c.cutoff, c.q));
        const double expected = c.highPass ? HighPassGain(c.hz, c.cutoff, c.q) : LowPassGain(c.hz, c.cutoff, c.q);
        EXPECT_NEAR(measured, expected, expected * 0.01 + 1e-5)
            << (c.highPass ? "high" : "low") << "-pass " << c.cutoff << " Hz, q " << c.q << ", sine " << c.hz;
    }
    EXPECT_NEAR(SineGain(1000.0f, LowPass(1000.0f, 2.0f)), 2.0, 0.02);
    // The warped ratio is about 11.7 instead of 10, which puts the gain near 0.0073. With a plain
    // ratio of 10 it would be slightly above 0.01.
    EXPECT_LT(SineGain(10000.0f, LowPass(1000.0f, 1.0f)), 0.01);
}

TEST(EffectProcessing, FilterStepResponses)
{
    HPF2Effect highPass = HighPass(10.0f, 1.0f);
    const std::vector<float> high = Render(highPass, std::vector<float>(48000, 1.0f));
    // A step is all high frequencies at its first sample, so the high-pass lets it through almost
    // whole. The decay is checked one second later, after ten periods of the 10 Hz cutoff.
    EXPECT_GT(high[0], 0.99f) << "the step passes at first";
    EXPECT_NEAR(high.back(), 0.0f, 1e-3f) << "then a constant decays to 0";

    LPF2Effect lowPass = LowPass(20000.0f, 1.0f);
    const std::vector<float> low = Render(lowPass, std::vector<float>(4800, 1.0f));
    EXPECT_NEAR(low.back(), 1.0f, 1e-5f) << "a constant passes at gain 1";

    // The cutoff is held between 10 and 20000 Hz and never above half the sample rate, which is
    // 16000 at 32000 Hz.
    EXPECT_EQ(Filter_ClampCutoff(20000.0f, 32000.0f), 16000.0f);
    EXPECT_EQ(Filter_ClampCutoff(20000.0f, 48000.0f), 20000.0f);
    EXPECT_EQ(Filter_ClampCutoff(5.0f, 48000.0f), 10.0f);
    // The limit applies at construction too, not only when the function is called directly.
    EXPECT_EQ(LowPass(20000.0f, 1.0f, 32000.0f).Cutoff(), 16000.0f);
}

TEST(EffectProcessing, BypassedFilterPassesInputAndKeepsItsHistory)
{
    std::vector<float> noise(2000);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.37) * 0.8);
    // The reference runs over the whole signal without a bypass; the second filter has to rejoin
    // its output after the bypass ends.
    LPF2Effect reference = LowPass(800.0f, 2.0f);
    const std::vector<float> expected = Render(reference, noise);

    LPF2Effect filter = LowPass(800.0f, 2.0f);
    filter.SetParam(0, 1.0f);
    // 1024 frames are four whole blocks of Render, so splitting the signal here leaves the block
    // boundaries where the reference has them.
    const std::vector<float> first(noise.begin(), noise.begin() + 1024);
    // The input must pass unchanged under bypass, while the filter still follows it internally.
    // Without that, the rest would begin with a transient.
    EXPECT_EQ(Render(filter, first), first);
    filter.SetParam(0, 0.0f);
    const std::vector<float> rest = Render(filter, std::vector<float>(noise.begin() + 1024, noise.end()));
    for (size_t i = 0; i < rest.size(); ++i)
        ASSERT_FLOAT_EQ(rest[i], expected[1024 + i]) << "no start-up transient at " << i;
}

// bypass, size, damp, mix
std::unique_ptr<Reverb1Effect> Reverb(float size, float damp, float mix)
{
    const float v[] = {0.0f, size, damp, mix};
    return std::make_unique<Reverb1Effect>(v);
}

TEST(EffectProcessing, ReverbFirstOutputComesWithTheShortestComb)
{
    auto dry = Reverb(0.7f, 0.1f, 0.0f);
    // Interleaved stereo, so these 512 samples are 256 frames. They take both signs and zero.
    std::vector<float> signal(512, 0.0f);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float>(i % 7) * 0.1f - 0.3f;
    EXPECT_EQ(Render(*dry, signal, 2), signal) << "mix 0 is the input exactly";

    auto wet = Reverb(0.7f, 0.1f, 1.0f);
    // 1400 frames reach past 1116 + 225 = 1341, the latest frame looked at.
    const std::vector<float> out = Render(*wet, Impulse(1400, 2), 2);
    const std::vector<float> left = Channel(out, 2, 0);
    const std::vector<float> right = Channel(out, 2, 1);
    // Nothing is heard until the shortest comb has gone round once. On the odd channel this takes
    // 23 frames longer, 1139 instead of 1116.
    for (size_t i = 0; i < 1116; ++i)
        ASSERT_EQ(left[i], 0.0f) << "even channel, frame " << i;
    for (size_t i = 0; i < 1139; ++i)
        ASSERT_EQ(right[i], 0.0f) << "odd channel, frame " << i;
    // The comb returns 0.015; each of the four empty all-passes passes it
    // on at once, inverted.
    EXPECT_FLOAT_EQ(left[1116], 0.015f);
    EXPECT_FLOAT_EQ(right[1139], 0.015f);
    // The shortest all-pass (225 samples) brings it back once more.
    EXPECT_EQ(left[1117], 0.0f);
    EXPECT_NE(left[1116 + 225], 0.0f);
}

TEST(EffectProcessing, ReverbSizeAndDampSetTheCombs)
{
    struct Case
    {
        float size, damp;
        float feedback, damp1, damp2;
    };
    // Size 0 to 1 moves the feedback from 0.7 to 0.98, and damp 0 to 1 moves damp1 from 0 to 0.4,
    // with damp2 making up the rest to 1. The last row lies outside both ranges and is clamped to
    // size 1 and damp 0.
    const Case cases[] = {{1.0f, 0.0f, 0.98f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.7f, 0.4f, 0.6f}, {2.0f, -1.0f, 0.98f, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        auto reverb = Reverb(c.size, c.damp, 1.0f);
        // Two combs far apart in the list, since every comb should be given the same settings.
        for (size_t comb : {0u, 63u}) {
            EXPECT_FLOAT_EQ(reverb->CombAt(comb).feedback, c.feedback);
            EXPECT_FLOAT_EQ(reverb->CombAt(comb).damp1, c.damp1);
            EXPECT_FLOAT_EQ(reverb->CombAt(comb).damp2, c.damp2);
        }
    }
    auto reverb = Reverb(0.7f, 0.1f, 1.0f);
    reverb->SetParam(Reverb1Effect::kSize, 1.0f);
    // A single frame is enough: the new size is taken over when a block is processed.
    Render(*reverb, {0.0f});
    EXPECT_FLOAT_EQ(reverb->CombAt(5).feedback, 0.98f) << "taken over at the next block";
}

TEST(EffectProcessing, ReverbTailsDifferBetweenAStereoPair)
{
    auto reverb = Reverb(0.7f, 0.1f, 1.0f);
    const std::vector<float> out = Render(*reverb, Impulse(6000, 2), 2);
    // Both channels receive the same impulse, so the difference can only come from the reverb's
    // separate channels.
    EXPECT_NE(Channel(out, 2, 0), Channel(out, 2, 1));
}

// bypass, rate, intensity, offset, shape
std::unique_ptr<TremoloEffect> Tremolo(float rate, float intensity, float offset, float shape)
{
    const float v[] = {0.0f, rate, intensity, offset, shape};
    return std::make_unique<TremoloEffect>(v, 48000);
}

TEST(EffectProcessing, TremoloSquareSilencesTheFirstHalfOfEachPeriod)
{
    // With intensity 0 the oscillator has no influence, so the result can be compared exactly.
    auto transparent = Tremolo(5.0f, 0.0f, 0.0f, 0.0f);
    const std::vector<float> ones(100, 1.0f);
    EXPECT_EQ(Render(*transparent, ones), ones) << "intensity 0";

    // Rate 1 Hz, full intensity, square shape. The oscillator starts at 0, where the gain is 1 -
    // intensity, so each period of 48000 frames opens with silence.
    auto tremolo = Tremolo(1.0f, 1.0f, 0.0f, 3.0f);
    const std::vector<float> out = Render(*tremolo, std::vector<float>(96000, 1.0f));
    // Away from the changes (the phase is a float sum, so allow some drift).
    for (size_t i = 0; i < out.size(); ++i) {
        // The changes fall near frames 24000 and 48000 of a period. 500 frames on either side of
        // them are left out, more than the edges are wide.
        const size_t inPeriod = i % 48000;
        if (inPeriod < 23500) {
            ASSERT_NEAR(out[i], 0.0f, 1e-6f) << "frame " << i;
        } else if (inPeriod > 24500 && inPeriod < 47500) {
            ASSERT_NEAR(out[i], 1.0f, 1e-6f) << "frame " << i;
        }
    }
    // Each change is a linear edge one table step (48000 / 512 = 93.75 frames) wide.
    int32_t rising = 0;
    int32_t falling = 0;
    // Counts the frames strictly between silence and full level in the first period only. The
    // rising edge lies near 24000 and the falling one near 48000, so 36000 separates them.
    for (size_t i = 0; i < 48000; ++i)
        if (out[i] > 1e-6f && out[i] < 1.0f - 1e-6f) {
            ++(i < 36000 ? rising : falling);
        }
    EXPECT_NEAR(rising, 93.75, 1.0);
    EXPECT_NEAR(falling, 93.75, 1.0);
}

TEST(EffectProcessing, TremoloOffsetHalfMovesAStereoPairOppositely)
{
    // At 2 Hz a period lasts 24000 frames, so exactly one is rendered. Offset 0.5 starts the right
    // channel half a period ahead.
    auto tremolo = Tremolo(2.0f, 1.0f, 0.5f, 4.0f);
    const std::vector<float> out = Render(*tremolo, std::vector<float>(2 * 24000, 1.0f), 2);
    // Each check compares with 100 frames earlier. Starting at 500 and stepping by 1000 keeps
    // these spans clear of the turning points at 0, 12000 and 24000, where the direction would be
    // unclear.
    for (size_t f = 500; f < 24000; f += 1000) {
        const float leftMove = out[2 * f] - out[2 * (f - 100)];
        const float rightMove = out[2 * f + 1] - out[2 * (f - 100) + 1];
        EXPECT_LT(leftMove * rightMove, 0.0f) << "frame " << f;
        EXPECT_NEAR(out[2 * f] + out[2 * f + 1], 1.0f, 0.01f) << "triangle halves a period apart";
    }
}

TEST(EffectProcessing, TremoloIntensityGlides)
{
    auto tremolo = Tremolo(1.0f, 1.0f, 0.0f, 1.0f); // rising ramp from 0
    // The target drops to 0, yet the intensity still starts from 1 and shrinks by the factor e
    // with each frame.
    tremolo->SetParam(TremoloEffect::kIntensity, 0.0f);
    const std::vector<float> out = Render(*tremolo, std::vector<float>(3, 1.0f));
    // At the start of the ramp the gain is 1 - I.
    const double e = std::exp(-2.0 * kPi / 720.0);
    // A jump to intensity 0 would give 1 at once. Instead the first frames stay near silence:
    // about 0.0087, and 0.0258 by the third.
    EXPECT_NEAR(out[0], 1.0 - e, 1e-4);
    EXPECT_NEAR(out[2], 1.0 - e * e * e, 1e-3);
}

TEST(EffectProcessing, OscillatorsStartAtTheirTableAndClampTheirSettings)
{
    for (int32_t shape = 0; shape < WavetableLFO::kShapeCount; ++shape) {
        // A new oscillator for each shape, so the phase starts at 0 every time.
        WavetableLFO lfo;
        lfo.SetShape(shape);
        lfo.SetRate(3.0f);
        // Tick returns the value at the current phase and then advances by rate / 48000, as the
        // phase check after it shows. Shape 0 begins at 1, the others at 0.
        EXPECT_NEAR(lfo.Tick(), shape == 0 ? 1.0f : 0.0f, 1e-7f) << "shape " << shape;
        EXPECT_FLOAT_EQ(lfo.Phase(), 3.0f / 48000.0f);
    }
    WavetableLFO lfo;
    // Rates above 20 Hz are held at 20, and a shape number past the last one becomes 4.
    lfo.SetRate(25.0f);
    EXPECT_EQ(lfo.Frequency(), 20.0f);
    lfo.SetShape(7);
    EXPECT_EQ(lfo.Shape(), 4);
    // The table has 512 entries, so 256 is half way. The triangle of shape 4 is half way up at
    // entry 128.
    EXPECT_FLOAT_EQ(WavetableLFO_TableEntry(2, 256), 1.0f) << "the sine peaks half way";
    EXPECT_FLOAT_EQ(WavetableLFO_TableEntry(4, 128), 0.5f);

    // The same limits through the effect: rate 25 becomes 20 and shape 4.7 becomes 4. The offset
    // goes to odd channels only, and channel 2 starts at 0.
    auto tremolo = Tremolo(25.0f, 1.0f, 0.7f, 4.7f);
    EXPECT_EQ(tremolo->Oscillator(0).Frequency(), 20.0f);
    EXPECT_EQ(tremolo->Oscillator(3).Shape(), 4);
    EXPECT_FLOAT_EQ(tremolo->Oscillator(1).Phase(), 0.7f) << "odd channels run ahead";
    EXPECT_EQ(tremolo->Oscillator(2).Phase(), 0.0f);
}
} // namespace

namespace
{
// The first frame of a channel whose sample is not zero, or -1.
int64_t FirstSoundingFrame(const std::vector<float>& channel)
{
    for (size_t i = 0; i < channel.size(); ++i)
        if (channel[i] != 0.0f)
            return static_cast<int64_t>(i);
    // No frame number in the table below is negative, so a silent result fails its case instead of
    // matching by chance.
    return -1;
}

// Frames between the first two rising crossings of 0.5 of a square tremolo
// at the rate (its period).
double TremoloPeriod(float rate)
{
    auto tremolo = Tremolo(rate, 1.0f, 0.0f, 3.0f);
    // 120000 frames are 2.5 s. At 1 Hz the rising edges lie near 24000 and 72000, so two of them
    // fit; rates much lower would not give a second one.
    const std::vector<float> out = Render(*tremolo, std::vector<float>(120000, 1.0f));
    std::vector<size_t> rising;
    for (size_t i = 1; i < out.size() && rising.size() < 2; ++i)
        if (out[i - 1] < 0.5f && out[i] >= 0.5f)
            rising.push_back(i);
    // -1 stands for fewer than two crossings and cannot be mistaken for a period.
    return rising.size() == 2 ? static_cast<double>(rising[1] - rising[0]) : -1.0;
}
} // namespace

// The measurable cases of each effect in one table: what comes out of a
// known signal against the value worked out by hand.
TEST(EffectProcessing, MeasuredCasesOfEveryEffect)
{
    struct Case
    {
        const char* what;
        // Each case builds its own effect inside the function, so the cases are independent of
        // each other and of their order.
        std::function<double()> measure;
        double expected;
        double tolerance;
    };
    // Frame counts are exact and use tolerance 0; levels and periods get a small one. For 4 bits,
    // 0.3 x 7 = 2.1 goes to step 2, hence 2 / 7. The delay of 0.01 s gives 480 + 1 = 481 frames.
    const Case cases[] = {
        {"bitcrusher 16 bits, 0.3", [] { return Render(*Crusher(1, 1, 16, 1), {0.3f})[0]; }, 9830.0 / 32767.0, 1e-7},
        {"bitcrusher 16 bits, -0.3", [] { return Render(*Crusher(1, 1, 16, 1), {-0.3f})[0]; }, -9830.0 / 32768.0, 1e-7},
        {"bitcrusher 4 bits, 0.3", [] { return Render(*Crusher(1, 1, 4, 1), {0.3f})[0]; }, 2.0 / 7.0, 1e-7},
        {"bitcrusher gain 2 clips", [] { return Render(*Crusher(2, 1, 8, 1), {0.75f})[0]; }, 1.0, 1e-7},
        {"delay 0 s echo frame", [] { return FirstSoundingFrame(Render(*Delay(0, 0, 1), Impulse(10))); }, 1, 0},
        {"delay 0.5 s echo frame", [] { return FirstSoundingFrame(Render(*Delay(0.5f, 0.5f, 1), Impulse(30000))); },
         24001, 0},
        {"delay 0.01 s echo frame", [] { return FirstSoundingFrame(Render(*Delay(0.01f, 0, 1), Impulse(1000))); }, 481,
         0},
        {"reverb first output, even channel",
         [] { return FirstSoundingFrame(Channel(Render(*Reverb(0.7f, 0.1f, 1), Impulse(2000, 2), 2), 2, 0)); }, 1116, 0},
        {"reverb first output, odd channel",
         [] { return FirstSoundingFrame(Channel(Render(*Reverb(0.7f, 0.1f, 1), Impulse(2000, 2), 2), 2, 1)); }, 1139, 0},
        {"low-pass 1000 Hz, q 1, at 1000 Hz", [] { return SineGain(1000, LowPass(1000, 1)); }, 1.0, 0.01},
        {"low-pass 1000 Hz, q 1, at 4000 Hz", [] { return SineGain(4000, LowPass(1000, 1)); }, LowPassGain(4000, 1000, 1),
         LowPassGain(4000, 1000, 1) * 0.01},
        {"high-pass 1000 Hz, q 1, at 250 Hz", [] { return SineGain(250, HighPass(1000, 1)); }, HighPassGain(250, 1000, 1),
         HighPassGain(250, 1000, 1) * 0.01},
        {"high-pass 10 Hz, q 1, at 1000 Hz", [] { return SineGain(1000, HighPass(10, 1)); }, 1.0, 0.01},
        // The phase is a single-precision sum of 1/48000-period steps: its
        // rounding moves the period by up to about 0.1 %.
        {"tremolo period at 1 Hz", [] { return TremoloPeriod(1.0f); }, 48000, 48},
        {"tremolo period at 4 Hz", [] { return TremoloPeriod(4.0f); }, 12000, 12},
    };
    // The measurement runs only here, and a failing case is named by its text while the others
    // still run.
    for (const Case& c : cases)
        EXPECT_NEAR(c.measure(), c.expected, c.tolerance) << c.what;
}
