#include "world/Room/Room_LoadChunks.h"

#include "world/Camera/CCameraManager.h"
#include "world/Camera/Camera_View2D.h"

// The rooms, room order and counters live in Room_Table.cpp, the backgrounds
// in world/Background/Background_Table.cpp. Language, tags and room
// rendering are not read yet: their readers accept the chunk and keep nothing.

bool Language_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

bool Tags_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void CameraManager_Reset()
{
    CameraManager().DestroyAll();
    Camera_CreateDefault();
}

void RoomRender_Reset()
{
}
