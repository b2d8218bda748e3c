// The game-wide builtin variables: script arguments, constants, the game's
// identity and folders, clocks and dates, and the rows whose state belongs
// to the input, display, sequence and audio modules. The room rows are in
// Variable_BuiltIn_Room, the score, lives and caption rows in
// Variable_GameState.
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"

#include "audio/Builtins_AudioBus.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/files/SaveArea.h"
#include "base/gamedata/GameData_Header.h"
#include "base/time/FrameTiming.h"
#include "base/time/Timing.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/SurfaceTable.h"
#include "library/files/TempDirectory.h"
#include "library/builtins/Date_Time.h"
#include "net/network/LiveWallpaperConfig.h"
#include "net/rollback/Builtins_Rollback.h"
#include "platform/input/IO_Variables.h"
#include "platform/system/Builtins_Os.h"
#include "runner/debug/DebugOverlay.h"
#include "runner/process/PlatformServices.h"
#include "runner/run/Run_Step.h"
#include "runner/variables/Variable_BuiltIn_Room.h"
#include "runner/variables/Variable_GameState.h"
#include "runtime/async/AsyncEventMaps.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CurrentArguments.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/registry/GameState.h"
#include "runtime/registry/Variable_ArgumentRelative.h"
#include "world/camera/Builtins_Camera.h"
#include "world/rooms/Room_BuiltinFields.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Run_Command_Room.h"

#include <ctime>
#include <limits>
#include <string>

namespace {

// The shared last step of the text getters in this file. A null text reads as an empty string, so
// a getter may pass a header field on without testing it, as game_project_name does. It answers
// true in every case, so such a getter cannot fail.
bool OutString(RValue* out, const char* text)
{
    // The old value is released first, because building the string over it would lose whatever it
    // still owned. The text must therefore not point into the string that out holds on entry.
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitString(out, text != nullptr ? text : "");
    return true;
}

// out := a new string of the text with a separator appended unless the text
// already ends in '/' or '\'; an empty text stays empty.
bool RValue_SetDirectoryString(RValue* out, const std::string& text)
{
    // The empty test has to stay in front: back() on an empty std::string is undefined. A text
    // such as "save/" passes through unchanged, as both kinds of separator count.
    if (text.empty() || text.back() == '/' || text.back() == '\\')
        return OutString(out, text.c_str());
    // The separator added is a backslash whatever the text uses inside, so "data/maps" becomes
    // "data/maps\". The joined string is a temporary that lives until the end of this statement,
    // long enough for OutString to read its characters.
    return OutString(out, (text + "\\").c_str());
}

// Before the room drawing makes it, the id that names no surface.
bool GetApplicationSurface(ZqObjectBase*, int32_t, RValue* out)
{
    // The id is asked for at each read instead of being kept here, so a script that reads the
    // variable again sees the current one.
    return BuiltIn_OutReal(out, GR_Surface_GetApplicationSurface());
}

// The flag reaches scripts as the number 1 or 0. Its row has no setter, so a script can read it
// but not assign it.
bool GetArgumentRelative(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_ArgumentRelative ? 1.0 : 0.0);
}

// argumentN: undefined unless the running script was given argument N; an
// array index reads an element of it.
template <int32_t N>
bool GetArgumentN(ZqObjectBase* self, int32_t arrayIndex, RValue* out)
{
    // Setting out to undefined before the lookup makes the missing case a plain success: argument5
    // in a script called with two arguments reads as undefined and reports nothing. GetArgument
    // treats the same situation as an error.
    BuiltIn_OutUndefined(out);
    RValue* argument = CurrentArguments_At(N);
    if (argument == nullptr)
        return true;
    // The element read decides the result from here on, so if it answers false the getter fails
    // with it.
    return RValue_ArrayIndex(out, argument, self, arrayIndex, false, false);
}

// An argument that was not provided has no place to take the value: the
// write is dropped.
template <int32_t N>
bool SetArgumentN(ZqObjectBase* self, int32_t arrayIndex, const RValue* value)
{
    // The write passes arrayIndex on, so it can reach one element inside the argument, where
    // SetArgument replaces the argument as a whole. A dropped write still answers true and the
    // script carries on.
    if (RValue* argument = CurrentArguments_At(N))
        RValue_ArraySetValue(argument, value, self, arrayIndex);
    return true;
}

// Serves argument[i]. Here arrayIndex chooses the argument itself, whereas in GetArgumentN the
// argument is fixed by N and the index chooses an element inside it. So argument[2] and argument2
// look up the same slot.
bool GetArgument(ZqObjectBase*, int32_t arrayIndex, RValue* out)
{
    const RValue* argument = CurrentArguments_At(arrayIndex);
    // The error path returns before out is touched, so on false the caller finds its old value
    // there and must not take it for a result.
    if (argument == nullptr) {
        ReportError("illegal access of argument, argument is not provided to script");
        return false;
    }
    // out is emptied before the argument is copied, so the two must be different values; if out
    // were the argument's own slot, the copy would read a value already destroyed.
    RValue_Destroy(out);
    RValue_CopyConstruct(out, argument);
    return true;
}

// The whole argument is replaced; positions beyond the sixteen named ones
// write argument 0.
bool SetArgument(ZqObjectBase*, int32_t arrayIndex, const RValue* value)
{
    // Has to agree with the rows argument0 to argument15 in kGameRows; adding a named argument
    // means changing both.
    constexpr int32_t kNamedArguments = 16;
    // Index 3 writes argument 3, while 16 and -1 both end up at argument 0. Reading does not fold
    // the index this way: GetArgument passes it on unchanged. If the chosen argument was not
    // provided, nothing is written and the answer is still true.
    if (RValue* argument = CurrentArguments_At(arrayIndex >= 0 && arrayIndex < kNamedArguments ? arrayIndex : 0))
        RValue_Assign(argument, value);
    return true;
}

// Taken from the current-arguments record at the moment of the read, so the number belongs to
// whichever call that record describes then.
bool GetArgumentCount(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_CurrentArguments.count);
}

// Builds a pointer value by hand with a payload of -1, which is all 64 bits set. pointer_null has
// the same kind and differs only in the payload, so telling the two apart takes a comparison of
// v64, not of kind.
bool GetPointerInvalid(ZqObjectBase*, int32_t, RValue* out)
{
    // Destroy goes by the value's present kind to know what to release, so it must run before the
    // fields are overwritten.
    RValue_Destroy(out);
    out->v64 = -1;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

// The payload is 0 but the kind is still a pointer, so this is a different value from the real
// number 0 and from undefined.
bool GetPointerNull(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

// By the IEEE rules a NaN compares unequal to everything, itself included. The quiet form passes
// through arithmetic without raising a signal.
bool GetNaN(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, std::numeric_limits<double>::quiet_NaN());
}

// This is positive infinity; there is no row for the negative one, which is its negation.
bool GetInfinity(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, std::numeric_limits<double>::infinity());
}

// Returns the stored field as it is. SetTransitionKind can only put 0 there, so any other number
// must come from code outside this file and lasts until a script next assigns the variable.
bool GetTransitionKind(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameState.transitionKind);
}

// Room transitions are not drawn: every assignment leaves the kind 0.
bool SetTransitionKind(ZqObjectBase*, int32_t, const RValue*)
{
    // The assigned value is never looked at, so the line is logged even for an assignment of 0,
    // and a script that assigns in every step logs in every step. The answer is true, so the
    // script goes on.
    g_pMainConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    g_GameState.transitionKind = 0;
    return true;
}

// Without transitions there are no transition steps: always 0, and writes
// are accepted and dropped.
bool GetTransitionSteps(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, 0.0);
}

// Answering true marks the write as handled. With a null setter the variable would be read-only
// instead, and scripts that assign it could not count on going on.
bool SetTransitionSteps(ZqObjectBase*, int32_t, const RValue*)
{
    return true;
}

// Bit 0 of the header's first byte switches the debug facilities off.
bool GetDebugMode(ZqObjectBase*, int32_t, RValue* out)
{
    // The sense is inverted: a marker byte of 0 or 2 reads as 1, and one of 1 or 3 reads as 0. The
    // other bits play no part.
    return BuiltIn_OutReal(out, (g_GameHeader.markerByte & 1) == 0 ? 1.0 : 0.0);
}

// Makes the word undefined a read-only variable whose getter yields the value, through the same
// helper that GetArgumentN uses for an argument that was not given.
bool GetUndefinedValue(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutUndefined(out);
}

// The room the value names becomes the pending room change; a number that
// names no room is reported by the room change.
bool SetRoom(ZqObjectBase*, int32_t, const RValue* value)
{
    // The number is rounded to an integer first, so 2.9 asks for room 3. As the change is only
    // pending, a script that reads room straight afterwards still gets the old index from GetRoom.
    Command_RoomGoto(BuiltIn_Round(value));
    return true;
}

// Comes from the debug overlay's own figure, while fps comes from the frame timing record. The two
// have separate sources, so they need not agree.
bool GetFpsReal(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, DebugOverlay_RealFrameRate());
}

// Actions have no numbers in a game made of code: the action number is
// always 0.
bool GetEventAction(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, 0.0);
}

bool GetGameId(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameHeader.gameId);
}

// Only a null name gets the fallback text. An empty display name is passed on and reads as an
// empty string, so a script cannot count on having something to show.
bool GetGameDisplayName(ZqObjectBase*, int32_t, RValue* out)
{
    return OutString(out, g_GameHeader.displayName != nullptr ? g_GameHeader.displayName : "Made with Forgeloom");
}

// Has no fallback text of its own: a null project name becomes an empty string inside OutString.
bool GetGameProjectName(ZqObjectBase*, int32_t, RValue* out)
{
    return OutString(out, g_GameHeader.projectName);
}

// Like the other folder variables, this ends in a separator unless it is empty, so a script can
// append a file name directly: game_save_id + "a.ini".
bool GetGameSaveId(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, GetSavePrePend());
}

bool GetTempDirectory(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, TempDirectory_Get());
}

// The folder is asked for at each read and not cached here, so a change of the working directory
// shows at the next read.
bool GetWorkingDirectory(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, WorkingDirectory_Get());
}

// If no folder is known and the text is empty, the script reads an empty string and not a lone
// backslash, which would name the root of a drive.
bool GetProgramDirectory(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, GetExecutableFolder());
}

bool GetCurrentTime(ZqObjectBase*, int32_t, RValue* out)
{
    // The division comes before the cast, so an integer clock count loses its remainder: 1234999
    // reads as 1234. Casting first would hand fractions to scripts that expect whole numbers.
    return BuiltIn_OutReal(out, static_cast<double>(Timing_GetTime() / 1000));
}

// Reports the room the game is in, not one that SetRoom has asked for but that has not been
// entered yet.
bool GetRoom(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Room_CurrentIndex());
}

bool GetFps(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_FrameTiming.measuredRate);
}

// Row getters receive no data of their own, so the variable's address is a template argument and
// each global gets its own instantiation. The value is read when the script asks, not when the
// table is built. Only an int32_t with static storage fits; a global of another type will not
// compile.
template <int32_t* Value>
bool GetInt32(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, *Value);
}

// Field selects a member of std::tm and Offset corrects for where C starts counting. tm_year
// counts from 1900, so 100 + 1900 reads as 2000; tm_mon starts at 0, so January is 0 + 1 = 1. Days
// of the month already start at 1, and weekdays keep C's numbering with Sunday as 0, so both use
// an offset of 0.
template <int std::tm::*Field, int Offset>
bool GetDatePart(ZqObjectBase*, int32_t, RValue* out)
{
    // Each getter takes its own reading of the clock. A script that reads current_hour at 10:59
    // and current_minute a moment later at 11:00 gets 10 and 0, so parts read one after another
    // need not belong to the same instant.
    std::tm now = {};
    Date_GetNow(&now);
    // The member access binds tighter than the plus, so the offset is added to the selected
    // field's value.
    return BuiltIn_OutReal(out, now.*Field + Offset);
}

// Each row gives a script name, its getter and its setter; a null setter makes the variable
// read-only. For field rows, the type given must match the member, and the store rule follows from
// it: Float for float members, Rounded for the 32-bit integers, RuleH for the one-byte flags.
// ViewMark::Dirty stands on the setters of a view's position, size, port and angle, but not on
// borders, speeds, object, surface or camera. The color and colour spellings share one field, so a
// write through either shows in both.
const BuiltinVariableRow kGameRows[] = {
    {"argument_relative", GetArgumentRelative, nullptr},
    {"argument", GetArgument, SetArgument},
    {"argument0", GetArgumentN<0>, SetArgumentN<0>},
    {"argument1", GetArgumentN<1>, SetArgumentN<1>},
    {"argument2", GetArgumentN<2>, SetArgumentN<2>},
    {"argument3", GetArgumentN<3>, SetArgumentN<3>},
    {"argument4", GetArgumentN<4>, SetArgumentN<4>},
    {"argument5", GetArgumentN<5>, SetArgumentN<5>},
    {"argument6", GetArgumentN<6>, SetArgumentN<6>},
    {"argument7", GetArgumentN<7>, SetArgumentN<7>},
    {"argument8", GetArgumentN<8>, SetArgumentN<8>},
    {"argument9", GetArgumentN<9>, SetArgumentN<9>},
    {"argument10", GetArgumentN<10>, SetArgumentN<10>},
    {"argument11", GetArgumentN<11>, SetArgumentN<11>},
    {"argument12", GetArgumentN<12>, SetArgumentN<12>},
    {"argument13", GetArgumentN<13>, SetArgumentN<13>},
    {"argument14", GetArgumentN<14>, SetArgumentN<14>},
    {"argument15", GetArgumentN<15>, SetArgumentN<15>},
    {"argument_count", GetArgumentCount, nullptr},
    {"debug_mode", GetDebugMode, nullptr},
    {"pointer_invalid", GetPointerInvalid, nullptr},
    {"pointer_null", GetPointerNull, nullptr},
    {"undefined", GetUndefinedValue, nullptr},
    {"NaN", GetNaN, nullptr},
    {"infinity", GetInfinity, nullptr},
    {"room", GetRoom, SetRoom},
    {"room_first", BuiltIn_GetRoomFirst, nullptr},
    {"room_last", BuiltIn_GetRoomLast, nullptr},
    {"transition_kind", GetTransitionKind, SetTransitionKind},
    {"transition_steps", GetTransitionSteps, SetTransitionSteps},
    {"score", BuiltIn_GetScore, BuiltIn_SetScore},
    {"lives", BuiltIn_GetLives, BuiltIn_SetLives},
    {"health", BuiltIn_GetHealth, BuiltIn_SetHealth},
    {"game_id", GetGameId, nullptr},
    {"game_display_name", GetGameDisplayName, nullptr},
    {"game_project_name", GetGameProjectName, nullptr},
    {"game_save_id", GetGameSaveId, nullptr},
    {"working_directory", GetWorkingDirectory, nullptr},
    {"temp_directory", GetTempDirectory, nullptr},
    {"program_directory", GetProgramDirectory, nullptr},
    {"instance_count", BuiltIn_GetInstanceCount, nullptr},
    {"instance_id", BuiltIn_GetInstanceId, nullptr},
    {"room_width", BuiltIn_GetRoomField<int32_t, &CRoom::m_width>,
     BuiltIn_SetRoomField<int32_t, &CRoom::m_width, RoomStore::Rounded>},
    {"room_height", BuiltIn_GetRoomField<int32_t, &CRoom::m_height>,
     BuiltIn_SetRoomField<int32_t, &CRoom::m_height, RoomStore::Rounded>},
    {"room_caption", BuiltIn_GetRoomCaption, BuiltIn_SetRoomCaption},
    {"room_speed", BuiltIn_GetRoomSpeed, BuiltIn_SetRoomSpeed},
    {"room_persistent", BuiltIn_GetRoomField<uint8_t, &CRoom::m_persistent>,
     BuiltIn_SetRoomField<uint8_t, &CRoom::m_persistent, RoomStore::RuleH>},
    {"background_color", BuiltIn_GetRoomField<uint32_t, &CRoom::m_colour>,
     BuiltIn_SetRoomField<uint32_t, &CRoom::m_colour, RoomStore::Rounded>},
    {"background_showcolor", BuiltIn_GetRoomField<uint8_t, &CRoom::m_showColour>,
     BuiltIn_SetRoomField<uint8_t, &CRoom::m_showColour, RoomStore::RuleH>},
    {"background_colour", BuiltIn_GetRoomField<uint32_t, &CRoom::m_colour>,
     BuiltIn_SetRoomField<uint32_t, &CRoom::m_colour, RoomStore::Rounded>},
    {"background_showcolour", BuiltIn_GetRoomField<uint8_t, &CRoom::m_showColour>,
     BuiltIn_SetRoomField<uint8_t, &CRoom::m_showColour, RoomStore::RuleH>},
    {"background_visible", BuiltIn_GetBackgroundField<uint8_t, &RoomBackground::visible>,
     BuiltIn_SetBackgroundField<uint8_t, &RoomBackground::visible, RoomStore::RuleH>},
    {"background_foreground", BuiltIn_GetBackgroundField<uint8_t, &RoomBackground::foreground>,
     BuiltIn_SetBackgroundField<uint8_t, &RoomBackground::foreground, RoomStore::RuleH>},
    {"background_index", BuiltIn_GetBackgroundField<int32_t, &RoomBackground::index>,
     BuiltIn_SetBackgroundField<int32_t, &RoomBackground::index, RoomStore::Rounded>},
    {"background_x", BuiltIn_GetBackgroundField<float, &RoomBackground::x>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::x, RoomStore::Float>},
    {"background_y", BuiltIn_GetBackgroundField<float, &RoomBackground::y>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::y, RoomStore::Float>},
    {"background_width", BuiltIn_GetBackgroundWidth, nullptr},
    {"background_height", BuiltIn_GetBackgroundHeight, nullptr},
    {"background_htiled", BuiltIn_GetBackgroundField<uint8_t, &RoomBackground::htiled>,
     BuiltIn_SetBackgroundField<uint8_t, &RoomBackground::htiled, RoomStore::RuleH>},
    {"background_vtiled", BuiltIn_GetBackgroundField<uint8_t, &RoomBackground::vtiled>,
     BuiltIn_SetBackgroundField<uint8_t, &RoomBackground::vtiled, RoomStore::RuleH>},
    {"background_xscale", BuiltIn_GetBackgroundField<float, &RoomBackground::xscale>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::xscale, RoomStore::Float>},
    {"background_yscale", BuiltIn_GetBackgroundField<float, &RoomBackground::yscale>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::yscale, RoomStore::Float>},
    {"background_hspeed", BuiltIn_GetBackgroundField<float, &RoomBackground::hspeed>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::hspeed, RoomStore::Float>},
    {"background_vspeed", BuiltIn_GetBackgroundField<float, &RoomBackground::vspeed>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::vspeed, RoomStore::Float>},
    {"background_blend", BuiltIn_GetBackgroundField<int32_t, &RoomBackground::blend>,
     BuiltIn_SetBackgroundField<int32_t, &RoomBackground::blend, RoomStore::Rounded>},
    {"background_alpha", BuiltIn_GetBackgroundField<float, &RoomBackground::alpha>,
     BuiltIn_SetBackgroundField<float, &RoomBackground::alpha, RoomStore::Float>},
    {"view_enabled", BuiltIn_GetRoomField<uint8_t, &CRoom::m_viewsEnabled>,
     BuiltIn_SetRoomField<uint8_t, &CRoom::m_viewsEnabled, RoomStore::RuleH>},
    {"view_current", BuiltIn_GetViewCurrent, nullptr},
    {"view_visible", BuiltIn_GetViewField<uint8_t, &RoomView::visible>,
     BuiltIn_SetViewField<uint8_t, &RoomView::visible, RoomStore::RuleH>},
    {"view_xview", BuiltIn_GetViewField<float, &RoomView::xview>,
     BuiltIn_SetViewField<float, &RoomView::xview, RoomStore::Float, ViewMark::Dirty>},
    {"view_yview", BuiltIn_GetViewField<float, &RoomView::yview>,
     BuiltIn_SetViewField<float, &RoomView::yview, RoomStore::Float, ViewMark::Dirty>},
    {"view_wview", BuiltIn_GetViewField<float, &RoomView::wview>,
     BuiltIn_SetViewField<float, &RoomView::wview, RoomStore::Float, ViewMark::Dirty>},
    {"view_hview", BuiltIn_GetViewField<float, &RoomView::hview>,
     BuiltIn_SetViewField<float, &RoomView::hview, RoomStore::Float, ViewMark::Dirty>},
    {"view_xport", BuiltIn_GetViewField<int32_t, &RoomView::xport>,
     BuiltIn_SetViewField<int32_t, &RoomView::xport, RoomStore::Rounded, ViewMark::Dirty>},
    {"view_yport", BuiltIn_GetViewField<int32_t, &RoomView::yport>,
     BuiltIn_SetViewField<int32_t, &RoomView::yport, RoomStore::Rounded, ViewMark::Dirty>},
    {"view_wport", BuiltIn_GetViewField<int32_t, &RoomView::wport>,
     BuiltIn_SetViewField<int32_t, &RoomView::wport, RoomStore::Rounded, ViewMark::Dirty>},
    {"view_hport", BuiltIn_GetViewField<int32_t, &RoomView::hport>,
     BuiltIn_SetViewField<int32_t, &RoomView::hport, RoomStore::Rounded, ViewMark::Dirty>},
    {"view_angle", BuiltIn_GetViewField<float, &RoomView::angle>,
     BuiltIn_SetViewField<float, &RoomView::angle, RoomStore::Float, ViewMark::Dirty>},
    {"view_hborder", BuiltIn_GetViewField<int32_t, &RoomView::hborder>,
     BuiltIn_SetViewField<int32_t, &RoomView::hborder, RoomStore::Rounded>},
    {"view_vborder", BuiltIn_GetViewField<int32_t, &RoomView::vborder>,
     BuiltIn_SetViewField<int32_t, &RoomView::vborder, RoomStore::Rounded>},
    {"view_hspeed", BuiltIn_GetViewField<int32_t, &RoomView::hspeed>,
     BuiltIn_SetViewField<int32_t, &RoomView::hspeed, RoomStore::Rounded>},
    {"view_vspeed", BuiltIn_GetViewField<int32_t, &RoomView::vspeed>,
     BuiltIn_SetViewField<int32_t, &RoomView::vspeed, RoomStore::Rounded>},
    {"view_object", BuiltIn_GetViewField<int32_t, &RoomView::object>,
     BuiltIn_SetViewField<int32_t, &RoomView::object, RoomStore::Rounded>},
    {"view_surface_id", BuiltIn_GetViewField<int32_t, &RoomView::surfaceId>,
     BuiltIn_SetViewField<int32_t, &RoomView::surfaceId, RoomStore::Rounded>},
    {"view_camera", BuiltIn_GetViewCamera, BuiltIn_SetViewField<int32_t, &RoomView::cameraId, RoomStore::Rounded>},
    {"mouse_x", IO_GetMouseX, nullptr},
    {"mouse_y", IO_GetMouseY, nullptr},
    {"mouse_button", IO_GetMouseButtonVariable, IO_SetMouseButton},
    {"mouse_lastbutton", IO_GetMouseLastButtonVariable, IO_SetMouseLastButton},
    {"keyboard_key", IO_GetCurrentKey, IO_SetCurrentKey},
    {"keyboard_lastkey", IO_GetLastKey, IO_SetLastKey},
    {"keyboard_lastchar", IO_GetLastChar, IO_SetLastChar},
    {"keyboard_string", IO_GetKeyboardString, IO_SetKeyboardString},
    {"cursor_sprite", BuiltIn_GetCursorSprite, BuiltIn_SetCursorSprite},
    {"show_score", BuiltIn_GetShowScore, BuiltIn_SetShowScore},
    {"show_lives", BuiltIn_GetShowLives, BuiltIn_SetShowLives},
    {"show_health", BuiltIn_GetShowHealth, BuiltIn_SetShowHealth},
    {"caption_score", BuiltIn_GetCaptionScore, BuiltIn_SetCaptionScore},
    {"caption_lives", BuiltIn_GetCaptionLives, BuiltIn_SetCaptionLives},
    {"caption_health", BuiltIn_GetCaptionHealth, BuiltIn_SetCaptionHealth},
    {"fps", GetFps, nullptr},
    {"fps_real", GetFpsReal, nullptr},
    {"current_time", GetCurrentTime, nullptr},
    {"current_year", GetDatePart<&std::tm::tm_year, 1900>, nullptr},
    {"current_month", GetDatePart<&std::tm::tm_mon, 1>, nullptr},
    {"current_day", GetDatePart<&std::tm::tm_mday, 0>, nullptr},
    {"current_weekday", GetDatePart<&std::tm::tm_wday, 0>, nullptr},
    {"current_hour", GetDatePart<&std::tm::tm_hour, 0>, nullptr},
    {"current_minute", GetDatePart<&std::tm::tm_min, 0>, nullptr},
    {"current_second", GetDatePart<&std::tm::tm_sec, 0>, nullptr},
    {"event_type", GetInt32<&g_EventType>, nullptr},
    {"event_number", GetInt32<&g_EventSubtype>, nullptr},
    {"event_object", GetInt32<&g_EventObjectIndex>, nullptr},
    {"event_action", GetEventAction, nullptr},
    {"error_occurred", BuiltIn_GetErrorOccurred, BuiltIn_SetErrorOccurred},
    {"error_last", BuiltIn_GetErrorLast, BuiltIn_SetErrorLast},
    {"application_surface", GetApplicationSurface, nullptr},
    {"font_texture_page_size", BuiltIn_GetFontTexturePageSize, BuiltIn_SetFontTexturePageSize},
    {"audio_bus_main", Audio_GetMainBusVariable, nullptr},
};

// Registered on behalf of the operating-system, rollback and wallpaper
// modules, read-only.
const BuiltinVariableRow kModuleRows[] = {
    {"os_type", BuiltIn_GetZero, nullptr},
    {"os_device", BuiltIn_GetMinusOne, nullptr},
    {"os_version", Os_GetOsVersion, nullptr},
    {"os_browser", BuiltIn_GetMinusOne, nullptr},
    {"browser_width", Os_GetBrowserWidth, nullptr},
    {"browser_height", Os_GetBrowserHeight, nullptr},
    {"rollback_current_frame", Rollback_GetCurrentFrame, nullptr},
    {"rollback_confirmed_frame", Rollback_GetConfirmedFrame, nullptr},
    {"rollback_event_id", Rollback_GetEventId, nullptr},
    {"rollback_event_param", Rollback_GetEventParam, nullptr},
    {"rollback_game_running", Rollback_GetGameRunning, nullptr},
    {"rollback_api_server", Rollback_GetApiServer, nullptr},
    {"wallpaper_config", LiveWallpaper_GetConfig, nullptr},
};

} // namespace

// This getter and the four after it appear in neither table above. They stand outside the unnamed
// namespace so that other files can name them in rows of their own. The number handed out is the
// id of a map, and the script looks up the contents through it.
bool BuiltIn_GetAsyncLoad(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_AsyncMapId);
}

// Uses a separate id from async_load's, so the two variables can refer to different maps at the
// same time.
bool BuiltIn_GetEventData(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_EventDataMapId);
}

// The sample counts (2, 4, 8, 16) the device can draw with, as bits.
bool BuiltIn_GetDisplayAA(ZqObjectBase*, int32_t, RValue* out)
{
    // The value is a set, not the highest count: a device that can do 2, 4 and 8 samples reads as
    // 2 + 4 + 8 = 14. A script has to test for a count with a bitwise and, since comparing with 8
    // would miss it.
    return BuiltIn_OutReal(out, g_GraphicsDisplay.msaaSupported);
}

// Hands out the stored step delta and does not measure the clock, so two reads agree as long as
// nothing has rewritten g_StepDelta between them.
bool BuiltIn_GetDeltaTime(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, static_cast<double>(g_StepDelta));
}

// A constant 1, with no question put to the graphics device, so a script cannot use it to learn
// what the device supports.
bool BuiltIn_GetWebGLEnabled(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, 1.0);
}

// Gives other files access to a table that the unnamed namespace hides from them. The array itself
// is passed without a separate length, so a new row needs no count changed here. The table has
// static storage, so the rows stay valid after the return.
BuiltinVariableRows Variable_GameRows()
{
    return BuiltinRows(kGameRows);
}

// The module variables are handed over apart from the game rows, so the caller has to register
// both sets. A row added to this table becomes available through this function only, not through
// Variable_GameRows.
BuiltinVariableRows Variable_ModuleRows()
{
    return BuiltinRows(kModuleRows);
}
