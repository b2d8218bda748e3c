/*
 * Gives scripts their gamepad functions, as builtins working on a table of pad slots. A builtin
 * that asks about a device takes the slot number as argument 0, looks up the pad and writes its
 * answer to result; a slot outside the table gives a neutral answer such as 0, false or a short
 * text. Button and axis codes go through the slot's mapping before the pad sees them.
 * Gamepad_RegisterBuiltins loads the mappings and XInput, then registers the names. Between calls,
 * this code itself remembers only whether it has warned about a missing controller service.
 */
#include "platform/input/Builtins_Gamepad.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "library/builtins/LibraryBuiltin.h"
#include "platform/input/CGamepad.h"
#include "platform/input/GamepadMapping.h"
#include "platform/input/GamepadMapping_Database.h"
#include "platform/input/Gamepad_Codes.h"
#include "platform/input/Gamepad_Devices.h"
#include "platform/input/Gamepad_Slots.h"
#include "platform/input/Gamepad_StandardPads.h"

namespace {

constexpr const char* kControllerServiceName = "SDL game controller subsystem";
// Given to the script as an ordinary string result by the mapping and guid getters, so a script
// has to compare the text to notice it.
constexpr const char* kOutOfRange = "device index out of range";

// The pointer is null for a number outside the table, so callers must test it before use.
CGamepad* PadArg(const RValue* args)
{
    return Gamepad_Get(Arg_GetInt32(args, 0));
}

// The value builtins say once that the controller service is missing; they
// go on answering (joystick slots still work).
void CheckSupport()
{
    // Shared by all the builtins that call this, so the warning appears once per run and not once
    // per frame.
    static bool s_warned = false;
    if (StandardPads_IsLoaded() || s_warned)
        return;
    s_warned = true;
    g_pDebugConsole->Output("!!!!! %s not found. Gamepad support disabled", kControllerServiceName);
}

struct PadCode
{
    const CGamepad* pad; // null outside the table
    int32_t code;        // through the slot's code mapping
};

// The (pad, code) arguments of a value builtin.
PadCode ReadPadCode(const RValue* args, int32_t (*map)(int32_t slot, int32_t code))
{
    CheckSupport();
    const int32_t slot = Arg_GetInt32(args, 0);
    const int32_t code = Arg_GetInt32(args, 1);
    // The mapping works from the slot number and runs even when the pad is null, so callers need
    // to test only the pad, not the code.
    return PadCode{Gamepad_Get(slot), map(slot, code)};
}

// The setting is chosen by a pointer to member, so the threshold and the dead zone share one
// getter. Without a pad the answer is 0.
float Setting(const RValue* args, float CGamepad::*setting)
{
    const CGamepad* pad = PadArg(args);
    return pad != nullptr ? pad->*setting : 0.0f;
}

// Stores a setting of 0 .. 1; any other value (NaN too) is a script error.
void SetSetting(const RValue* args, float CGamepad::*setting, const char* error)
{
    CGamepad* pad = PadArg(args);
    // Leaves before the value is looked at, so an unknown pad is ignored silently even if the
    // value is out of range.
    if (pad == nullptr)
        return;
    const double value = Arg_GetReal(args, 1);
    // Written as a negated range test because each comparison with NaN is false: the inner test
    // fails and the error is raised, where "below 0 or above 1" would let NaN through. Both 0 and
    // 1 are accepted; 1.5 is reported and the old setting stays.
    if (!(value >= 0.0 && value <= 1.0)) {
        ReportError_Plain(error);
        return;
    }
    pad->*setting = static_cast<float>(value);
}

LIBRARY_BUILTIN(F_GamepadIsSupported)
{
    RValue_FromBool(&result, Gamepad_IsSupported());
}

LIBRARY_BUILTIN(F_GamepadGetDeviceCount)
{
    RValue_FromReal(&result, Gamepad_Count());
}

LIBRARY_BUILTIN(F_GamepadIsConnected)
{
    const CGamepad* pad = PadArg(args);
    // A slot can exist with no device attached, so finding the pad is not enough.
    RValue_FromBool(&result, pad != nullptr && pad->m_connected);
}

LIBRARY_BUILTIN(F_GamepadGetDescription)
{
    const CGamepad* pad = PadArg(args);
    RValue_InitString(&result, pad != nullptr ? pad->m_description : "");
}

LIBRARY_BUILTIN(F_GamepadGetButtonThreshold)
{
    RValue_FromReal(&result, Setting(args, &CGamepad::m_buttonThreshold));
}

LIBRARY_BUILTIN(F_GamepadSetButtonThreshold)
{
    SetSetting(args, &CGamepad::m_buttonThreshold,
               "gamepad_set_button_threshold() - Button threshold is outside the accepted range");
}

LIBRARY_BUILTIN(F_GamepadGetAxisDeadzone)
{
    RValue_FromReal(&result, Setting(args, &CGamepad::m_axisDeadzone));
}

LIBRARY_BUILTIN(F_GamepadSetAxisDeadzone)
{
    SetSetting(args, &CGamepad::m_axisDeadzone, "gamepad_set_axis_deadzone() - Axis dead zone is outside the accepted range");
}

LIBRARY_BUILTIN(F_GamepadButtonCount)
{
    const CGamepad* pad = PadArg(args);
    RValue_FromReal(&result, pad != nullptr ? pad->GetButtonCount() : 0);
}

// One button test of the mapped code; false for a pad outside the table.
template <bool (CGamepad::*Test)(int32_t) const>
LIBRARY_BUILTIN(ButtonTest)
{
    // The test is a template argument, so each of the three button checks becomes a function of
    // its own with the plain builtin signature that the table needs.
    const PadCode p = ReadPadCode(args, Gamepad_MapButton);
    RValue_FromBool(&result, p.pad != nullptr && (p.pad->*Test)(p.code));
}

LIBRARY_BUILTIN(F_GamepadButtonValue)
{
    const PadCode p = ReadPadCode(args, Gamepad_MapButton);
    RValue_FromReal(&result, p.pad != nullptr ? p.pad->GetButtonValue(p.code) : 0.0);
}

LIBRARY_BUILTIN(F_GamepadAxisCount)
{
    const CGamepad* pad = PadArg(args);
    RValue_FromReal(&result, pad != nullptr ? pad->GetAxisCount() : 0);
}

LIBRARY_BUILTIN(F_GamepadAxisValue)
{
    const PadCode p = ReadPadCode(args, Gamepad_MapAxis);
    // Uses the axis mapping; giving it the button mapping would translate the code by the wrong
    // table.
    RValue_FromReal(&result, p.pad != nullptr ? p.pad->GetAxisValue(p.code) : 0.0);
}

LIBRARY_BUILTIN(F_GamepadHatValue)
{
    // Hat numbers have no code mapping, so this reads its arguments itself instead of using
    // ReadPadCode.
    CheckSupport();
    const CGamepad* pad = PadArg(args);
    const int32_t hat = Arg_GetInt32(args, 1);
    RValue_FromReal(&result, pad != nullptr ? pad->GetHatValue(hat) : 0);
}

LIBRARY_BUILTIN(F_GamepadHatCount)
{
    const CGamepad* pad = PadArg(args);
    RValue_FromReal(&result, pad != nullptr ? pad->GetHatCount() : 0);
}

LIBRARY_BUILTIN(F_GamepadRemoveMapping)
{
    // Sets no result, and does nothing when there is no pad.
    if (CGamepad* pad = PadArg(args))
        pad->RemoveMapping();
}

LIBRARY_BUILTIN(F_GamepadTestMapping)
{
    CGamepad* pad = PadArg(args);
    const char* text = Arg_GetString(args, 1);
    if (pad != nullptr)
        pad->TestMapping(text);
}

LIBRARY_BUILTIN(F_GamepadGetMapping)
{
    const CGamepad* pad = PadArg(args);
    // Three answers are possible, all of them strings: the out-of-range text, the mapping written
    // out, or "no mapping" for a pad that has none.
    if (pad == nullptr)
        RValue_InitString(&result, kOutOfRange);
    else if (const GamepadMapping* mapping = pad->GetMapping())
        RValue_InitString(&result, mapping->ToString().c_str());
    else
        RValue_InitString(&result, "no mapping");
}

LIBRARY_BUILTIN(F_GamepadGetGuid)
{
    const CGamepad* pad = PadArg(args);
    if (pad == nullptr)
        RValue_InitString(&result, kOutOfRange);
    else
        RValue_InitString(&result, pad->GetGUID().empty() ? "none" : pad->GetGUID().c_str());
}

LIBRARY_BUILTIN(F_GamepadSetVibration)
{
    CheckSupport();
    CGamepad* pad = PadArg(args);
    // Both strengths are read before the pad is tested, so the arguments are converted in the same
    // way whether or not the pad exists. They are passed on without a range check here.
    const double left = Arg_GetReal(args, 1);
    const double right = Arg_GetReal(args, 2);
    if (pad != nullptr)
        pad->SetVibration(static_cast<float>(left), static_cast<float>(right));
}

LIBRARY_BUILTIN(F_GamepadAddHardwareMappingFromString)
{
    GamepadMapping_AddFromString(Arg_GetString(args, 0));
}

LIBRARY_BUILTIN(F_GamepadAddHardwareMappingFromFile)
{
    // The loader's return value goes back to the script, while the string version above gives no
    // result.
    RValue_FromReal(&result, GamepadMapping_LoadFile(Arg_GetString(args, 0)));
}

LIBRARY_BUILTIN(F_GamepadGetHardwareMappings)
{
    RValue_InitString(&result, GamepadMapping_DatabaseText().c_str());
}

LIBRARY_BUILTIN(F_GamepadSetColour)
{
    // Reads none of its arguments and answers 0 for each pad; both spellings in the table lead
    // here.
    CheckSupport();
    RValue_FromReal(&result, 0.0);
}

LIBRARY_BUILTIN(F_GamepadSetOption)
{
    CheckSupport();
    const int32_t slot = Arg_GetInt32(args, 0);
    // Logs the option's name and answers false whatever the option is; the third argument, the
    // value, is not read.
    g_pDebugConsole->Output("Failed to set option '%s' for gamepad %d.\n", Arg_GetString(args, 1), slot);
    RValue_FromBool(&result, false);
}

LIBRARY_BUILTIN(F_GamepadGetOption)
{
    CheckSupport();
    const int32_t slot = Arg_GetInt32(args, 0);
    // Only logs; result is left as the caller set it up.
    g_pDebugConsole->Output("Could not get option '%s' for gamepad %d.\n", Arg_GetString(args, 1), slot);
}

} // namespace

void Gamepad_RegisterBuiltins()
{
    // Mappings and XInput are loaded before the names are registered, so no script can reach a
    // builtin ahead of them.
    GamepadMapping_LoadStartup();
    XInput_Load();
    // Each row holds the script name, the function and the argument count. The builtins index args
    // without checking how many there are, so the count must cover the highest index read:
    // gamepad_set_vibration reads 0 to 2 and therefore needs 3.
    const LibraryBuiltinRow rows[] = {
        {"gamepad_is_supported", F_GamepadIsSupported, 0},
        {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0},
        {"gamepad_is_connected", F_GamepadIsConnected, 1},
        {"gamepad_get_description", F_GamepadGetDescription, 1},
        {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1},
        {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2},
        {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1},
        {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2},
        {"gamepad_button_count", F_GamepadButtonCount, 1},
        {"gamepad_button_check", ButtonTest<&CGamepad::ButtonDown>, 2},
        {"gamepad_button_check_pressed", ButtonTest<&CGamepad::ButtonPressed>, 2},
        {"gamepad_button_check_released", ButtonTest<&CGamepad::ButtonReleased>, 2},
        {"gamepad_button_value", F_GamepadButtonValue, 2},
        {"gamepad_axis_count", F_GamepadAxisCount, 1},
        {"gamepad_axis_value", F_GamepadAxisValue, 2},
        {"gamepad_hat_value", F_GamepadHatValue, 2},
        {"gamepad_hat_count", F_GamepadHatCount, 1},
        {"gamepad_remove_mapping", F_GamepadRemoveMapping, 1},
        {"gamepad_test_mapping", F_GamepadTestMapping, 2},
        {"gamepad_get_mapping", F_GamepadGetMapping, 1},
        {"gamepad_get_guid", F_GamepadGetGuid, 1},
        {"gamepad_set_vibration", F_GamepadSetVibration, 3},
        {"gamepad_add_hardware_mapping_from_string", F_GamepadAddHardwareMappingFromString, 1},
        {"gamepad_add_hardware_mapping_from_file", F_GamepadAddHardwareMappingFromFile, 1},
        {"gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0},
        {"gamepad_set_color", F_GamepadSetColour, 2},
        {"gamepad_set_colour", F_GamepadSetColour, 2},
        {"gamepad_set_option", F_GamepadSetOption, 3},
        {"gamepad_get_option", F_GamepadGetOption, 2},
    };
    Library_AddRows(rows);
}
