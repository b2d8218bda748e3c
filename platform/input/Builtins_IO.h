// The keyboard and mouse builtins: the step's key and button tests, the
// keyboard as the system reports it, made-up key presses (into this
// program's own queue only), and the positions of the mouse and touch
// devices. Each has the builtin signature; the builtin groups register them.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// Key tests: code 0 is true when no key has the state, 1 when any has it,
// 2 .. 255 test that key; other codes are false.
void F_KeyboardCheck(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardCheckPressed(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardCheckReleased(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardCheckDirect(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardGetNumlock(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardSetNumlock(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardKeyPress(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_KeyboardKeyRelease(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

// The held-key test of keyboard_check, for game code that calls it directly.
bool TSL_KeyboardCheck(int32_t key);

// Button tests of a device into result, as the button builtins answer them.
void Mouse_CheckButton(RValue& result, int32_t button, int32_t device);
void Mouse_CheckButtonPressed(RValue& result, int32_t button, int32_t device);
void Mouse_CheckButtonReleased(RValue& result, int32_t button, int32_t device);

// Button tests of device 0 (mouse_*) or of a device (device_mouse_*):
// code 0 is true when none of buttons 1 .. 5 has the state, -1 when any
// has it, 1 .. 5 test that button; other codes are false.
void F_MouseCheckButton(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_MouseCheckButtonPressed(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_MouseCheckButtonReleased(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseCheckButton(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseCheckButtonPressed(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                     RValue* args);
void F_DeviceMouseCheckButtonReleased(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                      RValue* args);

// Device positions: in the room, in the client area (raw) and in the GUI.
void F_DeviceMouseX(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseY(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseRawX(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseRawY(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseXToGui(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_DeviceMouseYToGui(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
