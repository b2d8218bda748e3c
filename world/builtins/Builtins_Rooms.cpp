/*
 * Lets scripts create, copy, read and change room definitions by room index. Argument 0 names the
 * room in the builtins that work on an existing one; RoomArg looks it up, ViewOf goes on to one of
 * its view slots, and RoomChange applies a small lambda to the room when there is one. Making,
 * copying and assigning rooms is left to the room table. The functions write to the CRoom itself,
 * so a change is seen by whatever reads that room next. Builtins_RoomTable hands out the rows that
 * tie the functions to their script names.
 */
#include "world/builtins/Builtins_Rooms.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "graphics/drawing/ResourceResults.h"
#include "graphics/drawing/ValueBuilders.h"
#include "runtime/code/ArgGetters.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

namespace
{

// Set in the value of each instance reference made here, above the 32 bits that hold the id.
constexpr uint64_t kInstanceRefBits = 0x7FF8000000000000ull;

CRoom* RoomArg(const RValue* a)
{
    return Room_Data(Arg_GetInt32(a, 0));
}

// View i of the room, or null outside 0..7 or when the room has none there.
RoomView* ViewOf(CRoom* room, int32_t i)
{
    // The null check comes first, so the result of RoomArg can be passed in untested. The index is
    // checked before the slot is read, and an empty slot gives the same null as a bad index.
    if (room == nullptr || i < 0 || i >= ROOM_VIEW_SLOTS)
        return nullptr;
    return room->m_pViews[i];
}

// A change of the room in argument 0; nothing without a room.
template <typename Change>
void RoomChange(const RValue* a, Change change)
{
    // The change runs at once and at most once, before this returns, so a lambda may hold a
    // pointer that is valid only during the builtin call.
    if (CRoom* room = RoomArg(a))
        change(*room);
}

void F_RoomExists(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Result_SetBool(r, Room_Exists(Arg_GetInt32(a, 0)));
}

void F_RoomGetName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const char* name = Room_Name(Arg_GetInt32(a, 0));
    // An index without a name gives the empty text, so the script gets a string in either case.
    Result_SetText(r, name != nullptr ? name : "");
}

void F_RoomSetWidth(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The value is read before the room is looked up, so the argument is converted even when the
    // room is missing.
    const int32_t width = Arg_GetInt32(a, 1);
    RoomChange(a, [width](CRoom& room) { room.m_width = width; });
}

void F_RoomSetHeight(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const int32_t height = Arg_GetInt32(a, 1);
    RoomChange(a, [height](CRoom& room) { room.m_height = height; });
}

void F_RoomSetCaption(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const char* text = Arg_GetString(a, 1);
    RoomChange(a, [text](CRoom& room) {
        // The room owns its caption: the old text is released and a copy of the new one is stored,
        // because the argument's text belongs to the script value.
        MemoryManager::Free(room.m_pCaption);
        room.m_pCaption = VM_StrDup(text);
    });
}

void F_RoomSetPersistent(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const bool persistent = Arg_GetBool(a, 1);
    RoomChange(a, [persistent](CRoom& room) { room.m_persistent = persistent ? 1 : 0; });
}

void F_RoomSetBackgroundColour(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 1));
    const bool show = Arg_GetBool(a, 2);
    RoomChange(a, [=](CRoom& room) {
        room.m_colour = colour;
        room.m_showColour = show ? 1 : 0;
    });
}

void F_RoomSetViewport(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // A missing room, an index outside the slots and an empty slot all end here, before the
    // remaining arguments are read.
    RoomView* view = ViewOf(RoomArg(a), Arg_GetInt32(a, 1));
    if (view == nullptr)
        return;
    view->visible = Arg_GetBool(a, 2) ? 1 : 0;
    view->xport = Arg_GetInt32(a, 3);
    view->yport = Arg_GetInt32(a, 4);
    view->wport = Arg_GetInt32(a, 5);
    view->hport = Arg_GetInt32(a, 6);
}

void F_RoomGetViewport(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const RoomView* view = ViewOf(RoomArg(a), Arg_GetInt32(a, 1));
    if (view == nullptr)
    {
        // The script gets five numbers even without a view, so it can index the array unchecked;
        // it cannot tell this from a hidden view whose port is all zero.
        RValue_CreateRealArray(&r, {0, 0, 0, 0, 0});
        return;
    }
    RValue_CreateRealArray(&r, {view->visible != 0 ? 1.0 : 0.0, double(view->xport), double(view->yport),
                                double(view->wport), double(view->hport)});
}

void F_RoomSetViewEnabled(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const bool enabled = Arg_GetBool(a, 1);
    RoomChange(a, [enabled](CRoom& room) { room.m_viewsEnabled = enabled ? 1 : 0; });
}

void F_RoomAdd(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Result_SetReal(r, Room_Add());
}

// The table's copy also hands the copy's view cameras over to the room
// definition, so that they outlive room ends.
void F_RoomDuplicate(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    Result_SetReal(r, Room_Duplicate(Arg_GetInt32(a, 0)));
}

void F_RoomAssign(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The room table reports failure as false. The script then gets an error message, and result
    // is not written in either case.
    if (!Room_Assign(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1)))
        ReportError("Error assigning a room.");
}

// An instance reference: the id sign-extended with the reference bits set.
void SetInstanceReference(RValue& r, int32_t id)
{
    RValue_Destroy(&r);
    // The id is widened with its sign before the bits are joined: 100001 is 0x186A1 and becomes
    // 0x7FF80000000186A1, while -1 is all ones already and stays so. The old value is destroyed
    // first, because its contents are overwritten here.
    r.v64 = static_cast<int64_t>(kInstanceRefBits | static_cast<uint64_t>(static_cast<int64_t>(id)));
    r.flags = 0;
    r.kind = VALUE_REF;
}

void F_RoomInstanceAdd(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    CRoom* room = RoomArg(a);
    // A missing room still gives a reference, one to the id -1, so the result has the same kind
    // either way. The position and object are read only when the room exists.
    SetInstanceReference(
        r, room != nullptr ? room->AddInstanceRecord(Arg_GetFloat(a, 1), Arg_GetFloat(a, 2), Arg_GetInt32(a, 3)) : -1);
}

void F_RoomInstanceClear(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RoomChange(a, [](CRoom& room) { room.ClearInstanceRecords(); });
}

void F_RoomGetCamera(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    const RoomView* view = ViewOf(RoomArg(a), Arg_GetInt32(a, 1));
    // -1 stands for a missing room or view, and a view's own cameraId is passed on unchanged.
    Result_SetReal(r, view != nullptr ? view->cameraId : -1);
}

void F_RoomSetCamera(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    if (RoomView* view = ViewOf(RoomArg(a), Arg_GetInt32(a, 1)))
        view->cameraId = Arg_GetInt32(a, 2);
}

// Both spellings of the background colour builtin share one function. The counts include the room
// argument, so room_set_viewport has 7: room, view, visibility and four port numbers.
constexpr DrawingBuiltin kTable[] = {
    {"room_exists", F_RoomExists, 1},
    {"room_get_name", F_RoomGetName, 1},
    {"room_set_width", F_RoomSetWidth, 2},
    {"room_set_height", F_RoomSetHeight, 2},
    {"room_set_caption", F_RoomSetCaption, 2},
    {"room_set_persistent", F_RoomSetPersistent, 2},
    {"room_set_background_color", F_RoomSetBackgroundColour, 3},
    {"room_set_background_colour", F_RoomSetBackgroundColour, 3},
    {"room_set_viewport", F_RoomSetViewport, 7},
    {"room_get_viewport", F_RoomGetViewport, 2},
    {"room_set_view_enabled", F_RoomSetViewEnabled, 2},
    {"room_add", F_RoomAdd, 0},
    {"room_duplicate", F_RoomDuplicate, 1},
    {"room_assign", F_RoomAssign, 2},
    {"room_instance_add", F_RoomInstanceAdd, 4},
    {"room_instance_clear", F_RoomInstanceClear, 1},
    {"room_get_camera", F_RoomGetCamera, 2},
    {"room_set_camera", F_RoomSetCamera, 3},
};

} // namespace

std::span<const DrawingBuiltin> Builtins_RoomTable()
{
    // The table has static storage, so the span stays valid for the whole run.
    return kTable;
}
