#include "world/rooms/Room_LoadChunks.h"

#include "graphics/camera/CCameraManager.h"
#include "graphics/camera/Camera_View2D.h"

// The rooms, room order and counters live in Room_Table.cpp, the backgrounds
// in world/backgrounds/Background_Table.cpp, languages and tags in
// world/tags/. Room rendering keeps nothing to reset.

void CameraManager_Reset()
{
    CameraManager().DestroyAll();
    Camera_CreateDefault();
}

void RoomRender_Reset()
{
}
