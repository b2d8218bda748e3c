/*
 * Tests which keys a playback step fires, which key covers a position and how long a key lasts. A
 * store is built from a short list of key specs, then asked for the range of a step, and the range
 * is walked to collect the frames of its keys. Because frames are collected in visiting order with
 * repeats, the expected lists also fix the order of firing and how often a key fires in one step.
 */
#include "animation/sequences/KeyframeStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A stretch key lasts until the next key, or to the end of the sequence if it is the last,
// whatever its length says.
struct KeySpec
{
    float frame;
    float length = 0.0f;
    bool stretch = false;
};

// The specs are listed in ascending frame order, so a key's index in the store is its place in the
// list.
CKeyFrameStore<CMessageEventKey>* Store(const std::vector<KeySpec>& keys)
{
    auto* store = new CKeyFrameStore<CMessageEventKey>();
    for (const KeySpec& k : keys)
    {
        auto* key = new CMessageEventKey();
        key->channel = 0;
        auto* map = new ChannelMap(1);
        map->Insert(0, key);
        EXPECT_TRUE(store->AddKeyframe(k.frame, k.length, k.stretch, false, map));
    }
    return store;
}

struct Step
{
    int32_t mode;
    float speed; // frames per step, for ping-pong's bounce test
    float previous;
    float head;
    float direction;
    // True when the step crossed an end of the sequence. The positions alone cannot tell: a
    // ping-pong step from 9.8 to 9.7 that bounced at 10 looks like a plain step backwards.
    bool wrapped;
};

// The frames of the keys that the step passes, in visiting order.
std::vector<float> Fired(const IKeyframeStore& store, const Step& s, float length = 10.0f)
{
    KeyframeRange range;
    std::vector<float> frames;
    // The store takes the inverse of the speed. When it reports no range, the list stays empty.
    if (store.FindKeyframeRange(s.mode, 1.0f / s.speed, length, s.previous, s.head, s.direction, range, true,
                                s.wrapped))
        range.ForEach([&](int32_t i) { frames.push_back(store.At(i)->frame); });
    return frames;
}

constexpr int32_t kOnce = 0;
constexpr int32_t kLoop = 1;
constexpr int32_t kPingPong = 2;

// A step covers its previous position but not its new head, in either direction, so a key on the
// border of two steps fires once. The ends of the sequence are the exception: a step that arrives
// there fires the key at once.
TEST(KeyframeRange, StepsFireTheKeysTheyPass)
{
    struct Case
    {
        const char* what;
        std::vector<KeySpec> keys;
        Step step;
        std::vector<float> fired;
        float length = 10.0f;
    };
    // The loop step from 9.8 to 0.3 runs 9.8 to 10 and then 0 up to 0.3, leaving the key at 0.3
    // for the next step. A bounce visits keys on the way out and again on the way back, but the
    // turning point only once: 9.8, 9.9, 10, 9.9, 9.8, 9.75, with 9.7 left for later. Keys with a
    // duration fire on every step whose head is inside them, so they repeat from step to step.
    const std::vector<Case> cases = {
        {"forwards the end of the sequence is included", {{10}}, {kOnce, 0.5f, 9.5f, 10.0f, 1, false}, {10}},
        {"forwards a key at the start fires on the first step", {{0}}, {kOnce, 0.5f, 0.0f, 0.5f, 1, false}, {0}},
        {"... and not again on the next", {{0}}, {kOnce, 0.5f, 0.5f, 1.0f, 1, false}, {}},
        {"forwards the range is [previous, head)", {{1}, {2}}, {kOnce, 1, 1.0f, 2.0f, 1, false}, {1}},
        {"backwards a key fires on the step leaving it", {{0.5f}}, {kOnce, 0.5f, 0.5f, 0.0f, -1, false}, {0.5f}},
        {"... not on the step arriving there", {{0.5f}}, {kOnce, 0.5f, 1.0f, 0.5f, -1, false}, {}},
        {"backwards the start is included", {{0}}, {kOnce, 0.5f, 0.5f, 0.0f, -1, false}, {0}},
        {"loop forwards across the end",
         {{0}, {0.2f}, {0.3f}, {5}, {9.8f}, {9.9f}, {10}},
         {kLoop, 0.5f, 9.8f, 0.3f, 1, true},
         {9.8f, 9.9f, 10, 0, 0.2f}},
        {"loop backwards across the start",
         {{0}, {0.1f}, {5}, {9.9f}, {10}},
         {kLoop, 0.3f, 0.2f, 9.9f, -1, true},
         {0.1f, 0, 10}},
        {"loop without a wrap is one range", {{2}, {3}}, {kLoop, 1, 2.0f, 3.0f, 1, false}, {2}},
        {"ping-pong bouncing at the end",
         {{9.7f}, {9.75f}, {9.8f}, {9.9f}, {10}},
         {kPingPong, 0.5f, 9.8f, 9.7f, -1, true},
         {9.8f, 9.9f, 10, 9.9f, 9.8f, 9.75f}},
        {"ping-pong bouncing at the start",
         {{0}, {0.1f}, {0.2f}, {0.4f}},
         {kPingPong, 0.5f, 0.2f, 0.3f, 1, true},
         {0.2f, 0.1f, 0, 0.1f, 0.2f}},
        {"ping-pong without a bounce", {{4}, {5}}, {kPingPong, 1, 4.0f, 5.0f, 1, false}, {4}},
        {"a long key fires while the head is in it", {{0, 10}}, {kOnce, 0.5f, 3.0f, 3.5f, 1, false}, {0}},
        {"... up to its end", {{0, 10}}, {kOnce, 0.5f, 9.5f, 10.0f, 1, false}, {0}},
        {"... even at speed 0", {{0, 10}}, {kOnce, 0.5f, 4.0f, 4.0f, 1, false}, {0}},
        {"a stretch key lasts up to the next one", {{5, 0, true}, {10, 0, true}, {20, 0, true}},
         {kOnce, 0.5f, 12.0f, 12.5f, 1, false}, {10}, 30.0f},
        {"a last stretch key lasts whatever its length", {{5, 0, true}, {10, 0, true}, {20, 1, true}},
         {kOnce, 0.5f, 25.0f, 25.5f, 1, false}, {20}, 30.0f},
        {"an unknown loop mode fires nothing", {{1}}, {7, 1, 0.0f, 2.0f, 1, false}, {}},
        {"no keys fire nothing", {}, {kOnce, 1, 0.0f, 2.0f, 1, false}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fired(*Store(c.keys), c.step, c.length), c.fired) << c.what;
}

TEST(KeyframeRange, KeyAtAPosition)
{
    // The keys cover 5 to 10, 10 to 20 and 20 to 30, start included. The last one's length of 3
    // would end it at 23, yet 25 still finds it. Before the first key the result is -1.
    const CKeyFrameStore<CMessageEventKey>* stretch = Store({{5, 0, true}, {10, 0, true}, {20, 3, true}});
    EXPECT_EQ(stretch->FindKeyAt(12.0f, 30.0f), 1);
    EXPECT_EQ(stretch->FindKeyAt(25.0f, 30.0f), 2);
    EXPECT_EQ(stretch->FindKeyAt(5.0f, 30.0f), 0);
    EXPECT_EQ(stretch->FindKeyAt(4.0f, 30.0f), -1);

    // The keys cover 2 to 5 and 8 to 10, end excluded, so 4.9 is inside the first and 5 is in no
    // key.
    const CKeyFrameStore<CMessageEventKey>* plain = Store({{2, 3}, {8, 2}});
    EXPECT_EQ(plain->FindKeyAt(4.9f, 10.0f), 0);
    EXPECT_EQ(plain->FindKeyAt(5.0f, 10.0f), -1);
    // The end of the sequence belongs to a last key that ends there.
    EXPECT_EQ(plain->FindKeyAt(10.0f, 10.0f), 1);
    // With a sequence of 12, position 10 is only the key's own end, which stays excluded.
    EXPECT_EQ(plain->FindKeyAt(10.0f, 12.0f), -1);
    EXPECT_EQ(Store({})->FindKeyAt(1.0f, 10.0f), -1);
}

TEST(KeyframeRange, KeySpans)
{
    const CKeyFrameStore<CMessageEventKey>* store = Store({{2, 3}, {8, 0, true}, {12, 0, true}});
    EXPECT_EQ(store->GetKeySpan(0, 20.0f), 3.0f);
    // A stretch key's span is one less than the distance to the next key, here 3, or to the end of
    // the sequence for the last key, here 7. A plain key returns its length.
    EXPECT_EQ(store->GetKeySpan(1, 20.0f), 12.0f - 8.0f - 1.0f);
    EXPECT_EQ(store->GetKeySpan(2, 20.0f), 20.0f - 12.0f - 1.0f);
    EXPECT_EQ(store->GetKeySpan(-1, 20.0f), 0.0f);
    EXPECT_EQ(store->GetKeySpan(3, 20.0f), 0.0f); // one past the last is outside too
}
} // namespace
