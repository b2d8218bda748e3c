/*
 * Fills the table of room functions with those of the real room and hands out whichever table is
 * in force. All calls to Run_Room go through one pointer, which starts at the real table.
 */
#include "world/rooms/Run_Room.h"

#include "base/test/TestHooks.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_InstanceWalk.h"
#include "world/rooms/Room_Table.h"

namespace
{
int32_t CurrentWidth()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_width : 0;
}

int32_t CurrentHeight()
{
    return Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_height : 0;
}

// The entries go by position and must keep the member order of RunRoomAccess; width and height
// share a signature, so the compiler would accept them swapped.
const RunRoomAccess s_worldRoom = {
    Room_HasCurrent,          Room_IsPersistent, Room_GetSpeed,          Room_SetSpeed,   CurrentWidth,
    CurrentHeight,            Room_ActiveHead,   Room_ActiveNext,        Room_StepLayers, Room_UpdateActiveLists,
    Room_RemoveDeadInstances, DrawRoom,          Room_ScrollBackgrounds};
const RunRoomAccess* s_pRoom = &s_worldRoom;
} // namespace

const RunRoomAccess& Run_Room()
{
    return *s_pRoom;
}

// Only the pointer is kept, so the given table must outlive its use; null brings the real room
// back.
void TestHooks_SetRoomAccess(const RunRoomAccess* room)
{
    s_pRoom = room != nullptr ? room : &s_worldRoom;
}
