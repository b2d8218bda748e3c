#include "runner/layerhooks/LayerHooks_FrameLoop.h"

#include "animation/particles/ParticleLayers.h"
#include "graphics/sprites/SpriteTable.h"
#include "net/rollback/RollbackFrame.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackSession.h"
#include "net/rollback/Builtins_Rollback.h"
#include "platform/input/IO_Main.h"
#include "platform/input/InputClearListeners.h"
#include "platform/system/Platform_Startup.h"
#include "runner/run/Run_RoomChange.h"
#include "runner/run/Run_Step.h"
#include "runtime/registry/Code_Function.h"
#include "tests/runner/RecordedCalls.h"
#include "tests/support/RegisteredBuiltin.h"
#include "world/input/Gesture_Process.h"
#include "world/rooms/Room_PendingChanges.h"

#include <gtest/gtest.h>

namespace {

// A frame loop that only records which pieces ran, in order.
RollbackFrame RecordingFrame()
{
    return {[] { RecordCall("begin"); },
            [] { RecordCall("io"); },
            [](RunStepContext*) { RecordCall("update"); },
            [] { RecordCall("draw"); },
            [] { RecordCall("collect"); },
            []() -> RunStepContext* {
                RecordCall("context");
                return nullptr;
            },
            [](void (*override)(RunStepContext*)) { RecordCall(override != nullptr ? "override" : "no override"); },
            [] {
                RecordCall("room change");
                return false;
            }};
}

class LayerHooksFrameLoopTest : public ::testing::Test
{
protected:
    void SetUp() override { g_RecordedCalls.clear(); }
    // The real tables back for the other tests.
    void TearDown() override { LayerHooks_FrameLoop(); }
};

TEST_F(LayerHooksFrameLoopTest, TheInstallFillsEveryEntryWithTheFrameLoop)
{
    HookTable<InputClearListeners>::Install({});
    HookTable<PendingChangesHooks>::Install(PendingChangesHooks{});
    HookTable<RollbackFrame>::Install(RollbackFrame{});
    LayerHooks_FrameLoop();

    const RollbackFrame& frame = HookTable<RollbackFrame>::Current();
    EXPECT_EQ(frame.stepBegin, &Run_StepBegin);
    EXPECT_EQ(frame.stepIO, &Run_StepIO);
    EXPECT_EQ(frame.update, &Run_UpdateCallback);
    EXPECT_EQ(frame.stepDraw, &Run_StepDraw);
    EXPECT_EQ(frame.stepCollect, &Run_StepCollect);
    EXPECT_EQ(frame.stepContext, &Run_GetStepContext);
    EXPECT_EQ(frame.setStepOverride, &Run_SetStepOverride);
    EXPECT_EQ(frame.processRoomChange, &Run_ProcessRoomChange);
    EXPECT_EQ(HookTable<PendingChangesHooks>::Current().afterChanges, &ParticleSystem_ApplyPendingDepths);
    const InputClearListeners& clear = HookTable<InputClearListeners>::Current();
    EXPECT_EQ(clear.listeners[0], &Gesture_Clear);
    for (int i = 1; i < kInputClearListenerCount; ++i)
        EXPECT_EQ(clear.listeners[i], nullptr) << i;
}

// A one-player session, created as game code creates it.
void CreateOnePlayerSession()
{
    RValue players, synctest;
    RValue_FromReal(&players, 1);
    RValue_FromBool(&synctest, false);
    CallRegistered("rollback_create_game", nullptr, nullptr, {players, synctest});
}

class LayerHooksFrameLoopSessionTest : public LayerHooksFrameLoopTest
{
protected:
    void SetUp() override
    {
        LayerHooksFrameLoopTest::SetUp();
        Function_Clear();
        Rollback_RegisterBuiltins();
        // The game waits for its start, so no player objects are made.
        Rollback_Settings().manualStart = true;
    }
    void TearDown() override
    {
        Rollback_Reset();
        RollbackInput_Clear();
        Rollback_Settings() = RollbackSettings{};
        Run_SetStepOverride(nullptr);
        Function_Clear();
        // The session gave each player an avatar sprite, which the game's end
        // frees with every other sprite.
        Sprite_FreeAll();
        LayerHooksFrameLoopTest::TearDown();
    }
};

// A session takes over the step through the table and, while its game waits
// to start, goes through the pieces in the runner's order; leaving it gives
// the step back.
TEST_F(LayerHooksFrameLoopSessionTest, ASessionRunsTheStepPiecesThroughTheTable)
{
    HookTable<RollbackFrame>::Install(RecordingFrame());
    CreateOnePlayerSession();
    EXPECT_EQ(g_RecordedCalls, "override");
    ASSERT_NE(Rollback_Session().backend, nullptr);
    ASSERT_FALSE(Rollback_Session().running);

    g_RecordedCalls.clear();
    Rollback_StepOverride(nullptr);
    EXPECT_EQ(g_RecordedCalls, "begin io update draw collect");

    g_RecordedCalls.clear();
    Rollback_Reset();
    EXPECT_EQ(g_RecordedCalls, "no override");
}

// Without the frame loop a session leaves the runner's step alone: there is
// no step context, no room change ends the game, and the session's own step
// runs through pieces that change nothing.
TEST_F(LayerHooksFrameLoopSessionTest, WithTheFallbackFrameASessionLeavesTheRunnersStepAlone)
{
    HookTable<RollbackFrame>::Install(RollbackFrame{});
    EXPECT_EQ(HookTable<RollbackFrame>::Current().stepContext(), nullptr);
    EXPECT_FALSE(HookTable<RollbackFrame>::Current().processRoomChange());
    Run_SetStepOverride([](RunStepContext*) { RecordCall("runner's step"); });
    CreateOnePlayerSession();
    ASSERT_NE(Rollback_Session().backend, nullptr);
    Rollback_StepOverride(nullptr);
    EXPECT_EQ(g_RecordedCalls, "");
    Run_Step();
    EXPECT_EQ(g_RecordedCalls, "runner's step");
}

// The world's changes are applied first, then what the layers above keep.
TEST_F(LayerHooksFrameLoopTest, PendingChangesEndWithTheInstalledCall)
{
    HookTable<PendingChangesHooks>::Install({[] { RecordCall("after"); }});
    Run_ProcessPendingChanges();
    Run_ProcessPendingChanges();
    EXPECT_EQ(g_RecordedCalls, "after after");
    g_RecordedCalls.clear();
    HookTable<PendingChangesHooks>::Install(PendingChangesHooks{});
    Run_ProcessPendingChanges();
    EXPECT_EQ(g_RecordedCalls, "");
}

// Shutting the input down and freeing the gestures call every listener in
// order, up to the first empty one; with none installed they call nothing.
TEST_F(LayerHooksFrameLoopTest, DroppingTheInputCallsTheListenersInOrder)
{
    const struct
    {
        const char* name;
        InputClearListeners listeners;
        const char* calls;
    } cases[] = {
        {"none", {}, ""},
        {"two", {{[] { RecordCall("a"); }, [] { RecordCall("b"); }}}, "a b"},
        {"a gap ends the list", {{[] { RecordCall("a"); }, nullptr, [] { RecordCall("b"); }}}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HookTable<InputClearListeners>::Install(c.listeners);
        for (void (*drop)() : {IO_Shutdown, Gestures_FreeAll}) {
            g_RecordedCalls.clear();
            drop();
            EXPECT_EQ(g_RecordedCalls, c.calls);
        }
    }
}

} // namespace
