// The input rows of the builtin variables: keyboard_key, keyboard_lastkey,
// keyboard_lastchar, keyboard_string, mouse_button, mouse_lastbutton,
// mouse_x and mouse_y. Getters read the frame record; setters write it (and
// the window-side record where a value must outlive the next update).
#pragma once

#include <cstdint>

class ZqObjectBase;
struct RValue;

bool IO_GetCurrentKey(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// The value rounded: 0 .. 255 until the next input update; other values are
// ignored.
bool IO_SetCurrentKey(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool IO_GetLastKey(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// Also makes the window side's current key 0.
bool IO_SetLastKey(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
// The last character as text.
bool IO_GetLastChar(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// A string's first byte, as a signed 8-bit character code; any other value
// changes nothing.
bool IO_SetLastChar(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
// The typed text as UTF-8.
bool IO_GetKeyboardString(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// At most 1024 code points of the UTF-8 text, in both records.
bool IO_SetKeyboardString(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool IO_GetMouseButtonVariable(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// The value rounded: 1 .. 5 until the next input update; other values are
// ignored.
bool IO_SetMouseButton(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool IO_GetMouseLastButtonVariable(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool IO_SetMouseLastButton(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
// Device 0 in room coordinates.
bool IO_GetMouseX(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool IO_GetMouseY(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
