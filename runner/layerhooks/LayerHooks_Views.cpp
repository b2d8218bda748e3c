/*
 * Fills six tables that let graphics, platform and runtime code ask about the room, the window,
 * followed instances and bounding boxes, and run layer effects and instance events. The tables
 * hold functions, not room or window data, so a change of room or window size needs no new
 * install.
 */
#include "runner/layerhooks/LayerHooks_Views.h"

#include "graphics/backend/EffectLayers.h"
#include "graphics/backend/WindowQueries.h"
#include "graphics/camera/CameraTarget.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Window_ViewPorts.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/objects/InstanceBounds.h"
#include "runtime/objects/RoomQueries.h"
#include "world/camera/Camera_Follow.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/Layer_Effects.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_InstanceWalk.h"

void LayerHooks_Views()
{
    // Room_HasCurrent also goes into the InstanceWalk table, so both tables agree on whether there
    // is a current room.
    HookTable<RoomQueries>::Install({Room_HasCurrent, Room_GetWidth, Room_GetHeight, Room_GetSpeed,
                                     Room_GetCurrentView, Room_ViewOnSurface, Room_ViewCamera});
    HookTable<WindowQueries>::Install({Window_GetWidth, Window_GetHeight, Window_RoomToScreenInView});
    HookTable<CameraTarget>::Install({Camera_FollowedInstance});
    HookTable<InstanceBounds>::Install({Compute_BoundingBox});
    HookTable<EffectLayers>::Install(
        {Layer_SetUpRoomEffects, Layer_ClearRoomEffects, Layer_StepRoomEffects, Layer_CallRoomEffects});
    HookTable<EventPerformer>::Install({PerformInstanceEvent});
}
