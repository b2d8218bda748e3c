// Readers of the rooms ("ROOM") and backgrounds ("BGND") chunks, the
// header's room order and id counters, and the room-side resets before a
// load. The language ("LANG") and tags ("TAGS") readers are in world/tags/.
// Chunk readers get the chunk inside the loaded image with checked reads.
// Names, texture page entries, tileset frames and template tile data stay in
// the image; rooms keep their small instance and tile records by value.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

bool Room_LoadChunk(const ChunkReader& chunk);
void Room_FreeAll();
bool Room_SetOrder(const uint8_t* order, uint32_t count);
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
bool Background_LoadChunk(const ChunkReader& chunk);
void Background_FreeAll();
void CameraManager_Reset();
void RoomRender_Reset();
