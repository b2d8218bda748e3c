/*
 * Answers the keyboard and mouse builtins. The key and button builtins read their arguments and
 * hand an IO_ state function to KeyTest or ButtonTest, which settle the "none" and "any" codes
 * before testing a single one. The direct key check, the Num Lock pair and the made-up key presses
 * go to HostKeyboard instead. Room positions come from the IO_DeviceMouse functions, raw ones
 * straight from g_InputFrame, and GUI ones from g_InputFrame through Display_WindowToGui.
 */
#include "platform/input/Builtins_IO.h"

#include "graphics/drawing/Display_Gui.h"
#include "host/window/HostKeyboard.h"
#include "platform/input/IO_FrameState.h"
#include "runtime/code/ArgGetters.h"

#include <cmath>

namespace {

// Codes 8 .. 254 are the keys the system can report as held.
constexpr int32_t kFirstDirectKey = 8;
constexpr int32_t kLastDirectKey = 254;

// The down, pressed and released checks share this by passing their own IO_Key_ function as test,
// so codes 0 and 1 work alike in all three.
bool KeyTest(bool (*test)(int32_t), int32_t code)
{
    if (code < 0 || code >= kInputKeyCount)
        return false;
    if (code == 0 || code == 1) {
        bool any = false;
        // The scan stops at the first hit. With only key 65 held, code 1 gives true and code 0
        // gives false.
        for (int32_t k = 0; k < kInputKeyCount && !any; ++k)
            any = test(k);
        return code == 1 ? any : !any;
    }
    return test(code);
}

void ButtonTest(RValue& result, bool (*test)(int32_t, int32_t), int32_t code, int32_t device)
{
    bool state = false;
    // Here "any" is -1 and not 1 as for keys, because 1 is a real button. With only button 2 held,
    // -1 gives true and 0 gives false.
    if (code == 0 || code == -1) {
        bool any = false;
        for (int32_t b = 1; b <= kInputButtonsPerDevice && !any; ++b)
            any = test(b, device);
        state = code == -1 ? any : !any;
    } else {
        state = test(code, device);
    }
    RValue_FromBool(&result, state);
}

// Must be asked before indexing deviceX or deviceY of g_InputFrame with a device number from a
// script.
bool DeviceValid(int32_t device)
{
    return device >= 0 && device < kInputDeviceCount;
}

// The conversion yields both coordinates at once and wantX picks one. For a device outside the
// table result stays as the caller passed it, while the raw builtins write 0.
void ResultGui(RValue& result, int32_t device, bool wantX)
{
    if (!DeviceValid(device))
        return;
    double x = 0.0;
    double y = 0.0;
    Display_WindowToGui(g_InputFrame.deviceX[device], g_InputFrame.deviceY[device], &x, &y);
    // floor rounds downwards, so -0.5 becomes -1, where a cast to an integer would give 0.
    RValue_FromReal(&result, std::floor(wantX ? x : y));
}

} // namespace

void F_KeyboardCheck(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromBool(&result, KeyTest(IO_Key_Down, Arg_GetInt32(args, 0)));
}

void F_KeyboardCheckPressed(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromBool(&result, KeyTest(IO_Key_Pressed, Arg_GetInt32(args, 0)));
}

void F_KeyboardCheckReleased(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromBool(&result, KeyTest(IO_Key_Released, Arg_GetInt32(args, 0)));
}

void F_KeyboardCheckDirect(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t code = Arg_GetInt32(args, 0);
    bool down = false;
    // Only code 1 is special here. Code 0 goes on to the host like a single key and does not mean
    // "no key held" as it does in KeyTest.
    if (code == 1) {
        for (int32_t k = kFirstDirectKey; k <= kLastDirectKey && !down; ++k)
            down = HostKeyboard_IsDown(k);
    } else {
        down = HostKeyboard_IsDown(code);
    }
    RValue_FromBool(&result, down);
}

void F_KeyboardGetNumlock(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromBool(&result, HostKeyboard_NumLockOn());
}

void F_KeyboardSetNumlock(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The host call flips the lock, so it is made only when the wanted state differs; otherwise
    // asking for "on" twice would turn it off.
    if (Arg_GetBool(args, 0) != HostKeyboard_NumLockOn())
        HostKeyboard_ToggleNumLock();
}

void F_KeyboardKeyPress(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The flag is the only difference from the release builtin. Neither one sends the other's half
    // of a keystroke.
    HostKeyboard_Inject(Arg_GetInt32(args, 0), true);
}

void F_KeyboardKeyRelease(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    HostKeyboard_Inject(Arg_GetInt32(args, 0), false);
}

bool TSL_KeyboardCheck(int32_t key)
{
    return KeyTest(IO_Key_Down, key);
}

void Mouse_CheckButton(RValue& result, int32_t button, int32_t device)
{
    ButtonTest(result, IO_Button_Down, button, device);
}

void Mouse_CheckButtonPressed(RValue& result, int32_t button, int32_t device)
{
    ButtonTest(result, IO_Button_Pressed, button, device);
}

void Mouse_CheckButtonReleased(RValue& result, int32_t button, int32_t device)
{
    ButtonTest(result, IO_Button_Released, button, device);
}

void F_MouseCheckButton(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Mouse_CheckButton(result, Arg_GetInt32(args, 0), 0);
}

void F_MouseCheckButtonPressed(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Mouse_CheckButtonPressed(result, Arg_GetInt32(args, 0), 0);
}

void F_MouseCheckButtonReleased(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Mouse_CheckButtonReleased(result, Arg_GetInt32(args, 0), 0);
}

void F_DeviceMouseCheckButton(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Scripts give the device first and the button second, the reverse of the parameter order of
    // Mouse_CheckButton.
    Mouse_CheckButton(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 0));
}

void F_DeviceMouseCheckButtonPressed(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Mouse_CheckButtonPressed(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 0));
}

void F_DeviceMouseCheckButtonReleased(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Mouse_CheckButtonReleased(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 0));
}

void F_DeviceMouseX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromInt(&result, IO_DeviceMouseX(Arg_GetInt32(args, 0)));
}

void F_DeviceMouseY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromInt(&result, IO_DeviceMouseY(Arg_GetInt32(args, 0)));
}

void F_DeviceMouseRawX(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t device = Arg_GetInt32(args, 0);
    RValue_FromInt(&result, DeviceValid(device) ? g_InputFrame.deviceX[device] : 0);
}

void F_DeviceMouseRawY(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t device = Arg_GetInt32(args, 0);
    RValue_FromInt(&result, DeviceValid(device) ? g_InputFrame.deviceY[device] : 0);
}

void F_DeviceMouseXToGui(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ResultGui(result, Arg_GetInt32(args, 0), true);
}

void F_DeviceMouseYToGui(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ResultGui(result, Arg_GetInt32(args, 0), false);
}
