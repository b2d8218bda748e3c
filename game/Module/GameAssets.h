// The game's objects, rooms, sounds and sprites by index, as its code names
// them: the object table with each object's parent and persistence, the
// room order, the sounds and the sprites, from their lists
// GameAssets_Objects.def, GameAssets_Rooms.def, GameAssets_Sounds.def and
// GameAssets_Sprites.def.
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

// Sound indices.
enum GameSoundIndex : int32_t
{
#define SOUND(name, index) SND_##name = index,
#include "game/Module/GameAssets_Sounds.def"
};

// Sprite indices.
enum GameSpriteIndex : int32_t
{
#define SPRITE(name, index) SPR_##name = index,
#include "game/Module/GameAssets_Sprites.def"
};

constexpr int32_t GAME_OBJECT_COUNT = GAME_OBJECT_END;
constexpr int32_t GAME_ROOM_COUNT = GAME_ROOM_END;

extern const GameObjectInfo g_GameObjects[GAME_OBJECT_COUNT];
extern const char* const g_GameRooms[GAME_ROOM_COUNT];
