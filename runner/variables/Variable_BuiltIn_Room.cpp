/*
 * Answers script reads and writes of the builtin variables about rooms. Functions that use
 * Run_CurrentRoom look at it afresh on each call and test it for null first, so they can be called
 * while no room is current. Numbers leave through BuiltIn_OutReal; the caption is the one text
 * value, and the room owns its buffer. The two background sizes share one slot lookup, which also
 * decides when a slot counts as empty.
 */
#include "runner/variables/Variable_BuiltIn_Room.h"

#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/MemoryManager.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "runtime/objects/CInstance.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/Room_BuiltinFields.h"
#include "world/rooms/Room_Views.h"

#include <cstring>

namespace {

constexpr double kNoInstance = -4.0; // noone

} // namespace

bool BuiltIn_GetRoomFirst(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Room_First());
}

bool BuiltIn_GetRoomLast(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Room_Last());
}

bool BuiltIn_GetRoomCaption(ZqObjectBase*, int32_t, RValue* out)
{
    // No room and a room without a caption both read as an empty string, so a script gets a string
    // in either case.
    const char* caption = Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_pCaption : nullptr;
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitString(out, caption != nullptr ? caption : "");
    return true;
}

// A string value gives the room a copy of its text; anything else leaves
// the room without a caption.
bool BuiltIn_SetRoomCaption(ZqObjectBase*, int32_t, const RValue* value)
{
    if (Run_CurrentRoom == nullptr)
        return true;
    MemoryManager::Free(Run_CurrentRoom->m_pCaption);
    // Nulled at once because the return for non-strings leaves the room with this pointer; a stale
    // one would be read by the getter and freed again by the next write.
    Run_CurrentRoom->m_pCaption = nullptr;
    if (RValue_GetKind(value) != VALUE_STRING)
        return true;
    const char* text = RValue_GetStringText(value);
    // One byte more for the terminator, which memcpy copies along: "abc" takes 4 bytes.
    const size_t size = std::strlen(text) + 1;
    Run_CurrentRoom->m_pCaption = static_cast<char*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
    std::memcpy(Run_CurrentRoom->m_pCaption, text, size);
    return true;
}

// In game-clock mode the game clock's rate is the room speed scripts see
// and set; otherwise the room's own speed.
bool BuiltIn_GetRoomSpeed(ZqObjectBase*, int32_t, RValue* out)
{
    if (Run_GameClockPaces())
        return BuiltIn_OutReal(out, FrameClock_GetFPS(&g_GameClock));
    return BuiltIn_OutReal(out, Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_speed : -1);
}

bool BuiltIn_SetRoomSpeed(ZqObjectBase*, int32_t, const RValue* value)
{
    // Tested before either write, so a refused value such as 0 or -5 leaves the speed as it was.
    if (BuiltIn_Round(value) <= 0) {
        ReportError("Trying to set the room speed to a value <= 0.");
        return false;
    }
    // The game-wide speed needs no current room. The other branch does; without one the value is
    // dropped and the write still succeeds.
    if (g_fFormat2)
        Run_SetGameSpeed(static_cast<float>(RValue_Real(value)));
    else if (Run_CurrentRoom != nullptr)
        Run_CurrentRoom->m_speed = BuiltIn_Trunc(value);
    return true;
}

bool BuiltIn_GetInstanceCount(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Run_CurrentRoom != nullptr ? Run_CurrentRoom->m_active.Count() : -1);
}

// The id of the i-th instance of the room's list, counted from its head.
bool BuiltIn_GetInstanceId(ZqObjectBase*, int32_t arrayIndex, RValue* out)
{
    if (Run_CurrentRoom == nullptr || arrayIndex < 0 || arrayIndex >= Run_CurrentRoom->m_active.Count())
        return BuiltIn_OutReal(out, kNoInstance);
    CInstance* instance = Run_CurrentRoom->m_active.Head();
    // Each read walks from the head, so reading all of 100 instances by index takes 0 + 1 + ... +
    // 99 = 4950 steps. An index is only a position and may name another instance once the list
    // changes.
    for (int32_t i = 0; i < arrayIndex && instance != nullptr; ++i)
        instance = Run_CurrentRoom->m_active.Next(instance);
    return BuiltIn_OutReal(out, instance != nullptr ? instance->m_id : kNoInstance);
}

namespace {

const CBackground* SlotBackground(int32_t arrayIndex)
{
    if (Run_CurrentRoom == nullptr)
        return nullptr;
    const int32_t index = Run_CurrentRoom->m_pBackgrounds[BuiltIn_RoomSlot(arrayIndex, ROOM_BACKGROUND_SLOTS)]->index;
    // Existence is checked at every read, so a slot whose background is gone reads as empty and
    // both sizes become 0.
    return Background_Exists(index) ? Background_Data(index) : nullptr;
}

} // namespace

bool BuiltIn_GetBackgroundWidth(ZqObjectBase*, int32_t arrayIndex, RValue* out)
{
    const CBackground* background = SlotBackground(arrayIndex);
    return BuiltIn_OutReal(out, background != nullptr ? background->GetWidth() : 0);
}

bool BuiltIn_GetBackgroundHeight(ZqObjectBase*, int32_t arrayIndex, RValue* out)
{
    const CBackground* background = SlotBackground(arrayIndex);
    return BuiltIn_OutReal(out, background != nullptr ? background->GetHeight() : 0);
}

// The view being drawn belongs to the room drawing; outside it no view is.
bool BuiltIn_GetViewCurrent(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Run_CurrentRoom != nullptr ? static_cast<double>(g_ViewCurrent) : -1.0);
}
