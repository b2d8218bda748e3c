/*
 * Runs one game step, either through a registered override or through the chain of begin, input,
 * update, draw and collect. Run_StepBegin measures the delta that TimeSourceStage later consumes,
 * and the first pass over the instances sets the flags that the timeline and physics stages read,
 * so these parts depend on their order. g_NewRoom is the stop signal: once it holds a request, the
 * update pass ends and the draw and collect parts do nothing. The room change itself is left to
 * Run_ProcessRoomChange after the step.
 */
#include "runner/run/Run_Step.h"

#include "animation/particles/ParticleUpdate.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SequenceEvents.h"
#include "animation/sequences/SequenceManager.h"
#include "audio/Audio_Tick.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/textures/TextureLoadManager.h"
#include "net/network/Network_Poll.h"
#include "platform/input/IO_Update.h"
#include "world/input/Input_Dispatch.h"
#include "platform/system/PauseEvent.h"
#include "platform/video/Video_Main.h"
#include "runtime/debug/Profiler.h"
#include "base/options/Options.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "runner/run/Run_Animation.h"
#include "runner/run/Run_Dispatch.h"
#include "world/objects/Run_Event.h"
#include "runner/run/Run_DispatchHttp.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/rooms/Run_Room.h"
#include "runner/run/Run_RoomChange.h"
#include "runner/run/Run_TimeSources.h"
#include "base/time/Timing.h"
#include "base/window/MainWindowState.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CInstance.h"
#include "graphics/debug/DebugTiming.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/CollisionDispatch.h"
#include "world/objects/Event.h"
#include "world/physics/CPhysicsWorld.h"
#include "world/rooms/GameSave.h"
#include "world/paths/Path_Follow.h"
#include "world/rooms/Room_PendingChanges.h"
#include "world/rooms/Room_Table.h"

int64_t g_StepDelta = 0;
int64_t g_LastStepTime = 0;

namespace
{
// Null means the built-in step; otherwise Run_Step calls this and does nothing else.
RunStepOverride s_stepOverride = nullptr;
RunStepContext s_stepContext;
// Whether some instance ran a timeline when this step's pass began.
bool s_anyTimeline = false;
// Whether some instance followed a path when this step's pass began.
bool s_anyPath = false;

void RememberPositionsAndAnimate()
{
    const RunRoomAccess& room = Run_Room();
    s_anyTimeline = false;
    s_anyPath = false;
    for (CInstance* instance = room.activeHead(); instance != nullptr;)
    {
        // Taken first: Animation End may remove the instance.
        CInstance* next = room.activeNext(instance);
        // Both flags only ever turn from false to true within the loop, so one matching instance
        // is enough. They are read before the animation advances, so events raised by it do not
        // count for the instance at hand.
        s_anyTimeline = s_anyTimeline || (instance->m_instanceFlags & INSTANCE_TIMELINE_RUNNING) != 0;
        const CPathAndTimeline* path = instance->m_pPathAndTimeline;
        s_anyPath = s_anyPath || (path != nullptr && path->pathIndex >= 0);
        // Saved before any stage of the pass can move the instance, so the previous position is
        // the one the step began with.
        instance->m_xPrevious = instance->m_x;
        instance->m_yPrevious = instance->m_y;
        if (instance->m_pPathAndTimeline != nullptr)
            instance->m_pPathAndTimeline->pathPositionPrevious = instance->m_pPathAndTimeline->pathPosition;
        Instance_AdvanceAnimation(instance);
        instance = next;
    }
}

// A stage run inside its profiler scope.
template <ProfilerMarker Marker, void (*Stage)()>
void Profiled()
{
    ProfilerScope scope(PROFILER_GROUP_RUNNER, Marker);
    Stage();
}

void DispatchStep(int32_t subtype)
{
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_HANDLE_STEP);
    Event_DispatchStep(subtype);
}

// Layers move first, then sequences get Begin Step, then instances; the Step and End Step stages
// also serve sequences before instances.
void BeginStepStage()
{
    Run_Room().stepLayers();
    SequenceManager::PerformEvent(Run_CurrentRoom, EVENT_STEP, EVENT_STEP_BEGIN);
    DispatchStep(EVENT_STEP_BEGIN);
}

void TimelineStage()
{
    // The flag dates from the start of the pass. If no timeline ran then, one started in Begin
    // Step waits for the next step.
    if (s_anyTimeline)
        Event_DispatchTimelines();
}

void TimeSourceStage()
{
    TimeSources_Tick(g_StepDelta);
}

void StepStage()
{
    EffectsManager::StepLayers();
    // Sequences are brought up to date before their own Step event is raised.
    SequenceManager::UpdateRoom(Run_CurrentRoom);
    SequenceManager::PerformEvent(Run_CurrentRoom, EVENT_STEP, EVENT_STEP_NORMAL);
    DispatchStep(EVENT_STEP_NORMAL);
    // Sent after the instances' Step events, then cleared so that the next step does not send the
    // same messages again.
    Sprite_DispatchSequenceMessages();
    Sprite_ClearSequenceMessages();
}

// The physics world's step moves the bodies of a room that has a world.
void PhysicsStage(CPhysicsWorld* world)
{
    // The world is stepped at the same rate source as the frame's pacing: the game clock's when
    // that paces, otherwise the room speed.
    const int32_t fps =
        Run_GameClockPaces() ? static_cast<int32_t>(FrameClock_GetFPS(&g_GameClock)) : Run_Room().speed();
    world->Update(fps, s_anyPath);
}

// Friction, gravity and movement, or the physics world's step.
void MotionStage()
{
    // A physics world replaces this whole stage: paths, friction, gravity and speeds below are not
    // applied by this loop in such a room.
    if (CPhysicsWorld* world = Physics_CurrentWorld())
    {
        PhysicsStage(world);
        return;
    }
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_HANDLE_INSTANCE_MOVEMENT);
    // The pass that End of Path events are raised in: instances made during
    // it get none.
    const uint64_t pass = g_EventPassCounter++;
    const RunRoomAccess& room = Run_Room();
    for (CInstance* instance = room.activeHead(); instance != nullptr; instance = room.activeNext(instance))
    {
        // Most instances have neither friction nor gravity, and follow no
        // path: the calls, which would do nothing, are skipped.
        if (instance->m_friction != 0.0f || instance->m_gravity != 0.0f)
            Instance_ApplyFrictionAndGravity(instance);
        // The path is followed before the pass is compared, so a new instance still moves but gets
        // no event. With the counter at 41, pass is 41 and the counter becomes 42; an instance
        // stamped 42 fails the test.
        if (instance->m_pPathAndTimeline != nullptr && Instance_FollowPath(instance) &&
            instance->m_creationPass <= pass)
            PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_END_OF_PATH);
        // Done last, so it uses the speeds as friction, gravity, the path and its event left them.
        Instance_SetPosition(instance, instance->m_x + instance->m_hspeed, instance->m_y + instance->m_vspeed);
    }
}

// The physics world raises the Collision events of its room itself.
void CollisionStage()
{
    if (Physics_CurrentWorld() != nullptr)
        return;
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_HANDLE_COLLISION);
    Event_DispatchCollisions();
}

void EndStepStage()
{
    SequenceManager::PerformEvent(Run_CurrentRoom, EVENT_STEP, EVENT_STEP_END);
    DispatchStep(EVENT_STEP_END);
}

// The update pass in its fixed order.
constexpr void (*kUpdateStages[])() = {
    BeginStepStage,
    Network_Poll,
    TimelineStage,
    TimeSourceStage,
    Profiled<PROFILER_MARKER_HANDLE_ALARM, Event_DispatchAlarms>,
    Event_DispatchKeyboard,
    Event_DispatchJoystick,
    Profiled<PROFILER_MARKER_HANDLE_MOUSE, Event_DispatchMouse>,
    StepStage,
    MotionStage,
    Profiled<PROFILER_MARKER_HANDLE_OTHER, Event_DispatchBoundary>,
    Event_DispatchHttp,
    CollisionStage,
    EndStepStage,
    ParticleSystem_UpdateAll,
};

bool PausedWhileInactive()
{
    return g_Options.pauseWhenInactive && !g_MainWindow.focus;
}
} // namespace

void Run_StepBegin()
{
    const int64_t now = Timing_GetTime();
    // With the last step at 5000000 and now at 5016667, the delta is 16667 microseconds.
    g_StepDelta = now - g_LastStepTime;
    g_LastStepTime = now;
    // Drawing outside the step (a splash, a dialog) may have left the device
    // with states the cache does not know.
    RenderStateManager::FlushAll();
    if (g_pTextureLoadManager != nullptr)
        g_pTextureLoadManager->Update();
}

void Run_StepIO()
{
    // A load queued by the last step replaces the game before anything of
    // this step runs.
    Game_PerformPendingLoad();
    DebugTimingScope span(kSpanColourIO, "IO&Tallow");
    IO_Update();
    PauseEvent_Update();
}

void Run_Update()
{
    DebugTimingScope span(kSpanColourUpdate, "Update");
    // Must come before the stages, because it sets the timeline and path flags and saves the
    // previous positions.
    RememberPositionsAndAnimate();
    for (void (*stage)() : kUpdateStages)
    {
        stage();
        // Applied after each stage rather than once at the end, so the next stage works on the
        // instances as the last one left them.
        Run_ProcessPendingChanges();
        Audio_PollOggOnMainThread();
        // The remaining stages are dropped at once. A room asked for in a Step event means no
        // motion, collision, End Step or particle update in this step.
        if (g_NewRoom != ROOM_CHANGE_NONE)
            return;
    }
}

// Gives the update pass the signature of a step override, so it can be used where one is expected.
void Run_UpdateCallback(RunStepContext* /*context*/)
{
    Run_Update();
}

void Run_StepDraw()
{
    if (g_NewRoom != ROOM_CHANGE_NONE)
        return;
    const RunRoomAccess& room = Run_Room();
    // Instances removed during the update leave the lists before drawing starts, so they are not
    // drawn.
    room.removeDeadInstances();
    if (g_DrawSwitches.drawEvents) {
        {
            ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_DRAW_ROOM);
            DebugTimingScope span(kSpanColourDraw, "Draw");
            room.draw();
        }
        // Draw events may queue changes too; these take effect before the backgrounds scroll.
        Run_ProcessPendingChanges();
    }
    {
        DebugTimingScope span(kSpanColourScroll, "Scroll");
        room.scrollBackgrounds();
        Video_Update();
    }
    Run_ProcessPendingChanges();
    // Also counts steps with drawing switched off, but not steps that a room change cut short.
    ++g_DrawFrameCount;
}

void Run_StepCollect()
{
    if (g_NewRoom == ROOM_CHANGE_NONE) {
        DebugTimingScope span(kSpanColourCollector, "Garbage Collector");
        GC_Collect(-1);
    }
}

// Run_Step does not call this; in the ordinary frame the room change comes after the graphics
// frame has ended.
bool Run_StepRoomChange()
{
    return Run_ProcessRoomChange();
}

void Run_Step()
{
    if (s_stepOverride != nullptr)
    {
        s_stepOverride(&s_stepContext);
        return;
    }
    Run_StepBegin();
    Run_StepIO();
    // Tested after the step's timing and input have run. The delta is therefore still measured on
    // each paused step, and the first step after focus returns does not see the whole pause as one
    // long delta.
    if (PausedWhileInactive())
        return;
    Run_Update();
    Run_StepDraw();
    Run_StepCollect();
}

void Run_SetStepOverride(RunStepOverride override)
{
    s_stepOverride = override;
}

// The address is that of one static context, the same that the override receives.
RunStepContext* Run_GetStepContext()
{
    return &s_stepContext;
}
