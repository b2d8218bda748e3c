/*
 * Registers the builtins for messages, high scores, the key map and key and mouse state, and holds
 * the short bodies that pass their arguments on to the modules doing the work. Three name lists
 * fix what is registered and in which order; a separate table gives the function for a name, and
 * names it lacks are looked up among the dialog builtins. Interaction_RegisterBuiltins joins the
 * two sides, so a new builtin needs a row in a name list as well as a function that can be found
 * by name.
 */
#include "world/builtins/Builtins_Interaction.h"

#include "base/console/Console.h"
#include "base/console/RemoteDebugger.h"
#include "base/console/ReportError.h"
#include "base/gamedata/GameData_Header.h"
#include "base/window/ProcessMessages.h"
#include "graphics/text/TextDraw.h"
#include "library/builtins/LibraryBuiltin.h"
#include "library/highscore/HighScore_Table.h"
#include "platform/input/Builtins_IO.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_WindowState.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/Code_Function.h"
#include "world/builtins/Interaction_Dialogs.h"
#include "world/input/Builtins_Gesture.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kMarkerCategory = 1;
constexpr int32_t kAllButtons = -1;
constexpr int32_t kMouse = 0;

// A marker byte of zero means on, and the format flag must be set as well.
bool MarkersOn()
{
    return g_fFormat2 && g_GameHeader.markerByte == 0;
}

LIBRARY_BUILTIN(F_ShowError)
{
    // The error is reported first; the marker is added only once ReportError_Plain has returned.
    ReportError_Plain(Arg_GetString(args, 0));
    if (MarkersOn())
        Debug_AddMarker(kMarkerCategory, "Show error");
}

LIBRARY_BUILTIN(F_ShowInfo)
{
    // Nothing is shown, yet the input state is still cleared, as the call would leave it after a
    // real information window.
    g_pMainConsole->Output("show_info(str) not supported\n");
    IO_Clear();
}

LIBRARY_BUILTIN(F_LoadInfo)
{
    g_pMainConsole->Output("load_info(str) not supported\n");
    RValue_FromReal(&result, 0.0);
}

LIBRARY_BUILTIN(F_HighscoreClear)
{
    HighScore_Clear();
}

LIBRARY_BUILTIN(F_HighscoreAdd)
{
    HighScore_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1));
}

// Positions outside 1 to 10 read as an empty entry.
LIBRARY_BUILTIN(F_HighscoreValue)
{
    RValue_FromReal(&result, HighScore_GetValue(Arg_GetInt32(args, 0)));
}

LIBRARY_BUILTIN(F_HighscoreName)
{
    // The table can answer with null, which becomes an empty string here so that the script still
    // gets a string.
    const char* name = HighScore_GetName(Arg_GetInt32(args, 0));
    RValue_InitString(&result, name != nullptr ? name : "");
}

// Ten rows from y1, (y2 - y1) / 10 apart: the name from x1, the value
// ending at x2, in the current font.
LIBRARY_BUILTIN(F_DrawHighscore)
{
    constexpr int32_t kDefaultSeparation = -1;
    constexpr int32_t kNoWrap = -1;
    const int32_t x1 = Arg_GetInt32(args, 0);
    const int32_t y1 = Arg_GetInt32(args, 1);
    const int32_t x2 = Arg_GetInt32(args, 2);
    // Whole-number division drops the remainder: y1 = 0 and y2 = 205 give a step of 20, so the
    // last of the ten rows starts at 180 and none starts at y2. With y2 above y1 the step is
    // negative and the rows run upwards.
    const int32_t step = (Arg_GetInt32(args, 3) - y1) / kHighScoreEntries;
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes
    // hold any score.
    char value[16];
    for (int32_t position = 1; position <= kHighScoreEntries; ++position)
    {
        const auto y = static_cast<float>(y1 + (position - 1) * step);
        const char* name = HighScore_GetName(position);
        Text_Draw(static_cast<float>(x1), y, name != nullptr ? name : "", kDefaultSeparation, kNoWrap);
        std::snprintf(value, sizeof value, "%d", HighScore_GetValue(position));
        // Measured anew for each row with the same separation and wrap settings as the draw, or
        // the right edges would not line up. With x2 = 300 and a width of 40 the value is drawn
        // from 260.
        const int32_t width = Text_StringWidth(value, kDefaultSeparation, kNoWrap);
        Text_Draw(static_cast<float>(x2 - width), y, value, kDefaultSeparation, kNoWrap);
    }
}

LIBRARY_BUILTIN(F_KeyboardSetMap)
{
    IO_SetKeyMap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

LIBRARY_BUILTIN(F_KeyboardGetMap)
{
    RValue_FromReal(&result, IO_GetKeyMap(Arg_GetInt32(args, 0)));
}

LIBRARY_BUILTIN(F_KeyboardUnsetMap)
{
    IO_ResetKeyMap();
}

LIBRARY_BUILTIN(F_MouseWheelUp)
{
    RValue_FromReal(&result, IO_Wheel_Up(kMouse) ? 1.0 : 0.0);
}

LIBRARY_BUILTIN(F_MouseWheelDown)
{
    RValue_FromReal(&result, IO_Wheel_Down(kMouse) ? 1.0 : 0.0);
}

// The clearing builtins first take in the messages already waiting, so a
// key released before the call cannot come back after it.
LIBRARY_BUILTIN(F_KeyboardClear)
{
    ProcessMessages();
    IO_Clear_Key(Arg_GetInt32(args, 0));
}

LIBRARY_BUILTIN(F_MouseClear)
{
    ProcessMessages();
    // Minus one stands for all buttons; any other number goes to IO_Clear_MouseButton as it is.
    const int32_t button = Arg_GetInt32(args, 0);
    if (button != kAllButtons)
    {
        IO_Clear_MouseButton(button, kMouse);
        return;
    }
    // Buttons count from 1, so the loop includes its upper bound.
    for (int32_t b = 1; b <= kInputButtonsPerDevice; ++b)
        IO_Clear_MouseButton(b, kMouse);
}

LIBRARY_BUILTIN(F_IoClear)
{
    ProcessMessages();
    IO_Clear();
}

LIBRARY_BUILTIN(F_DeviceMouseDbclickEnable)
{
    // The count is tested first, so no argument is read when there is none; a call without
    // arguments turns double clicks off.
    IO_DoubleClickEnabled = argc > 0 && Arg_GetBool(args, 0);
}

// What this platform has no use for: the on-screen keyboard and browser
// input capture.
LIBRARY_BUILTIN(F_NothingHere) {}

// A registration row without a function: Implementation finds that by name when the row is added.
struct InteractionName
{
    const char* name;
    int32_t argumentCount;
};

// The order fixes each builtin's index. The on-screen keyboard rows come
// only with the layer system.
constexpr InteractionName kBefore[] = {
    {"show_message", 1},
    {"show_question", 1},
    {"show_message_async", 1},
    {"show_question_async", 1},
    {"show_error", 2},
    {"show_info", 0},
    {"load_info", 1},
    {"highscore_clear", 0},
    {"highscore_add", 2},
    {"highscore_value", 1},
    {"highscore_name", 1},
    {"draw_highscore", 4},
    {"get_integer", 2},
    {"get_integer_async", 2},
    {"get_string", 2},
    {"get_string_async", 2},
    {"get_login_async", 2},
    {"get_open_filename", 2},
    {"get_save_filename", 2},
    {"get_open_filename_ext", 4},
    {"get_save_filename_ext", 4},
    {"keyboard_get_numlock", 0},
    {"keyboard_set_numlock", 1},
    {"keyboard_key_press", 1},
    {"keyboard_key_release", 1},
    {"keyboard_set_map", 2},
    {"keyboard_get_map", 1},
    {"keyboard_unset_map", 0},
    {"keyboard_check", 1},
    {"keyboard_check_pressed", 1},
    {"keyboard_check_released", 1},
    {"keyboard_check_direct", 1},
    {"mouse_check_button", 1},
    {"mouse_check_button_pressed", 1},
    {"mouse_check_button_released", 1},
    {"mouse_wheel_up", 0},
    {"mouse_wheel_down", 0},
};
// With these four rows present, every row of kAfter gets an index four higher, so both cases must
// keep this place in the order.
constexpr InteractionName kVirtualKeyboard[] = {
    {"keyboard_virtual_show", 4},
    {"keyboard_virtual_hide", 0},
    {"keyboard_virtual_status", 0},
    {"keyboard_virtual_height", 0},
};
constexpr InteractionName kAfter[] = {
    {"keyboard_clear", 1},
    {"mouse_clear", 1},
    {"io_clear", 0},
    {"device_mouse_dbclick_enable", 0},
    {"browser_input_capture", 1},
};

// Searched by name, so the order of these rows has no effect. The show_message, show_question and
// get_ names are left out on purpose: their lookup has to fall through to the dialogs. The
// argument counts here are not what gets registered; AddAll takes those from the name lists, so a
// changed count must be changed there.
constexpr LibraryBuiltinRow kImplementations[] = {
    {"show_error", F_ShowError, 2},
    {"show_info", F_ShowInfo, 0},
    {"load_info", F_LoadInfo, 1},
    {"highscore_clear", F_HighscoreClear, 0},
    {"highscore_add", F_HighscoreAdd, 2},
    {"highscore_value", F_HighscoreValue, 1},
    {"highscore_name", F_HighscoreName, 1},
    {"draw_highscore", F_DrawHighscore, 4},
    {"keyboard_get_numlock", F_KeyboardGetNumlock, 0},
    {"keyboard_set_numlock", F_KeyboardSetNumlock, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2},
    {"keyboard_get_map", F_KeyboardGetMap, 1},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
    {"keyboard_check", F_KeyboardCheck, 1},
    {"keyboard_check_pressed", F_KeyboardCheckPressed, 1},
    {"keyboard_check_released", F_KeyboardCheckReleased, 1},
    {"keyboard_check_direct", F_KeyboardCheckDirect, 1},
    {"mouse_check_button", F_MouseCheckButton, 1},
    {"mouse_check_button_pressed", F_MouseCheckButtonPressed, 1},
    {"mouse_check_button_released", F_MouseCheckButtonReleased, 1},
    {"mouse_wheel_up", F_MouseWheelUp, 0},
    {"mouse_wheel_down", F_MouseWheelDown, 0},
    {"keyboard_clear", F_KeyboardClear, 1},
    {"mouse_clear", F_MouseClear, 1},
    {"io_clear", F_IoClear, 0},
    {"device_mouse_dbclick_enable", F_DeviceMouseDbclickEnable, 0},
    {"keyboard_virtual_show", F_NothingHere, 4},
    {"keyboard_virtual_hide", F_NothingHere, 0},
    {"keyboard_virtual_status", F_NothingHere, 0},
    {"keyboard_virtual_height", F_NothingHere, 0},
    {"browser_input_capture", F_NothingHere, 1},
};

// Compares whole names, case included, and the first match wins. A name without a row gets
// whatever the dialog search returns.
TSLBuiltinFunction Implementation(const char* name)
{
    for (const LibraryBuiltinRow& row : kImplementations)
    {
        if (std::strcmp(row.name, name) == 0)
            return row.function;
    }
    return Interaction_FindDialogBuiltin(name);
}

// Taking the array by reference lets the compiler deduce its length, so a list can grow without a
// count to keep in step.
template <size_t N>
void AddAll(const InteractionName (&names)[N])
{
    for (const InteractionName& n : names)
        Function_Add(n.name, Implementation(n.name), n.argumentCount, 1);
}
} // namespace

// The format flag is read here, at registration, so it must have its final value before this call.
// The gesture builtins come last, so their presence moves none of the indices given out here.
void Interaction_RegisterBuiltins()
{
    AddAll(kBefore);
    if (g_fFormat2)
        AddAll(kVirtualKeyboard);
    AddAll(kAfter);
    if (g_fFormat2)
        Gesture_RegisterBuiltins();
}
