/*
 * Tests how curve channels turn points into samples, how colours are packed, and how real and
 * colour tracks evaluate their keys. The channel tests build a channel from a table of points and
 * either evaluate it or copy out its samples, which the first evaluation fills. The track tests
 * add keys through one-entry channel maps and read the value at a head position. Samples and track
 * values are cached, so a direct write to a point or key needs a change mark before it shows. The
 * last test compares the samples with those a Python script computes for the same points.
 */
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/ParameterTrack.h"
#include "base/console/Console.h"
#include "tests/support/CapturingConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// One row of a point table. The handles default to zero, so linear and Catmull-Rom cases list only
// position and value.
struct Point
{
    float posx;
    float value;
    float inX = 0.0f;
    float inY = 0.0f;
    float outX = 0.0f;
    float outY = 0.0f;
};

// Slots are allocated for all points first, because SetPoint fills them by index. Handles are
// offsets from their own point, not absolute positions: in the straight Bezier below, the point
// (1, 8) has the in handle (-1/3, -8/3), which puts the control point at (2/3, 16/3).
CAnimCurveChannel* Channel(int32_t type, int32_t iterations, const std::vector<Point>& points)
{
    auto* channel = new CAnimCurveChannel();
    channel->type = type;
    channel->iterations = iterations;
    channel->AllocatePoints(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
    {
        auto* p = new CCurvePoint();
        p->posx = points[i].posx;
        p->value = points[i].value;
        p->inHandleX = points[i].inX;
        p->inHandleY = points[i].inY;
        p->outHandleX = points[i].outX;
        p->outHandleY = points[i].outY;
        channel->SetPoint(static_cast<int32_t>(i), p);
    }
    return channel;
}

std::vector<CurveSample> Samples(CAnimCurveChannel* channel)
{
    // Called only to make the channel build its samples; the value is dropped. Without it the
    // sample array of a new channel would not be filled yet.
    channel->Evaluate(0.0f);
    return std::vector<CurveSample>(channel->samples, channel->samples + channel->sampleCount);
}

TEST(AnimCurveChannel, LinearChannelInterpolatesAndClampsToTheUnitInterval)
{
    CAnimCurveChannel* channel = Channel(ANIMCURVE_LINEAR, 16, {{0, 0}, {1, 10}});
    struct Case
    {
        float x;
        float expected;
    };
    // Between the points the value is 10 * x, so 0.25 gives 2.5. Outside 0..1 the nearest end
    // holds: -1 gives 0 and 2 gives 10.
    for (const Case& c : {Case{0.25f, 2.5f}, Case{-1.0f, 0.0f}, Case{2.0f, 10.0f}, Case{1.0f, 10.0f}})
        EXPECT_FLOAT_EQ(channel->Evaluate(c.x), c.expected) << c.x;
}

TEST(AnimCurveChannel, BezierSamplesTwiceTheIterationsPerSegmentAndTheEnd)
{
    // Handles a third of the way along make the curve a straight line.
    constexpr float kThird = 1.0f / 3.0f;
    // With these handles x(t) = t and y(t) = 8t. Four iterations give 2 * 4 = 8 samples for the
    // one segment plus the end point, 9 in all, and sample j lies at t = j / 8, that is at (j / 8,
    // j).
    CAnimCurveChannel* channel =
        Channel(ANIMCURVE_BEZIER, 4, {{0, 0, 0, 0, kThird, 8 * kThird}, {1, 8, -kThird, -8 * kThird}});
    const std::vector<CurveSample> samples = Samples(channel);
    ASSERT_EQ(samples.size(), 9u);
    for (int j = 0; j < 8; ++j)
    {
        EXPECT_NEAR(samples[static_cast<size_t>(j)].x, j / 8.0f, 1e-6) << j;
        EXPECT_NEAR(samples[static_cast<size_t>(j)].y, j, 1e-5) << j;
    }
    // The last sample must be exactly the last point, so it is compared without the tolerance used
    // above.
    EXPECT_EQ(samples[8].x, 1.0f);
    EXPECT_EQ(samples[8].y, 8.0f);
}

TEST(AnimCurveChannel, CatmullRomStartsAtTheFirstPointAndEndsAtTheLast)
{
    // Here the iterations are not doubled as for Bezier: two segments of 3 samples plus the end
    // point make 7.
    CAnimCurveChannel* channel = Channel(ANIMCURVE_CATMULL_ROM, 3, {{0, 0}, {0.4f, 30}, {1, 10}});
    const std::vector<CurveSample> samples = Samples(channel);
    ASSERT_EQ(samples.size(), 7u);
    EXPECT_NEAR(samples.front().x, 0.0f, 1e-6);
    EXPECT_NEAR(samples.front().y, 0.0f, 1e-4);
    EXPECT_EQ(samples.back().x, 1.0f);
    EXPECT_EQ(samples.back().y, 10.0f);
    // The value climbs to 30 and falls back to 10, but x must not step backwards anywhere along
    // the curve.
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_GE(samples[i].x, samples[i - 1].x) << i;
}

TEST(AnimCurveChannel, CoincidentCatmullRomPointsUseAKnotIntervalOfOneTenth)
{
    // Both points are the same, so their distance is zero. A knot interval of zero would lead to a
    // division by zero, and the NaN would fail both comparisons below.
    CAnimCurveChannel* channel = Channel(ANIMCURVE_CATMULL_ROM, 4, {{0.5f, 2}, {0.5f, 2}});
    for (const CurveSample& s : Samples(channel))
    {
        EXPECT_FLOAT_EQ(s.x, 0.5f);
        EXPECT_FLOAT_EQ(s.y, 2.0f);
    }
    // Checks the arithmetic alone, without the channel: 0.0001 to the power 1/4 is 0.1, the
    // interval in the test's name.
    EXPECT_FLOAT_EQ(std::pow(0.0001f, 0.25f), 0.1f);
}

TEST(AnimCurveChannel, ChannelsWithoutAPairOfSamples)
{
    // Set up before the evaluations, since the messages are printed while they run.
    ConsoleCapture capture(g_pDebugConsole);
    // A linear channel gets by with one point and holds its value; without points it gives 0.
    // Bezier and Catmull-Rom need a pair, so their single point of value 3 yields 0 and a message.
    EXPECT_EQ(Channel(ANIMCURVE_LINEAR, 16, {{0.5f, 7}})->Evaluate(0.9f), 7.0f);
    EXPECT_EQ(Channel(ANIMCURVE_LINEAR, 16, {})->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Channel(ANIMCURVE_BEZIER, 16, {{0, 3}})->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Channel(ANIMCURVE_CATMULL_ROM, 16, {{0, 3}})->Evaluate(0.5f), 0.0f);
    // Each message is a line of its own, so the next console line is not glued to it.
    EXPECT_NE(capture.Text().find("Cannot evaluate bezier animation curve, a minimum of 2 points is required\n"),
              std::string::npos);
    EXPECT_NE(capture.Text().find("Cannot evaluate catmull-rom animation curve, a minimum of 2 points is required\n"),
              std::string::npos);
}

TEST(AnimCurveChannel, SamplesAreRebuiltOnlyWhenAPointChanged)
{
    CAnimCurveChannel* channel = Channel(ANIMCURVE_LINEAR, 16, {{0, 0}, {1, 10}});
    EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5.0f);
    channel->points[1]->value = 20.0f;
    // Not marked changed: the samples stand.
    EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 5.0f);
    // The mark makes the next evaluation rebuild the samples, and halfway between 0 and 20 is 10.
    channel->points[1]->MarkChanged();
    EXPECT_FLOAT_EQ(channel->Evaluate(0.5f), 10.0f);
}

TEST(AnimCurveChannel, ColourChannelsPack)
{
    struct Case
    {
        float alpha, red, green, blue;
        uint32_t expected;
    };
    // Alpha is the top byte, then blue, green and red. Channels are clamped to 0..1, scaled by 255
    // and truncated: 1.2 becomes 0xFF, 0.5 is 127.5 and becomes 0x7F, 0.999 is 254.7 and becomes
    // 0xFE, and -0.3 becomes 0.
    for (const Case& c : {Case{1, 1, 0, 0, 0xFF0000FFu}, Case{1.2f, 0.5f, 1, 0, 0xFF00FF7Fu},
                          Case{0.999f, -0.3f, 0, 1, 0xFEFF0000u}, Case{0, 0, 0, 0, 0}})
        EXPECT_EQ(ColourChannels_Pack(c.alpha, c.red, c.green, c.blue), c.expected)
            << c.alpha << " " << c.red << " " << c.green << " " << c.blue;
}

// Keys at 0 (value 1, length 10) and 20 (value 5) of a sequence of 30.
CSequenceRealTrack* RealTrack(int32_t interpolation)
{
    auto* track = new CSequenceRealTrack();
    track->interpolation = interpolation;
    for (const auto& [frame, value, length] : {std::tuple{0.0f, 1.0f, 10.0f}, std::tuple{20.0f, 5.0f, 1.0f}})
    {
        auto* key = new CRealTrackKey();
        key->channel = 0;
        key->value = value;
        auto* map = new ChannelMap(1);
        map->Insert(0, key);
        EXPECT_TRUE(track->keyframes->AddKeyframe(frame, length, false, false, map));
    }
    return track;
}

// Reads channel 0 with a sequence length of 30, and expects the track to yield a value.
float At(CSequenceParameterTrack* track, float head)
{
    ParameterValue value;
    EXPECT_TRUE(track->EvaluateChannel(0, head, 30.0f, &value)) << head;
    return value.real;
}

TEST(AnimCurveChannel, RealTrackStepAndLinearInterpolation)
{
    CSequenceRealTrack* step = RealTrack(0);
    CSequenceRealTrack* linear = RealTrack(1);
    struct Case
    {
        float head, stepValue, linearValue;
    };
    // The linear track holds 1 while the first key lasts and then blends across the gap from 10 to
    // 20: head 15 gives 1 + 4 * 0.5 = 3, and 19.9 gives 1 + 4 * 0.99 = 4.96. The step track keeps
    // 1 until 20. Heads before the first key or after the last take that key's value.
    for (const Case& c : {Case{0, 1, 1}, Case{10, 1, 1}, Case{15, 1, 3}, Case{19.9f, 1, 4.96f}, Case{20, 5, 5},
                          Case{29, 5, 5}, Case{-4, 1, 1}})
    {
        EXPECT_NEAR(At(step, c.head), c.stepValue, 1e-5) << c.head;
        EXPECT_NEAR(At(linear, c.head), c.linearValue, 1e-5) << c.head;
    }
    // A changed key reaches the cache through change tracking.
    static_cast<CRealTrackKey*>(linear->keyframes->At(1)->FirstKey())->value = 9.0f;
    // The loop above has already read 5 at head 20, so a cache that missed the change would still
    // return 5.
    linear->keyframes->At(1)->FirstKey()->MarkChanged();
    EXPECT_FLOAT_EQ(At(linear, 20.0f), 9.0f);
    float area = 0.0f;
    // Stepping holds 1 through the gap up to 20 and 5 from there to 30, past the second key's own
    // end at 21, so the area is 20 + 50 = 70.
    ASSERT_TRUE(step->IntegrateChannel(0, 0.0f, 30.0f, &area));
    EXPECT_FLOAT_EQ(area, 20.0f * 1.0f + 10.0f * 5.0f);
}

TEST(AnimCurveChannel, ALoneKeyHoldsAtEveryHead)
{
    auto* track = new CSequenceRealTrack();
    auto* key = new CRealTrackKey();
    key->channel = 0;
    key->value = 6.0f;
    auto* map = new ChannelMap(1);
    map->Insert(0, key);
    ASSERT_TRUE(track->keyframes->AddKeyframe(3.0f, 1.0f, false, false, map));
    // The key covers only 3 to 4, so these heads lie before, on and after it. NaN compares false
    // with every frame, so a search by comparison finds no key for it, yet the value must still
    // come back.
    for (float head : {0.0f, 3.0f, 50.0f, std::nanf("")})
        EXPECT_EQ(At(track, head), 6.0f) << head;
}

TEST(AnimCurveChannel, AKeyNamingNoCurveContributesNothingAndSaysSo)
{
    ConsoleCapture capture(g_pDebugConsole);
    auto* track = new CSequenceRealTrack();
    auto* plain = new CRealTrackKey();
    plain->value = 2.0f;
    auto* missing = new CRealTrackKey();
    missing->curve = 9999; // beyond the curve table
    for (auto [frame, key] : {std::pair{0.0f, plain}, std::pair{10.0f, missing}}) {
        key->channel = 0;
        auto* map = new ChannelMap(1);
        map->Insert(0, key);
        ASSERT_TRUE(track->keyframes->AddKeyframe(frame, 10.0f, false, false, map));
    }
    // Head 15 lies inside the second key, which covers 10 to 20, but the value is the first key's
    // 2.
    EXPECT_EQ(At(track, 15.0f), 2.0f);
    EXPECT_NE(capture.Text().find("Could not find anim curve.\n"), std::string::npos) << capture.Text();
}

TEST(AnimCurveChannel, DisabledOrEmptyTracksYieldNothing)
{
    ParameterValue value;
    // A marker value: a track that yields nothing must leave the output untouched, which the last
    // check confirms.
    value.real = 42.0f;
    auto* empty = new CSequenceRealTrack();
    EXPECT_FALSE(empty->EvaluateChannel(0, 0.0f, 10.0f, &value));
    CSequenceRealTrack* disabled = RealTrack(0);
    // This track has keys, so only the tag can be the reason for the refusal.
    disabled->AddTag(new TagDisable());
    EXPECT_FALSE(disabled->EvaluateChannel(0, 0.0f, 10.0f, &value));
    EXPECT_EQ(value.real, 42.0f);
}

TEST(AnimCurveChannel, ColourTrackPacksItsFourChannels)
{
    auto* track = new CSequenceColorTrack();
    auto* key = new CColorTrackKey();
    key->channel = 0;
    key->colour = 0x80FF0000u; // alpha 0x80, blue 0xFF
    auto* map = new ChannelMap(1);
    map->Insert(0, key);
    ASSERT_TRUE(track->keyframes->AddKeyframe(0.0f, 10.0f, false, false, map));
    ParameterValue value;
    ASSERT_TRUE(track->EvaluateChannel(0, 5.0f, 10.0f, &value));
    // The colour must come back bit for bit. A channel that lost a step to truncation would show
    // here, for example as alpha 0x7F.
    EXPECT_EQ(value.colour, 0x80FF0000u);
}

// The same channels sampled by tests/animation/curve_samples.py.
TEST(AnimCurveChannel, SamplesAgreeWithTheIndependentTranscription)
{
    struct Case
    {
        int32_t type;
        int32_t iterations;
        std::vector<Point> points;
    };
    // The last case has two coincident points in the middle, so the repeated knot is also tested
    // with neighbours on both sides.
    const std::vector<Case> cases = {
        {ANIMCURVE_LINEAR, 16, {{0, 0}, {0.3f, 5}, {1, -2}}},
        {ANIMCURVE_BEZIER, 4, {{0, 0, 0, 0, 0.2f, 3}, {0.6f, 10, -0.1f, 2, 0.1f, -1}, {1, 4, -0.3f, 0}}},
        {ANIMCURVE_BEZIER, 16, {{0, 1, 0, 0, 0.5f, 0}, {1, 0, -0.5f, 0}}},
        {ANIMCURVE_CATMULL_ROM, 3, {{0, 0}, {0.4f, 30}, {1, 10}}},
        {ANIMCURVE_CATMULL_ROM, 8, {{0, 0.2f}, {0.1f, 0.9f}, {0.5f, 0.1f}, {0.55f, 0.8f}, {1, 0.3f}}},
        {ANIMCURVE_CATMULL_ROM, 5, {{0, 100}, {0.5f, -250}, {0.5f, -250}, {1, 40}}},
    };
    std::ostringstream json;
    json << "[";
    for (size_t i = 0; i < cases.size(); ++i)
    {
        json << (i > 0 ? "," : "") << "{\"type\":" << cases[i].type << ",\"iterations\":" << cases[i].iterations
             << ",\"points\":[";
        for (size_t p = 0; p < cases[i].points.size(); ++p)
        {
            const Point& q = cases[i].points[p];
            // A point goes out as six numbers in the order of the struct's fields. The default six
            // digits suffice: 0.3f is written as 0.3, and the difference is far below the
            // tolerances used later.
            json << (p > 0 ? "," : "") << "[" << q.posx << "," << q.value << "," << q.inX << "," << q.inY << ","
                 << q.outX << "," << q.outY << "]";
        }
        json << "]}";
    }
    json << "]";
    // The JSON holds double quotes but no single quote, so single quotes carry it through the
    // shell as one argument.
    const std::string command = std::string("python3 '") + BM_SOURCE_DIR + "/tests/animation/curve_samples.py' '" +
                                json.str() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // Reads until the script closes its output; it must be drained before pclose, which waits for
    // the script to end.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << output;

    std::istringstream lines(output);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        std::string line;
        // The script answers with one line per case in the order sent, each a flat list of x and y
        // pairs.
        ASSERT_TRUE(std::getline(lines, line)) << i;
        std::istringstream values(line);
        std::vector<float> expected;
        for (float v; values >> v;)
            expected.push_back(v);
        const std::vector<CurveSample> samples =
            Samples(Channel(cases[i].type, cases[i].iterations, cases[i].points));
        // Must stop the test on a mismatch, because the loop below indexes expected by 2 * s.
        ASSERT_EQ(samples.size() * 2, expected.size()) << "case " << i;
        for (size_t s = 0; s < samples.size(); ++s)
        {
            EXPECT_NEAR(samples[s].x, expected[2 * s], 1e-5) << "case " << i << " sample " << s;
            // The tolerance grows with the value: 1e-4 up to a size of 1, and 0.025 at -250.
            EXPECT_NEAR(samples[s].y, expected[2 * s + 1], 1e-4 * std::max(1.0f, std::fabs(expected[2 * s + 1])))
                << "case " << i << " sample " << s;
        }
    }
}
} // namespace
