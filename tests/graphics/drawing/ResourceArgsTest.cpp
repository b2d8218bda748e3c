/*
 * Checks how script arguments are turned into native lists and animation objects. A string or an
 * array of strings becomes a heap list with a count, and each list is read and released through
 * one helper. Refused arguments give a null list, a count of 0 and one console message. Sequences
 * and tracks are told apart by the kind stored in the object.
 */
#include "graphics/drawing/ResourceArgs.h"

#include "animation/sequences/SequenceArgs.h"
#include "animation/sequences/SequenceManager.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Takes over the list: the texts are copied out before its block is freed, so the caller must not
// use the pointer afterwards.
std::vector<std::string> Texts(const char** list, int32_t count)
{
    std::vector<std::string> texts(list, list + count);
    MemoryManager::Free(list);
    return texts;
}

TEST(ResourceArgs, StringListKeepsOnlyStrings)
{
    TestObjects objects;
    TestValue args[2] = {Num(0), objects.Array({Str("a"), Num(1), Str("b")})};
    // Starts at a value that no list can have, so the 2 below must have been written by the call.
    int32_t count = -1;
    const char** list = Resource_StringListFromArg(args[0].get(), 1, "asset_add_tags", &count);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(Texts(list, count), (std::vector<std::string>{"a", "b"}));

    // A lone string gives a list of one entry, released in the same way as one built from an
    // array.
    TestValue one = Str("solo");
    list = Resource_StringListFromArg(one.get(), 0, "tag_get_assets", &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(Texts(list, count), (std::vector<std::string>{"solo"}));
}

struct Refusal
{
    const char* name;
    TestValue argument;
    const char* message;
};

TEST(ResourceArgs, StringListRefusalsPrintWhy)
{
    TestObjects objects;
    // The index is zero-based but the message counts from one, so index 1 is reported as parameter
    // 2.
    const Refusal cases[] = {
        {"number", Num(3), "asset_has_tags: parameter 2 should be string or array of strings\n"},
        {"undefined", Undefined(), "asset_has_tags: parameter 2 should be string or array of strings\n"},
        {"empty array", objects.Array({}), "asset_has_tags: array parameter 2 invalid\n"},
        {"array without storage", Raw(VALUE_ARRAY, 0), "asset_has_tags: array parameter 2 invalid\n"},
    };
    for (const Refusal& c : cases)
    {
        // A new capture for each case keeps one message from running into the next comparison.
        ConsoleCapture console(g_pDebugConsole);
        TestValue args[2] = {Num(0), c.argument};
        // Not zero beforehand, so a refusal that leaves the count alone fails the check.
        int32_t count = 5;
        EXPECT_EQ(Resource_StringListFromArg(args[0].get(), 1, "asset_has_tags", &count), nullptr) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(console.Text(), c.message) << c.name;
    }
}

TEST(ResourceArgs, SequencesAndTracksByStructKind)
{
    TestObjects objects;
    auto* sequence = new ZqObjectBase(0, VALUE_UNSET);
    sequence->m_objectKind = OBJECT_KIND_SEQUENCE;
    auto* track = new ZqObjectBase(0, VALUE_UNSET);
    track->m_objectKind = OBJECT_KIND_SEQUENCE_TRACK;
    auto* plain = new ZqObjectBase(0, VALUE_UNSET);
    for (ZqObjectBase* o : {sequence, track, plain})
        objects.Track(o);

    EXPECT_EQ(Resource_SequenceFromArg(Object(sequence).get()), sequence);
    EXPECT_EQ(Resource_SequenceFromArg(Object(track).get()), nullptr);
    EXPECT_EQ(Resource_SequenceFromArg(Object(plain).get()), nullptr);
    EXPECT_EQ(Resource_TrackFromArg(Object(track).get()), track);
    EXPECT_EQ(Resource_TrackFromArg(Object(sequence).get()), nullptr);
    // Names, indices and ids that no sequence or track has find nothing
    // (tracks that earlier tests let go of keep their ids until collected).
    EXPECT_EQ(Resource_SequenceFromArg(Str("seq_intro").get()), nullptr);
    EXPECT_EQ(Resource_SequenceFromArg(Num(1 << 30).get()), nullptr);
    EXPECT_EQ(Resource_TrackFromArg(Num(1 << 30).get()), nullptr);
}

} // namespace
