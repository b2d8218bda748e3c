#include "world/Room/Room_LoadChunks.h"

// The rooms, room order and counters live in Room_Table.cpp, the backgrounds
// in world/Background/Background_Table.cpp. Language, tags, cameras and room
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
}

void RoomRender_Reset()
{
}
