/*
 * Room_UpdateViews goes over the view slots twice: the first pass moves the visible views, the
 * second registers their ports and gathers the box around them. That order lets a position written
 * by FollowView go out in the same call. The box then gives the port scale factors in
 * g_AppSurface. Room_SetWindowSize works on its own and measures either the visible ports or the
 * room.
 */
#include "world/rooms/Room_Views.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Window_ViewPorts.h"
#include "runtime/objects/CInstance.h"
#include "world/camera/Camera_Follow.h"
#include "world/objects/BoundingBox.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cmath>

int32_t g_ViewCurrent = 0;

namespace
{
// Both sides start from this when views are enabled, so a room with no visible view asks for 8 by
// 8 and not for 0.
constexpr int32_t kSmallestWindow = 8;

// Following of a view without a camera: borders, room clamp, speed limit.
void FollowView(RoomView& view, const CRoom& room)
{
    CInstance* instance = view.object >= 0 ? Camera_FollowedInstance(view.object) : nullptr;
    if (instance == nullptr)
        return;
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY)
        Compute_BoundingBox(instance, true);
    // Following works on whole coordinates: 10.7 becomes 10, and -0.5 becomes -1.
    const float px = std::floor(instance->m_x);
    const float py = std::floor(instance->m_y);
    float x = Camera_FollowAxis(px, view.xview, view.wview, static_cast<float>(view.hborder));
    float y = Camera_FollowAxis(py, view.yview, view.hview, static_cast<float>(view.vborder));
    x = Camera_ClampToRoom(x, view.wview, static_cast<float>(room.m_width), true);
    y = Camera_ClampToRoom(y, view.hview, static_cast<float>(room.m_height), true);
    // The limit comes last and starts from the old position, so the view heads at its own speed
    // for a target already clamped to the room.
    view.xview = Camera_LimitSpeed(view.xview, x, static_cast<float>(view.hspeed));
    view.yview = Camera_LimitSpeed(view.yview, y, static_cast<float>(view.vspeed));
}

void UpdateView(int32_t index, RoomView& view, const CRoom& room)
{
    if (!g_fFormat2) {
        FollowView(view, room);
        return;
    }
    // Set around the camera's update, so that whatever reads the current view during it gets this
    // slot.
    g_ViewCurrent = index;
    if (view.cameraId != -1)
        if (CCamera* camera = CameraManager().GetCamera(view.cameraId))
            camera->Update();
    g_ViewCurrent = 0;
}
} // namespace

void Room_UpdateViews()
{
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    // With views off every slot is cleared, or ports registered earlier would stay in the window's
    // mapping.
    if (room->m_viewsEnabled == 0) {
        for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i)
            ViewPort_Unregister(i);
        return;
    }
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i)
        if (room->m_pViews[i]->visible)
            UpdateView(i, *room->m_pViews[i], *room);

    // The box starts inside out, so the first visible port replaces all four sides. With none
    // visible, maxX stays below minX and the size test fails.
    float minX = 999999.0f;
    float minY = 999999.0f;
    float maxX = -999999.0f;
    float maxY = -999999.0f;
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        // Done before the visibility test, so a view that has been hidden loses the port it had.
        ViewPort_Unregister(i);
        const RoomView& v = *room->m_pViews[i];
        if (!v.visible)
            continue;
        const auto portX = static_cast<float>(v.xport);
        const auto portY = static_cast<float>(v.yport);
        const auto portW = static_cast<float>(v.wport);
        const auto portH = static_cast<float>(v.hport);
        ViewPort_Register(i, portX, portY, portW, portH, v.xview, v.yview, v.wview, v.hview, v.angle, v.surfaceId,
                          v.cameraId);
        minX = std::min(minX, portX);
        maxX = std::max(maxX, portX + portW);
        minY = std::min(minY, portY);
        maxY = std::max(maxY, portY + portH);
    }
    // Without a visible port of some size the factors stay as they were.
    if (maxX > minX && maxY > minY) {
        // Two ports 640 wide side by side span 1280; on a surface 640 wide the factor is 0.5.
        g_AppSurface.portScaleX = static_cast<float>(g_AppSurface.width) / (maxX - minX);
        g_AppSurface.portScaleY = static_cast<float>(g_AppSurface.height) / (maxY - minY);
    }
}

void Room_SetWindowSize()
{
    const CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    int32_t w = room->m_width;
    int32_t h = room->m_height;
    if (room->m_viewsEnabled) {
        w = h = kSmallestWindow;
        for (const RoomView* v : room->m_pViews)
            if (v->visible) {
                // The far edge counts, not the width alone: a port at 100 that is 200 wide needs a
                // window of 300.
                w = std::max(w, v->xport + v->wport);
                h = std::max(h, v->yport + v->hport);
            }
    }
    int displayWidth = 0;
    int displayHeight = 0;
    // If the display size can't be had, the wanted size is used without a clamp.
    if (HostDisplay_GetSize(&displayWidth, &displayHeight)) {
        w = std::min(w, displayWidth);
        h = std::min(h, displayHeight);
    }
    if (w != Window_GetWindowedWidth() || h != Window_GetWindowedHeight())
        Window_SetSize(w, h);
}
