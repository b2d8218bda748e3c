/*
 * Runs timelines step by step and checks which moments fire, in what order, and where the position
 * ends up. A test fills the fixture's timeline with moments, prepares the events, adds an instance
 * that plays it, and then dispatches through Run_Step or Event_DispatchTimelines. The moments
 * write to a shared log that is compared with expected "timeline:time" strings. Dispatch finds the
 * timeline through a lookup hook that reads a file-level pointer, so a moment can change what the
 * index names while it runs.
 */
#include "animation/timelines/CTimeLine.h"
#include "runner/run/Run_Dispatch.h"
#include "runner/run/Run_Step.h"
#include "runtime/code/CurrentEvent.h"

#include "tests/runner/EventTestWorld.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t kTimelineIndex = 7;

// Kept at file level because the moment functions and the captureless lookup lambda cannot reach
// fixture members.
std::vector<std::string> s_log;
CTimeLine* s_pTimeline = nullptr;

// Logs "object:time" of the running moment.
void LogMoment(ZqObjectBase*, ZqObjectBase*)
{
    // While a moment runs, the current event holds the timeline index as its object and the
    // moment's time as its subtype, so time 5 on timeline 7 logs "7:5".
    s_log.push_back(std::to_string(g_EventObjectIndex) + ":" + std::to_string(g_EventSubtype));
}

// The moment at 2 jumps the timeline back to 0.
void JumpBack(ZqObjectBase* self, ZqObjectBase* other)
{
    LogMoment(self, other);
    static_cast<CInstance*>(self)->m_pPathAndTimeline->timelinePosition = 0.0f;
}

// What the timeline index names once its timeline is deleted.
CTimeLine* s_pAfterDeletion = nullptr;

// The moment deletes the timeline that runs it.
void DeleteOwnTimeline(ZqObjectBase* self, ZqObjectBase* other)
{
    LogMoment(self, other);
    // Only the lookup result changes. The CTimeLine objects involved stay alive in the fixture or
    // the test body.
    s_pTimeline = s_pAfterDeletion;
}

class TimelineDispatch : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        // The log outlives a test, so entries left from an earlier one would break the exact
        // comparisons.
        s_log.clear();
        s_pTimeline = &m_timeline;
        // The lambda reads s_pTimeline on every call, so a swap made by a moment shows at the next
        // lookup. An index other than 7 finds nothing.
        TestHooks_SetTimelineLookup([](int32_t index) { return index == kTimelineIndex ? s_pTimeline : nullptr; });
        m_codeObject = AddObject();
    }
    void TearDown() override
    {
        // The hook goes before the pointer is cleared, and both go before m_timeline is destroyed
        // with the fixture.
        TestHooks_SetTimelineLookup(nullptr);
        s_pTimeline = nullptr;
        EventTestWorld::TearDown();
    }

    // Moments are event records made through a holder object's user events;
    // the timeline holds copies of them in step order.
    void AddMoments(std::initializer_list<int32_t> times, EventFunction function = LogMoment)
    {
        std::vector<std::pair<int32_t, CEvent*>> moments;
        for (int32_t time : times)
        {
            // The counter runs on across calls, so a second AddMoments takes new user events and
            // does not reuse those of the first.
            const int32_t subtype = EVENT_OTHER_USER0 + m_momentCount++;
            AddEvent(m_codeObject, EVENT_OTHER, subtype, function);
            const CEvent* event = Object_Find(m_codeObject)->GetEvent(EVENT_OTHER, subtype);
            moments.emplace_back(time, new CEvent(event->m_pCode, event->m_objectIndex));
        }
        // Pairs sort by time first, so {1, 0} is stored as 0, 1 whatever order the test lists.
        std::sort(moments.begin(), moments.end());
        m_timeline.SetMomentCount(static_cast<int32_t>(moments.size()));
        for (size_t i = 0; i < moments.size(); ++i)
            m_timeline.SetMoment(static_cast<int32_t>(i), moments[i].first, moments[i].second);
    }

    CInstance* AddRunner(float position, float speed, bool loops)
    {
        CInstance* instance = AddInstance(AddObject());
        CPathAndTimeline* state = instance->PathAndTimeline();
        state->timelineIndex = kTimelineIndex;
        state->timelinePosition = position;
        // With previous equal to position, the first step covers only its own movement and no
        // earlier jump.
        state->timelinePrevious = position;
        state->timelineSpeed = speed;
        instance->m_instanceFlags |= INSTANCE_TIMELINE_RUNNING | (loops ? INSTANCE_TIMELINE_LOOPS : 0u);
        return instance;
    }

    std::vector<std::string> Moments(std::initializer_list<int32_t> times)
    {
        std::vector<std::string> out;
        for (int32_t time : times)
            out.push_back(std::to_string(kTimelineIndex) + ":" + std::to_string(time));
        return out;
    }

    CTimeLine m_timeline;
    int32_t m_codeObject = -1;
    int32_t m_momentCount = 0;
};

TEST_F(TimelineDispatch, MomentsRunOneStepApartWithTheTimelineAsTheRunningEvent)
{
    // Going forward, a step runs the moments from its start up to, but not including, its end: 0
    // to 1 runs 0, 1 to 2 runs 1, and 2 to 3 runs nothing.
    AddMoments({1, 0});
    PrepareEvents();
    CInstance* instance = AddRunner(0.0f, 1.0f, false);

    Run_Step();
    EXPECT_EQ(s_log, Moments({0}));
    Run_Step();
    EXPECT_EQ(s_log, Moments({0, 1}));
    Run_Step();
    EXPECT_EQ(s_log, Moments({0, 1}));
    EXPECT_EQ(instance->m_pPathAndTimeline->timelinePosition, 3.0f);
    EXPECT_EQ(instance->m_pPathAndTimeline->timelinePrevious, 2.0f);
}

TEST_F(TimelineDispatch, LoopingTimelineReturnsToZeroAfterItsLastMoment)
{
    AddMoments({0, 5});
    PrepareEvents();
    AddRunner(0.0f, 1.0f, true);
    // Steps one to five go from 0 to 5 and run only moment 0. The sixth leaves 5, runs it and
    // wraps to 0, and the seventh runs 0 again.
    for (int step = 0; step < 7; ++step)
        Event_DispatchTimelines();
    EXPECT_EQ(s_log, Moments({0, 5, 0}));
}

TEST_F(TimelineDispatch, NegativeSpeedRunsBackwardsAndLoopsToTheLastTime)
{
    AddMoments({0, 1, 2, 3});
    PrepareEvents();
    // The first step goes from 2 to 0 and runs 2 and 1, but not 0. The second leaves 0, runs it,
    // and wraps to 3, the time of the last moment.
    CInstance* instance = AddRunner(2.0f, -2.0f, true);
    Event_DispatchTimelines();
    EXPECT_EQ(s_log, Moments({2, 1}));
    Event_DispatchTimelines();
    EXPECT_EQ(s_log, Moments({2, 1, 0}));
    EXPECT_EQ(instance->m_pPathAndTimeline->timelinePosition, 3.0f);
}

TEST_F(TimelineDispatch, PlayedBackwardsAMomentRunsOnTheStepLeavingIt)
{
    AddMoments({5, 10});
    PrepareEvents();
    CInstance* instance = AddRunner(12.0f, -1.0f, false);
    std::vector<std::string> seen;
    for (int step = 0; step < 9; ++step)
    {
        // Read before dispatch, because dispatch moves the position. The nine steps start at 12
        // down to 4, so each moment is passed once.
        const float from = instance->m_pPathAndTimeline->timelinePosition;
        const size_t before = s_log.size();
        Event_DispatchTimelines();
        if (s_log.size() > before)
            seen.push_back(s_log.back() + "@" + std::to_string(static_cast<int>(from)));
    }
    // The moment at 10 runs in the step from 10 to 9, the one at 5 from 5 to 4.
    EXPECT_EQ(seen, (std::vector<std::string>{std::to_string(kTimelineIndex) + ":10@10",
                                              std::to_string(kTimelineIndex) + ":5@5"}));
}

TEST_F(TimelineDispatch, StoppedTimelineRunsWhatAPositionJumpPassed)
{
    AddMoments({0, 1, 2, 3});
    PrepareEvents();
    CInstance* instance = AddRunner(3.0f, 0.0f, false);
    // Acts as a jump from 0 to 3 made outside dispatch. At speed 0 the passed moments 0, 1 and 2
    // still run, 3 does not, and the second dispatch finds nothing left to run.
    instance->m_pPathAndTimeline->timelinePrevious = 0.0f;
    Event_DispatchTimelines();
    EXPECT_EQ(s_log, Moments({0, 1, 2}));
    Event_DispatchTimelines();
    EXPECT_EQ(s_log.size(), 3u);
}

TEST_F(TimelineDispatch, MomentThatMovesThePositionKeepsIt)
{
    AddMoments({2}, JumpBack);
    PrepareEvents();
    CInstance* instance = AddRunner(2.0f, 1.0f, false);
    Event_DispatchTimelines();
    // Without the moment's own write the step would have ended at 3. The previous position is
    // still 2, where the step began.
    EXPECT_EQ(instance->m_pPathAndTimeline->timelinePosition, 0.0f);
    EXPECT_EQ(instance->m_pPathAndTimeline->timelinePrevious, 2.0f);
}

TEST_F(TimelineDispatch, NothingRunsWithoutTheRunningFlagOrATimeline)
{
    AddMoments({0});
    PrepareEvents();
    CInstance* stopped = AddRunner(0.0f, 1.0f, false);
    stopped->m_instanceFlags &= ~INSTANCE_TIMELINE_RUNNING;
    // Index 8 makes the lookup return null, while this runner keeps its running flag. The two
    // runners therefore test one condition each.
    AddRunner(0.0f, 1.0f, false)->m_pPathAndTimeline->timelineIndex = kTimelineIndex + 1;
    Run_Step();
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(stopped->m_pPathAndTimeline->timelinePosition, 0.0f);
}
// The loop wraps at the last step of what the index names after the
// moments ran, never at that of a timeline a moment deleted.
TEST_F(TimelineDispatch, LoopAfterAMomentDeletedItsTimelineFollowsWhatTheIndexNamesNow)
{
    AddMoments({0, 5}, DeleteOwnTimeline);
    PrepareEvents();
    CTimeLine next;
    next.SetMomentCount(2);
    next.SetMoment(0, 0, nullptr);
    // Its last time, 20, lies well beyond the runner, so a loop check against this timeline does
    // not wrap.
    next.SetMoment(1, 20, nullptr);
    struct Case
    {
        const char* name;
        CTimeLine* after;
    };
    for (const Case& c : {Case{"the next timeline moved down", &next}, Case{"an empty slot", nullptr}}) {
        // The moment in the previous case replaced this pointer, so the original must be put back
        // before the next runner starts.
        s_pTimeline = &m_timeline;
        s_pAfterDeletion = c.after;
        CInstance* instance = AddRunner(5.0f, 1.0f, true);
        Event_DispatchTimelines();
        // Moving from 5 to 6 passes the last moment of the deleted timeline, and wrapping by that
        // one would give 0. Neither a last time of 20 nor an empty slot wraps, so 6 stays.
        EXPECT_EQ(instance->m_pPathAndTimeline->timelinePosition, 6.0f) << c.name;
        // Stops this runner so that the next case dispatches only its own.
        instance->m_instanceFlags &= ~INSTANCE_TIMELINE_RUNNING;
    }
    EXPECT_EQ(s_log, Moments({5, 5}));
    s_pAfterDeletion = nullptr;
}
} // namespace
