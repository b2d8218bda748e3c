// Builtin rows over one field of the current room, of one of its eight
// legacy background slots or of one of its eight views. The array index
// picks the slot or view (0-7, anything else 0). Without a current room
// getters read -1 and setters change nothing.
#pragma once

#include "graphics/backend/Viewport.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

// How a setter stores the value into a field.
enum class RoomStore
{
    Float,   // narrowed to a float
    Rounded, // rounded to an integer
    RuleH,   // 1 when the rounded value is above one half, else 0
};

template <typename T>
void BuiltIn_StoreRoomField(T& field, RoomStore store, const RValue* value)
{
    switch (store) {
    case RoomStore::Float:
        field = static_cast<T>(static_cast<float>(RValue_Real(value)));
        break;
    case RoomStore::Rounded:
        field = static_cast<T>(BuiltIn_Round(value));
        break;
    case RoomStore::RuleH:
        field = static_cast<T>(BuiltIn_RuleH(value) ? 1 : 0);
        break;
    }
}

inline int32_t BuiltIn_RoomSlot(int32_t arrayIndex, int32_t slots)
{
    return arrayIndex >= 0 && arrayIndex < slots ? arrayIndex : 0;
}

// A field of the room record itself.
template <typename T, T CRoom::*Field>
bool BuiltIn_GetRoomField(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Run_CurrentRoom != nullptr ? static_cast<double>(Run_CurrentRoom->*Field) : -1.0);
}

template <typename T, T CRoom::*Field, RoomStore Store>
bool BuiltIn_SetRoomField(ZqObjectBase*, int32_t, const RValue* value)
{
    if (Run_CurrentRoom != nullptr)
        BuiltIn_StoreRoomField(Run_CurrentRoom->*Field, Store, value);
    return true;
}

template <typename T, T RoomBackground::*Field>
bool BuiltIn_GetBackgroundField(ZqObjectBase*, int32_t arrayIndex, RValue* out)
{
    if (Run_CurrentRoom == nullptr)
        return BuiltIn_OutReal(out, -1.0);
    const RoomBackground* slot = Run_CurrentRoom->m_pBackgrounds[BuiltIn_RoomSlot(arrayIndex, ROOM_BACKGROUND_SLOTS)];
    return BuiltIn_OutReal(out, static_cast<double>(slot->*Field));
}

template <typename T, T RoomBackground::*Field, RoomStore Store>
bool BuiltIn_SetBackgroundField(ZqObjectBase*, int32_t arrayIndex, const RValue* value)
{
    if (Run_CurrentRoom == nullptr)
        return true;
    RoomBackground* slot = Run_CurrentRoom->m_pBackgrounds[BuiltIn_RoomSlot(arrayIndex, ROOM_BACKGROUND_SLOTS)];
    BuiltIn_StoreRoomField(slot->*Field, Store, value);
    return true;
}

template <typename T, T RoomView::*Field>
bool BuiltIn_GetViewField(ZqObjectBase*, int32_t arrayIndex, RValue* out)
{
    if (Run_CurrentRoom == nullptr)
        return BuiltIn_OutReal(out, -1.0);
    const RoomView* view = Run_CurrentRoom->m_pViews[BuiltIn_RoomSlot(arrayIndex, ROOM_VIEW_SLOTS)];
    return BuiltIn_OutReal(out, static_cast<double>(view->*Field));
}

// Rows that move or resize a view or its port mark the views changed, with
// or without a room.
enum class ViewMark
{
    None,
    Dirty,
};

template <typename T, T RoomView::*Field, RoomStore Store, ViewMark Mark = ViewMark::None>
bool BuiltIn_SetViewField(ZqObjectBase*, int32_t arrayIndex, const RValue* value)
{
    if (Run_CurrentRoom != nullptr)
        BuiltIn_StoreRoomField(Run_CurrentRoom->m_pViews[BuiltIn_RoomSlot(arrayIndex, ROOM_VIEW_SLOTS)]->*Field, Store,
                               value);
    if (Mark == ViewMark::Dirty)
        Graphics_MarkViewDirty();
    return true;
}
