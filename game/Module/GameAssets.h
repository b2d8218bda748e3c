// The game's objects and rooms by index, as its code names them: the object
// table with each object's parent and persistence, and the room order, from
// their lists GameAssets_Objects.def and GameAssets_Rooms.def.
#pragma once

#include <cstdint>

struct GameObjectInfo
{
    const char* name;
    int32_t parent; // -1: none
    bool persistent;
};

// Object indices.
enum GameObjectIndex : int32_t
{
#define OBJECT(name, parent, persistent) OBJ_##name,
#include "game/Module/GameAssets_Objects.def"
    GAME_OBJECT_END,
    OBJ_none = -1 // no parent
};

// Room indices.
enum GameRoomIndex : int32_t
{
#define ROOM(name) ROOM_##name,
#include "game/Module/GameAssets_Rooms.def"
    GAME_ROOM_END
};

constexpr int32_t GAME_OBJECT_COUNT = GAME_OBJECT_END;
constexpr int32_t GAME_ROOM_COUNT = GAME_ROOM_END;

extern const GameObjectInfo g_GameObjects[GAME_OBJECT_COUNT];
extern const char* const g_GameRooms[GAME_ROOM_COUNT];
