/*
 * Keeps the room definitions in a vector indexed by room id, beside the play order and the last
 * used instance and tile ids. Loading fills the slots from the chunk, and rooms added or
 * duplicated at run time go on the end, so an id stays valid until the tables are cleared. Lookups
 * go through a range check and treat an empty slot as no room. The order is a separate list of
 * ids: a room added at run time is not in it and has no next or previous room.
 */
#include "world/rooms/Room_Table.h"

#include "graphics/backend/AppSurface_State.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "world/rooms/CRoom.h"
#include "graphics/drawing/Display_Gui.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/GameSave.h"
#include "world/rooms/Room_Life.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

CRoom* Run_CurrentRoom = nullptr;

namespace {

// Room and name are held by pointer, so a CRoom pointer or name text handed out earlier stays
// valid when the vector grows.
struct RoomSlot
{
    std::unique_ptr<CRoom> room;
    std::unique_ptr<std::string> name;
};

std::vector<RoomSlot> s_rooms;
std::vector<int32_t> s_order;
int32_t s_lastInstanceId = 0;
int32_t s_lastTileId = 0;

bool InRange(int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < s_rooms.size();
}

} // namespace

// Reads a count and then one 32-bit offset per room; the offset of room 2 is at 4 + 2 * 4 = 12. On
// a damaged room it returns false at once, with the rooms before it already in their slots.
bool Room_LoadChunk(const ChunkReader& chunk)
{
    uint32_t count = 0;
    if (!chunk.U32(0, count, "room count") || !chunk.Table(4, count, 4, "room offsets"))
        return false;
    s_rooms.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        RoomSlot& slot = s_rooms[i];
        uint32_t offset = 0;
        chunk.U32(4 + i * 4, offset, "room offset");
        slot.room.reset();
        slot.name.reset();
        // A zero offset leaves the slot empty but still uses up its id, so the ids of later rooms
        // do not shift.
        if (offset == 0)
            continue;
        auto room = std::make_unique<CRoom>();
        if (!room->LoadFromChunk(chunk, offset))
            return false;
        slot.name = std::make_unique<std::string>(room->m_pName != nullptr ? room->m_pName : "");
        slot.room = std::move(room);
    }
    // Cameras made at run time never take the slots of the rooms' cameras.
    if (g_fFormat2)
        CameraManager().SetSearchStart(std::max(0, CameraManager().LastHit()));
    return true;
}

// Replaces the whole order; a null pointer gives an empty one, whatever the count.
bool Room_SetOrder(const uint8_t* order, uint32_t count)
{
    s_order.clear();
    for (uint32_t i = 0; i < count && order != nullptr; ++i)
        s_order.push_back(static_cast<int32_t>(GameData_ReadU32(order + i * 4)));
    return true;
}

void Room_SetLastInstanceId(int32_t id)
{
    s_lastInstanceId = id;
}

void Room_SetLastTileId(int32_t id)
{
    s_lastTileId = id;
}

int32_t Room_GetLastInstanceId()
{
    return s_lastInstanceId;
}

int32_t Room_GetLastTileId()
{
    return s_lastTileId;
}

int32_t Room_NextInstanceId()
{
    return ++s_lastInstanceId;
}

void Room_ResetTables()
{
    s_rooms.clear();
    s_order.clear();
    GUI_ResetSettings();
    g_AppSurface.portScaleX = g_AppSurface.portScaleY = 1.0f;
}

// Unlike Room_ResetTables, this also drops a pending load and the running rooms, before the
// definitions go.
void Room_FreeAll()
{
    Game_ClearPendingLoad();
    Room_FreeRunning();
    s_rooms.clear();
    s_rooms.shrink_to_fit();
    s_order.clear();
}

CRoom* Room_Data(int32_t id)
{
    return InRange(id) ? s_rooms[static_cast<size_t>(id)].room.get() : nullptr;
}

bool Room_Exists(int32_t id)
{
    return Room_Data(id) != nullptr;
}

int32_t Room_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < s_rooms.size(); ++i) {
        if (s_rooms[i].room != nullptr && s_rooms[i].name != nullptr && std::strcmp(s_rooms[i].name->c_str(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The text belongs to the slot and lasts as long as it does; a missing room gives a fixed text,
// never null.
const char* Room_Name(int32_t id)
{
    if (!InRange(id) || s_rooms[static_cast<size_t>(id)].room == nullptr)
        return "<undefined>";
    return s_rooms[static_cast<size_t>(id)].name->c_str();
}

int32_t Room_Count()
{
    return static_cast<int32_t>(s_rooms.size());
}

int32_t Room_CountDefined()
{
    int32_t count = 0;
    for (const RoomSlot& slot : s_rooms)
        count += slot.room != nullptr ? 1 : 0;
    return count;
}

int32_t Room_First()
{
    return s_order.empty() ? -1 : s_order.front();
}

int32_t Room_Last()
{
    return s_order.empty() ? -1 : s_order.back();
}

int32_t Room_OrderCount()
{
    return static_cast<int32_t>(s_order.size());
}

int32_t Room_OrderAt(int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < s_order.size() ? s_order[static_cast<size_t>(index)] : -1;
}

// Searches backwards from the last entry that has a successor. If an id is listed twice, its later
// place counts: in the order 3, 5, 3, 7 the room after 3 is 7.
int32_t Room_Next(int32_t id)
{
    const int32_t n = Room_OrderCount();
    if (n < 2)
        return -1;
    for (int32_t i = n - 2; i >= 0; --i) {
        if (s_order[static_cast<size_t>(i)] == id)
            return s_order[static_cast<size_t>(i) + 1];
    }
    return -1;
}

// Searches forwards from the second entry, so the earliest place with a predecessor counts: in the
// order 3, 5, 3, 7 the room before 3 is 5.
int32_t Room_Previous(int32_t id)
{
    const int32_t n = Room_OrderCount();
    if (n < 2)
        return -1;
    for (int32_t i = 1; i < n; ++i) {
        if (s_order[static_cast<size_t>(i)] == id)
            return s_order[static_cast<size_t>(i) - 1];
    }
    return -1;
}

int32_t Room_Add()
{
    // The size before the push is the new index: with 12 rooms the new one gets id 12 and the name
    // "__newroom12".
    const auto id = static_cast<int32_t>(s_rooms.size());
    char name[32];
    std::snprintf(name, sizeof(name), "__newroom%d", id);
    RoomSlot slot;
    slot.room = std::make_unique<CRoom>();
    slot.room->CreateBlankRecord();
    slot.name = std::make_unique<std::string>(name);
    s_rooms.push_back(std::move(slot));
    return id;
}

int32_t Room_Duplicate(int32_t id)
{
    const CRoom* source = Room_Data(id);
    if (source == nullptr)
        return -1;
    const auto newId = static_cast<int32_t>(s_rooms.size());
    char name[32];
    std::snprintf(name, sizeof(name), "__newroom%d", newId);
    RoomSlot slot;
    slot.room = std::make_unique<CRoom>();
    slot.room->m_ownsRecords = 1;
    slot.room->CopyFrom(source, false, false);
    // The duplicate is a room definition: its cameras outlive room ends.
    for (const RoomView* view : slot.room->m_pViews)
        if (CCamera* camera = CameraManager().GetCamera(view->cameraId))
            camera->m_roomClone = 0;
    slot.name = std::make_unique<std::string>(name);
    s_rooms.push_back(std::move(slot));
    return newId;
}

// Only the room is replaced; the slot keeps its name, so Room_Find still finds the target under
// it. Pointers to the old definition become invalid.
bool Room_Assign(int32_t target, int32_t source)
{
    if (!Room_Exists(target) || !Room_Exists(source))
        return false;
    // A definition holds records, not instances: the assigned room makes
    // its instances when it is entered, none now for the room being played
    // to meet in its lists, id map and collision tree.
    auto room = std::make_unique<CRoom>();
    room->CopyFrom(Room_Data(source), false, false);
    // The copy is complete before the old room is deleted, so a room can even be assigned to
    // itself.
    s_rooms[static_cast<size_t>(target)].room = std::move(room);
    return true;
}
