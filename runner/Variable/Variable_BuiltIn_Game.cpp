// The game-wide builtin variables: script arguments, constants, the game's
// identity and folders, clocks and dates, and the rows whose state belongs
// to the input, display and audio modules. Until the display and audio
// modules provide their state, their rows read the neutral value (0, -1 where the state is
// an id, an empty string for texts) and ignore writes. The room rows are in
// Variable_BuiltIn_Room, the score, lives and caption rows in
// Variable_GameState.
#include "runner/Variable/Variable_BuiltIn_Rows.h"

#include "audio/Builtins_AudioBus.h"
#include "graphics/d3d11/SurfaceTable.h"
#include "library/files/TempDirectory.h"
#include "library/function/Date_Time.h"
#include "platform/input/IO_Variables.h"
#include "platform/system/Os_Builtins.h"
#include "runner/Base/Console.h"
#include "runner/Run/Run_Dispatch.h"
#include "runner/Run/Run_Event.h"
#include "runner/Run/Run_Frame.h"
#include "runner/Run/Run_Step.h"
#include "runner/Run/Timing.h"
#include "runner/Runner/GameData_Header.h"
#include "runner/Variable/Variable_ArgumentRelative.h"
#include "runner/Variable/Variable_BuiltIn_Room.h"
#include "runner/Variable/Variable_GameState.h"
#include "runner/Win32/ForgeloomM/PlatformServices.h"
#include "runner/Win32/ForgeloomM/SaveArea.h"
#include "runtime/Code/ReportError.h"
#include "world/Room/Room_Life.h"

#include <ctime>
#include <limits>
#include <string>

namespace {

// Gives the text getters one way to answer: whatever out held is replaced by a string value, and
// the result is true in every case. A null text becomes an empty string, so a getter may hand over
// a pointer without testing it first.
bool OutString(RValue* out, const char* text)
{
    // The old value goes first, because once the string is written over it nothing is left to
    // release it by. For the same reason text must not point into the string that out holds on
    // entry.
    RValue_Destroy(out);
    // Clears the flags that belonged to the old value, so that none of them carries over to the
    // string.
    out->flags = 0;
    RValue_InitString(out, text != nullptr ? text : "");
    return true;
}

// out := a new string of the text with a separator appended unless the text
// already ends in '/' or '\'; an empty text stays empty.
bool RValue_SetDirectoryString(RValue* out, const std::string& text)
{
    // The empty test has to come first, since back() on an empty string is undefined behaviour. It
    // also keeps an unset folder from turning into a lone "\", which on Windows names the root of
    // the current drive. Both "saves/" and "saves\" pass through unchanged.
    if (text.empty() || text.back() == '/' || text.back() == '\\')
        return OutString(out, text.c_str());
    // "C:\game" becomes "C:\game\", so a script can append a file name directly. The joined text
    // is a temporary that is destroyed when this statement ends, so nothing may hold on to the
    // pointer passed here.
    return OutString(out, (text + "\\").c_str());
}

// Before the room drawing makes it, the id that names no surface.
bool GetApplicationSurface(ZqObjectBase*, int32_t, RValue* out)
{
    // The id is asked for on every read and not remembered here, so a script sees a new surface id
    // as soon as the surface table has one.
    return BuiltIn_OutReal(out, GR_Surface_GetApplicationSurface());
}

// Scripts receive the flag as a real, 1 for true and 0 for false.
bool GetArgumentRelative(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_ArgumentRelative ? 1.0 : 0.0);
}

// The running script's arguments are the execution engine's: until it
// publishes them, no script has any, so argument0..15 read undefined and
// argument[i] is refused.
bool GetArgument(ZqObjectBase*, int32_t, RValue*)
{
    // The index is not looked at, so argument[0] and argument[20] fail with the same text. out
    // stays unwritten, which means a caller has to check for false before it uses the value.
    ReportError("illegal access of argument, argument is not provided to script");
    return false;
}

// Builds a pointer value from -1, which sets every bit of v64. That keeps it distinct from
// pointer_null, and the kind VALUE_PTR keeps it distinct from the plain number -1.
bool GetPointerInvalid(ZqObjectBase*, int32_t, RValue* out)
{
    // v64 is about to be overwritten, and the old value may be reachable only through it, so the
    // release cannot wait until after the write.
    RValue_Destroy(out);
    out->v64 = -1;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

// The zero payload alone would not tell a null pointer from the number 0; the kind VALUE_PTR does,
// so both fields have to be set together.
bool GetPointerNull(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

// A quiet NaN passes through arithmetic without trapping. In C++ it compares unequal to
// everything, itself included, so native code that receives it needs std::isnan and not ==.
bool GetNaN(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, std::numeric_limits<double>::quiet_NaN());
}

// Gives positive infinity; no row in this file supplies the negative one.
bool GetInfinity(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, std::numeric_limits<double>::infinity());
}

// Accepts a write without looking at the value or storing it, and still answers true. The row
// reads through BuiltIn_GetZero, so after transition_kind = 5 the variable reads 0 as before. The
// message is printed on each write, not just the first.
bool SetTransitionKind(ZqObjectBase*, int32_t, const RValue*)
{
    // The main console has to exist before a script can reach this setter, because the pointer is
    // used directly.
    g_pMainConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    return true;
}

// Reads the header at the time of the call and keeps no copy, so the id follows whatever the
// header holds at that moment.
bool GetGameId(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_GameHeader.gameId);
}

// Only a null name gets the default title. A name that is present but empty is returned as an
// empty string.
bool GetGameDisplayName(ZqObjectBase*, int32_t, RValue* out)
{
    return OutString(out, g_GameHeader.displayName != nullptr ? g_GameHeader.displayName : "Made with Forgeloom");
}

// There is no default title here: a null project name goes on to OutString, which turns it into an
// empty string.
bool GetGameProjectName(ZqObjectBase*, int32_t, RValue* out)
{
    return OutString(out, g_GameHeader.projectName);
}

// The closing separator lets a script write game_save_id + "a.txt" and get a path inside the save
// folder.
bool GetGameSaveId(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, GetSavePrePend());
}

bool GetTempDirectory(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, TempDirectory_Get());
}

// This folder comes from GetGameFileDirectory, while program_directory comes from
// GetExecutableFolder. They are two separate queries, so code must not assume that the answers are
// equal.
bool GetWorkingDirectory(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, GetGameFileDirectory());
}

bool GetProgramDirectory(ZqObjectBase*, int32_t, RValue* out)
{
    return RValue_SetDirectoryString(out, GetExecutableFolder());
}

bool GetCurrentTime(ZqObjectBase*, int32_t, RValue* out)
{
    // The division is done before the cast, on whole numbers, so the remainder is dropped: a time
    // of 16667 reads as 16, not 16.667.
    return BuiltIn_OutReal(out, static_cast<double>(Timing_GetTime() / 1000));
}

bool GetRoom(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, Room_CurrentIndex());
}

// This is the rate that frame timing measured. The room_speed row has its own getter and may well
// give a different number.
bool GetFps(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_FrameTiming.measuredRate);
}

// Makes one getter for each global. The variable's address is a template argument, so every
// instance has the plain signature that the row table needs and carries no state of its own. The
// variable is read when the getter is called: with g_EventType at 3, event_type gives 3. Only an
// int32_t with static storage can be named here.
template <int32_t* Value>
bool GetInt32(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, *Value);
}

// Makes one getter for each calendar field, from a pointer to a std::tm member and an offset that
// turns C's counting into the script's. tm_year counts from 1900, so a stored 100 gives 2000.
// tm_mon runs from 0 to 11, so January's 0 gives 1. The other rows add 0, which leaves
// current_weekday with C's numbering, where Sunday is 0.
template <int std::tm::*Field, int Offset>
bool GetDatePart(ZqObjectBase*, int32_t, RValue* out)
{
    // Zeroed so that no field is read uninitialised, even if the call below were to leave one
    // unset.
    std::tm now = {};
    // Each variable asks for the time afresh, so two reads need not belong to the same moment. If
    // current_hour is read at 10:59:59 and current_minute just after 11:00:00, the script gets 10
    // and 0.
    Date_GetNow(&now);
    return BuiltIn_OutReal(out, now.*Field + Offset);
}

// A row holds the script name, the getter and the setter. A null setter makes the variable
// read-only, while BuiltIn_SetIgnored takes the write and drops it, so the two are not
// interchangeable. The room, background and view rows name a member and its type, and the store
// mode goes with that type: Rounded for 32-bit integers, RuleH for uint8_t flags, Float for
// floats. The color and colour spellings share one member, so a write through background_color
// also shows in background_colour; keep such pairs in step when changing either.
const BuiltinVariableRow kGameRows[] = {
    {"argument_relative", GetArgumentRelative, nullptr},
    {"argument", GetArgument, BuiltIn_SetIgnored},
    {"argument0", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument1", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument2", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument3", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument4", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument5", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument6", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument7", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument8", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument9", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument10", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument11", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument12", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument13", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument14", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument15", BuiltIn_GetUndefined, BuiltIn_SetIgnored},
    {"argument_count", BuiltIn_GetZero, nullptr},
    {"debug_mode", BuiltIn_GetZero, nullptr},
    {"pointer_invalid", GetPointerInvalid, nullptr},
    {"pointer_null", GetPointerNull, nullptr},
    {"undefined", BuiltIn_GetUndefined, nullptr},
    {"NaN", GetNaN, nullptr},
    {"infinity", GetInfinity, nullptr},
    {"room", GetRoom, BuiltIn_SetIgnored},
    {"room_first", BuiltIn_GetRoomFirst, nullptr},
    {"room_last", BuiltIn_GetRoomLast, nullptr},
    {"transition_kind", BuiltIn_GetZero, SetTransitionKind},
    {"transition_steps", BuiltIn_GetZero, BuiltIn_SetIgnored},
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
    {"background_width", BuiltIn_GetZero, nullptr},
    {"background_height", BuiltIn_GetZero, nullptr},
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
     BuiltIn_SetViewField<float, &RoomView::xview, RoomStore::Float>},
    {"view_yview", BuiltIn_GetViewField<float, &RoomView::yview>,
     BuiltIn_SetViewField<float, &RoomView::yview, RoomStore::Float>},
    {"view_wview", BuiltIn_GetViewField<float, &RoomView::wview>,
     BuiltIn_SetViewField<float, &RoomView::wview, RoomStore::Float>},
    {"view_hview", BuiltIn_GetViewField<float, &RoomView::hview>,
     BuiltIn_SetViewField<float, &RoomView::hview, RoomStore::Float>},
    {"view_xport", BuiltIn_GetViewField<int32_t, &RoomView::xport>,
     BuiltIn_SetViewField<int32_t, &RoomView::xport, RoomStore::Rounded>},
    {"view_yport", BuiltIn_GetViewField<int32_t, &RoomView::yport>,
     BuiltIn_SetViewField<int32_t, &RoomView::yport, RoomStore::Rounded>},
    {"view_wport", BuiltIn_GetViewField<int32_t, &RoomView::wport>,
     BuiltIn_SetViewField<int32_t, &RoomView::wport, RoomStore::Rounded>},
    {"view_hport", BuiltIn_GetViewField<int32_t, &RoomView::hport>,
     BuiltIn_SetViewField<int32_t, &RoomView::hport, RoomStore::Rounded>},
    {"view_angle", BuiltIn_GetViewField<float, &RoomView::angle>,
     BuiltIn_SetViewField<float, &RoomView::angle, RoomStore::Float>},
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
    {"fps_real", BuiltIn_GetZero, nullptr},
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
    {"event_action", BuiltIn_GetZero, nullptr},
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
    {"rollback_current_frame", BuiltIn_GetZero, nullptr},
    {"rollback_confirmed_frame", BuiltIn_GetZero, nullptr},
    {"rollback_event_id", BuiltIn_GetZero, nullptr},
    {"rollback_event_param", BuiltIn_GetUndefined, nullptr},
    {"rollback_game_running", BuiltIn_GetZero, nullptr},
    {"rollback_api_server", BuiltIn_GetEmptyString, nullptr},
    {"wallpaper_config", BuiltIn_GetUndefined, nullptr},
};

} // namespace

// This getter and the four after it stand outside the unnamed namespace and appear in neither
// table above, so they can be used by name from other files. The value is the number in
// g_AsyncMapId at the time of the read.
bool BuiltIn_GetAsyncLoad(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, g_AsyncMapId);
}

// Reads -1, the neutral value for an id. The call is passed on whole, so the answer stays the same
// as that of the other rows that use BuiltIn_GetMinusOne.
bool BuiltIn_GetEventData(ZqObjectBase* self, int32_t arrayIndex, RValue* out)
{
    return BuiltIn_GetMinusOne(self, arrayIndex, out);
}

// Reads 0 without asking the display. self and arrayIndex are handed on only because the shared
// getter has the same signature.
bool BuiltIn_GetDisplayAA(ZqObjectBase* self, int32_t arrayIndex, RValue* out)
{
    return BuiltIn_GetZero(self, arrayIndex, out);
}

// The delta goes out unscaled, so scripts see it in the unit that g_StepDelta is kept in, and a
// change of that unit would reach them directly. The cast to double is exact for whole numbers up
// to 2 to the power of 53.
bool BuiltIn_GetDeltaTime(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, static_cast<double>(g_StepDelta));
}

// A constant 1 that consults no graphics state, so it tells a script nothing about the device in
// use.
bool BuiltIn_GetWebGLEnabled(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, 1.0);
}

// The array is passed without a count, so a new row in kGameRows needs no number changed here. The
// table has static storage and is const, so the rows outlive any caller and cannot be altered
// through their own names.
BuiltinVariableRows Variable_GameRows()
{
    return BuiltinRows(kGameRows);
}

// No name in kModuleRows also stands in kGameRows. Keep it that way when adding a row, because
// nothing here decides which of two equal names would win.
BuiltinVariableRows Variable_ModuleRows()
{
    return BuiltinRows(kModuleRows);
}
