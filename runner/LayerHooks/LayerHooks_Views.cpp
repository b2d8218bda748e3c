/*
 * Fills the hook tables that answer questions about the room, its views, the window, cameras,
 * instance bounds, layer effects and events. Only function addresses are stored, so each answer is
 * worked out when it is asked for.
 */
#include "runner/LayerHooks/LayerHooks_Views.h"

#include "graphics/backend/EffectLayers.h"
#include "graphics/backend/WindowQueries.h"
#include "graphics/camera/CameraTarget.h"
#include "platform/input/Graphics_Window.h"
#include "platform/input/Window_ViewPorts.h"
#include "runtime/Code/CurrentEvent.h"
#include "runtime/Object/InstanceBounds.h"
#include "runtime/Object/RoomQueries.h"
#include "world/Camera/Camera_Follow.h"
#include "world/Object/BoundingBox.h"
#include "world/Object/Run_Event.h"
#include "world/Room/Layer_Effects.h"
#include "world/Room/Room_Current.h"
#include "world/Room/Room_InstanceWalk.h"

void LayerHooks_Views()
{
    // Window_ScreenToRoom and Window_ViewAtPoint read the room through this table.
    HookTable<RoomQueries>::Install({Room_HasCurrent, Room_GetWidth, Room_GetHeight, Room_GetSpeed,
                                     Room_GetCurrentView, Room_ViewOnSurface, Room_ViewCamera});
    // The last entry reads the view records at the time of the call, so they may be registered
    // after this point.
    HookTable<WindowQueries>::Install({Window_GetWidth, Window_GetHeight, Window_RoomToScreenInView});
    HookTable<CameraTarget>::Install({Camera_FollowedInstance});
    HookTable<InstanceBounds>::Install({Compute_BoundingBox});
    HookTable<EffectLayers>::Install(
        {Layer_SetUpRoomEffects, Layer_ClearRoomEffects, Layer_StepRoomEffects, Layer_CallRoomEffects});
    HookTable<EventPerformer>::Install({PerformInstanceEvent});
}
