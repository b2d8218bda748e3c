/*
 * Steps a small test world with Run_Step and compares what ran, and in which order, with an
 * expected list. The event handlers are plain functions that append to the shared s_log, so the
 * order of its lines is the order of the stages. Tests with events add objects and events first,
 * then call PrepareEvents, and add instances after that. Options, window focus, draw switches and
 * the step override are process-wide, so a test that changes one sets it back itself.
 */
#include "world/objects/Run_Event.h"
#include "base/options/Options.h"
#include "runner/run/Run_Step.h"
#include "base/time/FrameTiming.h"
#include "base/window/MainWindowState.h"
#include "graphics/backend/DrawState.h"

#include "tests/runner/EventTestWorld.h"
#include "tests/world/TestMaskSprites.h"
#include "world/objects/CollisionPairs.h"
#include "world/objects/CollisionTree.h"

#include <string>

namespace
{
// Emptied in SetUp, so an expected list holds just the lines of its own test.
std::vector<std::string> s_log;
// Object that the next begin-step handler makes an instance of; -1 asks for none.
int32_t s_spawnObject = -1;

class FrameStep : public EventTestWorld
{
protected:
    // Handlers get no fixture argument, so they reach the running test through this pointer. It is
    // set only between SetUp and TearDown.
    static FrameStep* s_pTest;
    void SetUp() override
    {
        EventTestWorld::SetUp();
        s_pTest = this;
        s_log.clear();
    }
    void TearDown() override
    {
        // Dropped before the base class takes the world down, so it never refers to a
        // half-dismantled fixture.
        s_pTest = nullptr;
        EventTestWorld::TearDown();
    }

public:
    static CInstance* Spawn(int32_t object) { return s_pTest->AddInstance(object); }
};

FrameStep* FrameStep::s_pTest = nullptr;

// Joins the word and the instance id, as in "step 100000". The cast is unchecked: self must be a
// CInstance.
void Log(ZqObjectBase* self, const char* what)
{
    s_log.push_back(std::string(what) + " " + std::to_string(static_cast<CInstance*>(self)->m_id));
}

void BeginStepSpawns(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "begin");
    if (s_spawnObject >= 0)
    {
        FrameStep::Spawn(s_spawnObject);
        // The request is used up by one spawn. The new instance is of the same object, so a
        // request left standing would add another on every later begin step.
        s_spawnObject = -1;
    }
}

void StepLogs(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "step");
}

void EndStepLogs(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "end");
}

void AlarmGoesToRoom(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "alarm");
    g_NewRoom = 3;
}

TEST_F(FrameStep, InstanceCreatedInBeginStepGetsStepButNotBeginStep)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_BEGIN, BeginStepSpawns);
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepLogs);
    PrepareEvents();
    AddInstance(object);
    s_spawnObject = object;
    Run_Step();
    // Ids count up from 100000, so the spawned instance is 100001. It misses the begin stage that
    // created it but is present when the step stage starts.
    const std::vector<std::string> expected = {"begin 100000", "step 100000", "step 100001"};
    EXPECT_EQ(s_log, expected);
}

TEST_F(FrameStep, RoomChangeInTheAlarmStageEndsThePass)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_ALARM, 0, AlarmGoesToRoom);
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepLogs);
    AddEvent(object, EVENT_STEP, EVENT_STEP_END, EndStepLogs);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    // An alarm at 1 runs out in the very next step, so one Run_Step reaches the handler.
    instance->m_alarms[0] = 1;
    instance->m_x = 10.0f;
    instance->m_hspeed = 2.0f;
    // The counter runs on from test to test, so only its change can be checked.
    const int32_t drawn = g_DrawFrameCount;
    Run_Step();
    // Step and end-step events are registered too; their absence shows that the room request cut
    // the pass short.
    const std::vector<std::string> expected = {"alarm 100000"};
    EXPECT_EQ(s_log, expected);
    EXPECT_EQ(g_DrawFrameCount, drawn); // nothing is drawn this step
    // Positions were remembered before the alarms; the motion stage never ran.
    EXPECT_EQ(instance->m_xPrevious, 10.0f);
    EXPECT_EQ(instance->m_x, 10.0f);
}

TEST_F(FrameStep, StagesRunInOrderAndMoveInstancesBeforeEndStep)
{
    const int32_t object = AddObject();
    // Registered in the reverse of the running order, so the logged order can only come from the
    // stages.
    AddEvent(object, EVENT_STEP, EVENT_STEP_END, EndStepLogs);
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepLogs);
    AddEvent(object, EVENT_STEP, EVENT_STEP_BEGIN, BeginStepSpawns);
    PrepareEvents();
    CInstance* instance = AddInstance(object);
    instance->m_x = 10.0f;
    instance->m_hspeed = 2.0f;
    instance->m_imageSpeed = 0.5f;
    Run_Step();
    const std::vector<std::string> expected = {"begin 100000", "step 100000", "end 100000"};
    EXPECT_EQ(s_log, expected);
    EXPECT_EQ(instance->m_xPrevious, 10.0f);
    // One step adds the speed once, 10 + 2 = 12, while the previous position stays 10.
    EXPECT_EQ(instance->m_x, 12.0f);
    EXPECT_EQ(instance->m_imageIndex, 0.5f);
}

void CollisionLogs(ZqObjectBase* self, ZqObjectBase*)
{
    Log(self, "collision");
}

TEST_F(FrameStep, CollisionsSeeThePositionsAfterTheStepsMotion)
{
    // 10 x 10 masks: the mover at 0 reaches the block at 30 only by moving.
    TestMaskSprites sprites;
    sprites.Add(1, 0, 0, 9, 9);
    const int32_t mover = AddObject();
    const int32_t block = AddObject();
    AddEvent(mover, EVENT_COLLISION, block, CollisionLogs);
    AddEvent(mover, EVENT_STEP, EVENT_STEP_NORMAL, StepLogs);
    AddEvent(mover, EVENT_STEP, EVENT_STEP_END, EndStepLogs);
    PrepareEvents();
    CreateColPairs();
    CollisionTree_Reset();
    const auto place = [this](int32_t object, float x) {
        CInstance* instance = AddInstance(object);
        // Position and sprite are set before the instance goes into the tree.
        PlaceWithSprite(*instance, 1, x, 0);
        CollisionTree_AddInstance(instance);
        return instance;
    };
    CInstance* moving = place(mover, 0);
    place(block, 30);
    // The mover covers 0 to 9 and the block 30 to 39. After moving by 25 the mover covers 25 to 34
    // and overlaps the block from 30 to 34, so a collision test made before the motion would find
    // nothing.
    moving->m_hspeed = 25.0f;
    Run_Step();
    const std::vector<std::string> expected = {"step 100000", "collision 100000", "end 100000"};
    EXPECT_EQ(s_log, expected);
    CollisionPairs_Clear();
}

TEST_F(FrameStep, PauseWhenInactiveRunsNoEventsWhileTheWindowIsInTheBackground)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepLogs);
    PrepareEvents();
    AddInstance(object);
    g_Options.pauseWhenInactive = 1;
    g_MainWindow.focus = 0;
    const int32_t drawn = g_DrawFrameCount;
    Run_Step();
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(g_DrawFrameCount, drawn);
    // Same world with only the focus changed: the one event and one frame that follow show that
    // the pause alone held them back.
    g_MainWindow.focus = 1;
    Run_Step();
    g_Options.pauseWhenInactive = 0;
    EXPECT_EQ(s_log.size(), 1u);
    EXPECT_EQ(g_DrawFrameCount, drawn + 1);
}

TEST_F(FrameStep, TheRoomIsDrawnOnlyWhileDrawEventsAreEnabled)
{
    const struct
    {
        bool drawEvents;
        int32_t draws;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        g_DrawSwitches.drawEvents = c.drawEvents;
        m_roomDraws = 0;
        const int32_t steps = g_DrawFrameCount;
        Run_Step();
        EXPECT_EQ(m_roomDraws, c.draws) << c.drawEvents;
        EXPECT_EQ(g_DrawFrameCount, steps + 1) << "the scroll stage runs either way";
    }
    g_DrawSwitches.drawEvents = true;
}

TEST_F(FrameStep, StepOverrideReplacesTheWholeStep)
{
    // Static, so the lambda can store into it without a capture.
    static RunStepContext* s_context = nullptr;
    const int32_t object = AddObject();
    AddEvent(object, EVENT_STEP, EVENT_STEP_NORMAL, StepLogs);
    PrepareEvents();
    AddInstance(object);
    Run_SetStepOverride([](RunStepContext* context) { s_context = context; });
    Run_Step();
    // Taken off right after one step, because the last Run_Step must run the normal stages again.
    Run_SetStepOverride(nullptr);
    EXPECT_EQ(s_context, Run_GetStepContext());
    EXPECT_TRUE(s_log.empty());
    Run_Step();
    EXPECT_EQ(s_log.size(), 1u);
}
} // namespace
