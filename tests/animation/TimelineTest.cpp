/*
 * Drives timelines through the script builtins and checks the results through those builtins and
 * directly on the table. The builtins are registered once for the suite, while the timeline table
 * is global and is filled before each test and emptied after it. A timeline is a list of moments
 * in step order, each with a code word that stands for an event or a script, or is 0 for none.
 * Clearing a moment keeps its slot, whereas deleting a timeline shifts the later ones down, and
 * much of what is checked follows from these two rules.
 */
#include "animation/timelines/CTimeLine.h"
#include "animation/timelines/TimeLine_Table.h"
#include "base/console/Console.h"
#include "runner/registration/Code_Registration.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/RegisteredBuiltin.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class Timelines : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ::testing::internal::CaptureStdout();
        // Runs once for the suite, with standard output captured and dropped so that the
        // registration doesn't clutter the test log.
        InitTSLFunctions();
        ::testing::internal::GetCapturedStdout();
    }

    // A game with count timelines read from its data, named tl0, tl1 ...
    void SetUp() override
    {
        TimeLine_SetLength(kLoaded);
        // The table keeps pointers to the names, as to the game data's.
        m_names.reserve(kLoaded);
        for (int32_t i = 0; i < kLoaded; ++i)
        {
            // The name must be in the vector before its pointer is handed over. Growing the vector
            // would move the strings, and short ones hold their text inside themselves, so the
            // space reserved above keeps the earlier pointers valid.
            m_names.push_back("tl" + std::to_string(i));
            TimeLine_Store(i, new CTimeLine(), m_names.back().c_str());
        }
    }

    void TearDown() override
    {
        // Empties the table while m_names still exists, since its entries point into those
        // strings.
        TimeLine_Init();
        for (CInstance* instance : m_instances)
        {
            // Taken out of the id table before it is deleted, so that the table never holds a
            // pointer to a freed instance.
            Instance_IdTable().Delete(instance->m_id, instance);
            delete instance;
        }
    }

    static double Call(const char* name, std::vector<RValue> args)
    {
        const RValue result = CallRegistered(name, nullptr, nullptr, std::move(args));
        // Booleans carry their value in real too. Any other kind gives -99, which no test expects.
        return RValue_GetKind(&result) == VALUE_BOOL || RValue_GetKind(&result) == VALUE_REAL ? result.real : -99.0;
    }

    static std::vector<int32_t> Steps(const CTimeLine& t)
    {
        std::vector<int32_t> steps;
        for (int32_t i = 0; i < t.GetMomentCount(); ++i)
            steps.push_back(t.GetMomentTime(i));
        return steps;
    }

    static std::vector<int32_t> Scripts(const CTimeLine& t)
    {
        std::vector<int32_t> scripts;
        for (int32_t i = 0; i < t.GetMomentCount(); ++i)
        {
            const uintptr_t code = t.GetMomentEvent(i);
            // A code word of 0 means that the moment has no code and is shown as -1; other words
            // are read as script references.
            scripts.push_back(code == 0 ? -1 : TimeLineCode_ScriptIndex(code));
        }
        return scripts;
    }

    CInstance* Playing(int32_t timeline)
    {
        // Ids count up from 100000 by the number of instances made so far, so they differ within a
        // test.
        auto* instance = new CInstance(0, 0, 100000 + static_cast<int32_t>(m_instances.size()), -1, false);
        instance->PathAndTimeline()->timelineIndex = timeline;
        instance->m_instanceFlags |= INSTANCE_TIMELINE_RUNNING;
        Instance_IdTable().Insert(instance->m_id, instance);
        m_instances.push_back(instance);
        return instance;
    }

    static RValue N(double v)
    {
        RValue r;
        RValue_FromReal(&r, v);
        return r;
    }

    // Indices 0 to 2 are taken by loaded timelines, so the first one added gets 3.
    static constexpr int32_t kLoaded = 3;
    std::vector<std::string> m_names;
    std::vector<CInstance*> m_instances;
};

TEST_F(Timelines, AddedTimelinesFollowTheLoadedOnes)
{
    EXPECT_EQ(Call("timeline_add", {}), 3.0);
    EXPECT_EQ(Call("timeline_add", {}), 4.0);
    EXPECT_STREQ(TimeLine_Name(3), "__newtimeline3");
    EXPECT_STREQ(TimeLine_Name(4), "__newtimeline4");
    EXPECT_EQ(TimeLine_Find("__newtimeline4"), 4);
    EXPECT_EQ(Call("timeline_exists", {N(4)}), 1.0);
    EXPECT_EQ(Call("timeline_size", {N(4)}), 0.0);
    // An existing timeline without moments gives 0; one that doesn't exist gives -1, as the
    // deletion test shows.
    EXPECT_EQ(Call("timeline_max_moment", {N(4)}), 0.0);
}

TEST_F(Timelines, ScriptMomentsAreSortedAndReplacedByStep)
{
    const double t = Call("timeline_add", {});
    Call("timeline_moment_add_script", {N(t), N(10), N(1)});
    Call("timeline_moment_add_script", {N(t), N(5), N(2)});
    // Step 10 is already there, so its script 1 is replaced by 100003 and the count stays at 2.
    Call("timeline_moment_add_script", {N(t), N(10), N(100003)});
    const CTimeLine& timeline = *TimeLine_Data(static_cast<int32_t>(t));
    EXPECT_EQ(Steps(timeline), (std::vector<int32_t>{5, 10}));
    EXPECT_EQ(Scripts(timeline), (std::vector<int32_t>{2, 100003}));
    EXPECT_EQ(Call("timeline_size", {N(t)}), 2.0);
    EXPECT_EQ(Call("timeline_max_moment", {N(t)}), 10.0);

    struct Lookup
    {
        double x;
        int32_t first, last;
    };
    // The moments are at 5 and 10. For 5.5 the first at or after is 1 and the last at or before is
    // 0; first above last means that no moment lies exactly there. The ends are -1 before the
    // first moment and 2, the count, after the last.
    for (const Lookup& l : {Lookup{4.9, 0, -1}, Lookup{5, 0, 0}, Lookup{5.5, 1, 0}, Lookup{9.9, 1, 0},
                            Lookup{10, 1, 1}, Lookup{11, 2, 1}})
    {
        EXPECT_EQ(timeline.FirstMomentAtOrAfter(l.x), l.first) << l.x;
        EXPECT_EQ(timeline.LastMomentAtOrBefore(l.x), l.last) << l.x;
    }
    EXPECT_EQ(timeline.FindMoment(10), 1);
    EXPECT_EQ(timeline.FindMoment(7), -1);
    // Indices outside the list give 0 instead of failing, here one past the end and one below the
    // start.
    EXPECT_EQ(timeline.GetMomentTime(2), 0);
    EXPECT_EQ(timeline.GetMomentEvent(-1), 0u);
}

TEST_F(Timelines, ClearingAMomentKeepsTheCountAndTheLastStep)
{
    const double t = Call("timeline_add", {});
    Call("timeline_moment_add_script", {N(t), N(5), N(2)});
    Call("timeline_moment_add_script", {N(t), N(10), N(3)});
    const CTimeLine& timeline = *TimeLine_Data(static_cast<int32_t>(t));
    // There is no moment at step 7, so nothing changes.
    Call("timeline_moment_clear", {N(t), N(7)});
    EXPECT_EQ(Scripts(timeline), (std::vector<int32_t>{2, 3}));
    Call("timeline_moment_clear", {N(t), N(5)});
    // The later moment moves down over the cleared one, and the freed last slot keeps its step but
    // loses its code: steps 5, 10 become 10, 10 and scripts 2, 3 become 3, none.
    EXPECT_EQ(Steps(timeline), (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(Scripts(timeline), (std::vector<int32_t>{3, -1}));
    EXPECT_EQ(Call("timeline_size", {N(t)}), 2.0);
    EXPECT_EQ(Call("timeline_max_moment", {N(t)}), 10.0);
    Call("timeline_moment_clear", {N(t), N(10)});
    EXPECT_EQ(Call("timeline_size", {N(t)}), 2.0);
    // No moment has code left; the last step stays.
    EXPECT_EQ(Scripts(timeline), (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(Call("timeline_max_moment", {N(t)}), 10.0);
}

// Preparing makes each moment the error context in turn, so the context is
// left at the last moment of the last timeline that has any; it succeeds.
TEST_F(Timelines, PreparingWalksEveryMomentAsTheErrorContext)
{
    // Starts from values unlike those expected at the end, so that these can only come from
    // preparing.
    const CurrentEventScope outside(-1, 0, 0);
    Call("timeline_moment_add_script", {N(0), N(4), N(1)});
    Call("timeline_moment_add_script", {N(1), N(2), N(1)});
    Call("timeline_moment_add_script", {N(1), N(9), N(1)});
    EXPECT_TRUE(TimeLine_Prepare());
    // Timeline 2 has no moments and leaves the context alone, so it stays at timeline 1 with its
    // last step, 9.
    EXPECT_EQ(g_EventObjectIndex, 1);
    EXPECT_EQ(g_EventType, EVENT_TYPE_TIMELINE_MOMENT);
    EXPECT_EQ(g_EventSubtype, 9);
}

TEST_F(Timelines, TheMaximumMomentIsTheLastStepWithOrWithoutCode)
{
    const double t = Call("timeline_add", {});
    Call("timeline_moment_add_script", {N(t), N(5), N(2)});
    Call("timeline_moment_add_script", {N(t), N(10), N(3)});
    Call("timeline_moment_clear", {N(t), N(10)});
    EXPECT_EQ(Steps(*TimeLine_Data(static_cast<int32_t>(t))), (std::vector<int32_t>{5, 10}));
    EXPECT_EQ(Call("timeline_max_moment", {N(t)}), 10.0);
}

TEST_F(Timelines, DeletingShiftsTheLaterTimelinesUnderTheIndicesKeptByPlayers)
{
    CInstance* onDeleted = Playing(1);
    CInstance* onLater = Playing(2);
    CInstance* onEarlier = Playing(0);
    // Kept to show that the same object moves down a slot rather than a copy of it.
    const CTimeLine* later = TimeLine_Data(2);
    EXPECT_EQ(Call("timeline_delete", {N(1)}), 1.0);
    EXPECT_EQ(TimeLine_Data(1), later);
    EXPECT_STREQ(TimeLine_Name(1), "tl2");
    EXPECT_EQ(Call("timeline_exists", {N(2)}), 0.0);
    // The table keeps its three slots; the last one is now empty and no longer counts as existing.
    EXPECT_EQ(TimeLine_Count(), 3);
    EXPECT_EQ(TimeLine_CountExisting(), 2);
    EXPECT_EQ(Call("timeline_max_moment", {N(2)}), -1.0);
    EXPECT_EQ(Call("timeline_size", {N(2)}), -1.0);

    // Players keep their indices: the one on 1 now reaches the former
    // timeline 2, the one on 2 an empty slot.
    EXPECT_EQ(onDeleted->m_pPathAndTimeline->timelineIndex, 1);
    EXPECT_NE(onDeleted->m_instanceFlags & INSTANCE_TIMELINE_RUNNING, 0u);
    EXPECT_EQ(onLater->m_pPathAndTimeline->timelineIndex, 2);
    EXPECT_NE(onLater->m_instanceFlags & INSTANCE_TIMELINE_RUNNING, 0u);
    EXPECT_EQ(onEarlier->m_pPathAndTimeline->timelineIndex, 0);

    try
    {
        Call("timeline_delete", {N(2)});
        // Without this, a call that raised nothing would let the test pass.
        ADD_FAILURE() << "deleting an empty slot raised nothing";
    }
    catch (const ZqTSLException& e)
    {
        // Looks for the sentence within the message, which may hold more text around it.
        EXPECT_NE(std::string(e.Message()).find("Trying to delete non-existing timeline."), std::string::npos)
            << e.Message();
    }
}

TEST_F(Timelines, NamesAndTheDeprecatedMomentAdd)
{
    RValue name = CallRegistered("timeline_get_name", nullptr, nullptr, {N(1)});
    EXPECT_STREQ(RValue_GetStringText(&name), "tl1");
    RValue none = CallRegistered("timeline_get_name", nullptr, nullptr, {N(9)});
    EXPECT_STREQ(RValue_GetStringText(&none), "<undefined>");
    RValue_Destroy(&name);
    RValue_Destroy(&none);
    ConsoleCapture capture(g_pDebugConsole);
    Call("timeline_moment_add", {N(0), N(1), N(2)});
    EXPECT_EQ(capture.Text(), "timeline_moment_add :: deprecated function\n");
    // The deprecated call only writes its line; the timeline gains no moment.
    EXPECT_EQ(TimeLine_Data(0)->GetMomentCount(), 0);
}

TEST_F(Timelines, ClearingDeletesEventsAndForgetsScripts)
{
    CTimeLine* timeline = TimeLine_Data(0);
    timeline->SetMomentCount(2);
    timeline->SetMoment(0, 1, new CEvent(nullptr, -1));
    timeline->SetMoment(1, 4, new CEvent(nullptr, -1));
    // Step 2 falls between the events at 1 and 4, so the list now mixes event moments with a
    // script moment.
    Call("timeline_moment_add_script", {N(0), N(2), N(7)});
    Call("timeline_moment_clear", {N(0), N(1)}); // an event moment
    // As with scripts, clearing an event moment leaves the number of slots at 3.
    EXPECT_EQ(Scripts(*timeline).size(), 3u);
    // Clearing the whole timeline does remove the slots, unlike clearing its moments one by one.
    Call("timeline_clear", {N(0)});
    EXPECT_EQ(timeline->GetMomentCount(), 0);
    Call("timeline_clear", {N(8)}); // no timeline: nothing
}
} // namespace
