// The functions of the script file "animation": the state machine of every
// character. A state is a struct under its name in the anim_map map: the
// user event run each step, the frames (image), their cumulative end times
// (time) and optional start and update methods; anim_endmap holds the
// methods run when a state is left.
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameString.h"

#include "library/function/Event_Builtins.h"
#include "runtime/Code/ArrayAccess.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/Support/Support_DsEventMaps.h"

namespace {

const GameString kEmpty("");
const GameString kStart("start");
const GameString kUpdate("update");
const GameString kTime("time");

// self.variable = number.
void SetNumber(ZqObjectBase* self, const VariableSlotRecord& slot, double value)
{
    GameCall_SetVarReal(self, slot, value);
}

// A number variable of self read as the game's integer ids are.
int32_t IdOf(ZqObjectBase* self, const VariableSlotRecord& slot)
{
    return RValue_ToInt32(GameCall_Var(self, slot));
}

// out := ds_map_find_value(map, anim). The cells are copied first: reading
// an absent variable adds a cell, which may move the others.
void FindUnderState(ZqObjectBase* self, ZqObjectBase* other, const VariableSlotRecord& map, RValue* out)
{
    ScopedValue id(GameCall_Var(self, map)), name(GameCall_Var(self, g_var_anim));
    GameCall_Builtin(self, other, out, g_fn_ds_map_find_value, {&id.value, &name.value});
}

void CurrentEntry(ZqObjectBase* self, ZqObjectBase* other, RValue* out)
{
    FindUnderState(self, other, g_var_anim_map, out);
}

// variable_struct_exists(entry, member).
bool EntryHas(ZqObjectBase* self, ZqObjectBase* other, const RValue* entry, const GameString& member)
{
    ScopedValue found;
    GameCall_Builtin(self, other, &found.value, g_fn_variable_struct_exists, {entry, &member.Value()});
    return GameCall_True(&found.value);
}

// image_index = entry.image[anim_index].
void ShowFrame(ZqObjectBase* self, const RValue* entry)
{
    ScopedValue image;
    GameCall_GetOf(entry, g_var_image, &image.value);
    if (const RValue* frame = RValue_ArrayElementRead(&image.value, IdOf(self, g_var_anim_index)))
        GameCall_SetBuiltin(self, g_var_image_index, frame);
}

// entry.start().
void CallStart(ZqObjectBase* self, ZqObjectBase* other, const RValue* entry)
{
    ScopedValue start, ignored;
    GameCall_GetOf(entry, g_var_start, &start.value);
    GameCall_Value(self, other, &ignored.value, &start.value, {});
}

// entry.start(), when the entry has one.
void RunStart(GameFrame& frame, int32_t line, ZqObjectBase* self, ZqObjectBase* other, const RValue* entry)
{
    frame.Line(line);
    if (EntryHas(self, other, entry, kStart))
        CallStart(self, other, entry);
}

// Steps shared by anim_switch and anim_switch_keep up to fetching the new
// entry: false when name is already the current state.
bool LeaveFor(GameFrame& frame, int32_t firstLine, ZqObjectBase* self, ZqObjectBase* other, const RValue* name,
              RValue* entry)
{
    frame.Line(firstLine);
    if (GameCall_Equal(GameCall_Var(self, g_var_anim), name))
        return false;
    frame.Line(firstLine + 2);
    ScopedValue current(GameCall_Var(self, g_var_anim));
    GameCall_SetVar(self, g_var_anim_prev, &current.value);
    frame.Line(firstLine + 3);
    ScopedValue image;
    GameCall_GetBuiltin(self, g_var_image_index, &image.value);
    GameCall_SetVar(self, g_var_img_prev, &image.value);
    frame.Line(firstLine + 5);
    ScopedValue endmap(GameCall_Var(self, g_var_anim_endmap)), exists;
    GameCall_Builtin(self, other, &exists.value, g_fn_ds_map_exists, {&endmap.value, &current.value});
    if (GameCall_True(&exists.value)) {
        ScopedValue end, ignored;
        FindUnderState(self, other, g_var_anim_endmap, &end.value);
        GameCall_Value(self, other, &ignored.value, &end.value, {});
    }
    frame.Line(firstLine + 7);
    GameCall_SetVar(self, g_var_anim, name);
    frame.Line(firstLine + 8);
    CurrentEntry(self, other, entry);
    return true;
}

// anim_event = entry.event.
void TakeEvent(ZqObjectBase* self, const RValue* entry)
{
    ScopedValue event;
    GameCall_GetOf(entry, g_var_event, &event.value);
    GameCall_SetVar(self, g_var_anim_event, &event.value);
}

// left >= right; false when the two cannot be ordered.
bool AtLeast(const RValue* left, const RValue* right)
{
    const int c = CompareRValues(left, right, Math_Epsilon, false);
    return c != RVALUE_NOT_COMPARABLE && c >= 0;
}

} // namespace

RValue* tsl_Script_anim_init(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_anim_init", self, result);
    frame.Line(2);
    RValue zero = GameCall_Real(0);
    GameCall_SetBuiltin(self, g_var_image_speed, &zero);
    frame.Line(3);
    GameCall_SetVar(self, g_var_anim, &kEmpty.Value());
    frame.Line(4);
    GameCall_SetVar(self, g_var_anim_prev, &kEmpty.Value());
    frame.Line(5);
    SetNumber(self, g_var_anim_index, 0);
    frame.Line(6);
    SetNumber(self, g_var_anim_time, 0);
    frame.Line(7);
    SetNumber(self, g_var_anim_event, 0);
    ScopedValue map;
    frame.Line(8);
    GameCall_Builtin(self, other, &map.value, g_fn_ds_map_create, {});
    GameCall_SetVar(self, g_var_anim_endmap, &map.value);
    frame.Line(9);
    GameCall_Builtin(self, other, &map.value, g_fn_ds_map_create, {});
    GameCall_SetVar(self, g_var_anim_map, &map.value);
    return result;
}

RValue* tsl_Script_anim_add(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_anim_add", self, result);
    frame.Line(12);
    DsMap_Add(IdOf(self, g_var_anim_map), GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1));
    return result;
}

RValue* tsl_Script_anim_switch(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_anim_switch", self, result);
    ScopedValue entry;
    if (!LeaveFor(frame, 16, self, other, GameCall_Arg(argc, argv, 0), &entry.value))
        return result;
    frame.Line(25);
    TakeEvent(self, &entry.value);
    frame.Line(26);
    SetNumber(self, g_var_anim_index, 0);
    frame.Line(27);
    SetNumber(self, g_var_anim_time, 0);
    frame.Line(28);
    ShowFrame(self, &entry.value);
    RunStart(frame, 30, self, other, &entry.value);
    return result;
}

RValue* tsl_Script_anim_switch_keep(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_anim_switch_keep", self, result);
    ScopedValue entry;
    if (!LeaveFor(frame, 35, self, other, GameCall_Arg(argc, argv, 0), &entry.value))
        return result;
    frame.Line(44);
    TakeEvent(self, &entry.value);
    frame.Line(45);
    ShowFrame(self, &entry.value);
    RunStart(frame, 47, self, other, &entry.value);
    return result;
}

RValue* tsl_Script_anim_restart(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_anim_restart", self, result);
    frame.Line(51);
    SetNumber(self, g_var_anim_index, 0);
    frame.Line(52);
    SetNumber(self, g_var_anim_time, 0);
    frame.Line(53);
    ScopedValue entry;
    CurrentEntry(self, other, &entry.value);
    frame.Line(54);
    ShowFrame(self, &entry.value);
    frame.Line(55);
    if (EntryHas(self, other, &entry.value, kStart)) {
        frame.Line(57);
        CallStart(self, other, &entry.value);
    }
    return result;
}

RValue* tsl_Script_anim_update(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_anim_update", self, result);
    const RValue zero = GameCall_Real(0);
    frame.Line(62);
    if (GameCall_Equal(GameCall_Var(self, g_var_anim_event), &zero))
        return result;
    frame.Line(64);
    Event_User(self, other, IdOf(self, g_var_anim_event));
    frame.Line(66);
    if (GameCall_Equal(GameCall_Var(self, g_var_anim_event), &zero))
        return result;
    frame.Line(68);
    ScopedValue entry;
    CurrentEntry(self, other, &entry.value);
    frame.Line(70);
    if (!EntryHas(self, other, &entry.value, kTime))
        return result;
    frame.Line(73);
    SetNumber(self, g_var_anim_time, RValue_ToReal(GameCall_Var(self, g_var_anim_time)) + 1);
    ScopedValue time, length;
    GameCall_GetOf(&entry.value, g_var_time, &time.value);
    const RValue* end = RValue_ArrayElementRead(&time.value, IdOf(self, g_var_anim_index));
    if (end == nullptr || !AtLeast(GameCall_Var(self, g_var_anim_time), end))
        return result;
    frame.Line(74);
    GameCall_Builtin(self, other, &length.value, g_fn_array_length, {&time.value});
    const RValue next = GameCall_Real(RValue_ToReal(GameCall_Var(self, g_var_anim_index)) + 1);
    if (AtLeast(&next, &length.value)) {
        SetNumber(self, g_var_anim_index, 0);
        frame.Line(75);
        SetNumber(self, g_var_anim_time, 0);
    } else {
        frame.Line(77);
        GameCall_SetVar(self, g_var_anim_index, &next);
    }
    frame.Line(79);
    ShowFrame(self, &entry.value);
    frame.Line(81);
    if (EntryHas(self, other, &entry.value, kUpdate)) {
        ScopedValue update, ignored;
        GameCall_GetOf(&entry.value, g_var_update, &update.value);
        ScopedValue index(GameCall_Var(self, g_var_anim_index));
        GameCall_Value(self, other, &ignored.value, &update.value, {&index.value});
    }
    return result;
}

RValue* tsl_Script_anim_destroy(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_anim_destroy", self, result);
    frame.Line(86);
    SetNumber(self, g_var_anim_event, 0);
    ScopedValue ignored;
    frame.Line(87);
    ScopedValue map(GameCall_Var(self, g_var_anim_map));
    GameCall_Builtin(self, other, &ignored.value, g_fn_ds_map_destroy, {&map.value});
    frame.Line(88);
    ScopedValue endmap(GameCall_Var(self, g_var_anim_endmap));
    GameCall_Builtin(self, other, &ignored.value, g_fn_ds_map_destroy, {&endmap.value});
    return result;
}

RValue* tsl_Script_anim_end(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_anim_end", self, result);
    frame.Line(91);
    DsMap_Add(IdOf(self, g_var_anim_endmap), GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1));
    return result;
}
