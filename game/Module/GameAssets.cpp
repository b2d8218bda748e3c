/*
 * Expands the object and room lists into tables whose positions match the enumerations built from
 * the same lists.
 */
#include "game/Module/GameAssets.h"

const GameObjectInfo g_GameObjects[GAME_OBJECT_COUNT] = {
#define OBJECT(name, parent, persistent) {#name, OBJ_##parent, persistent},
#include "game/Module/GameAssets_Objects.def"
};

const char* const g_GameRooms[GAME_ROOM_COUNT] = {
#define ROOM(name) #name,
#include "game/Module/GameAssets_Rooms.def"
};
