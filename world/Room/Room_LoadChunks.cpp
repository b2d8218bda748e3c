#include "world/Room/Room_LoadChunks.h"

bool Room_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Room_FreeAll()
{
}

bool Room_SetOrder(const uint8_t* /*order*/, uint32_t /*count*/)
{
    return true;
}

void Room_SetLastInstanceId(int32_t /*id*/)
{
}

void Room_SetLastTileId(int32_t /*id*/)
{
}

bool Background_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Background_FreeAll()
{
}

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
