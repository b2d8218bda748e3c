/*
 * Connects the step pieces to rollback, the pending particle depths to the room's pending changes,
 * and gesture clearing to an input clear. Entries are matched by position, so reordering a hook
 * struct means reordering its list here.
 */
#include "runner/layerhooks/LayerHooks_FrameLoop.h"

#include "animation/particles/ParticleLayers.h"
#include "net/rollback/RollbackFrame.h"
#include "platform/input/InputClearListeners.h"
#include "runner/run/Run_RoomChange.h"
#include "runner/run/Run_Step.h"
#include "world/input/Gesture_Process.h"
#include "world/rooms/Room_PendingChanges.h"

void LayerHooks_FrameLoop()
{
    HookTable<RollbackFrame>::Install({Run_StepBegin, Run_StepIO, Run_UpdateCallback, Run_StepDraw, Run_StepCollect,
                                       Run_GetStepContext, Run_SetStepOverride, Run_ProcessRoomChange});
    HookTable<PendingChangesHooks>::Install({ParticleSystem_ApplyPendingDepths});
    HookTable<InputClearListeners>::Install({{Gesture_Clear}});
}
