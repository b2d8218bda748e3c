// The builtins of the window itself and of the clipboard. Each has the
// builtin signature; the builtin groups register them.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// The main window as a pointer value.
void F_WindowHandle(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// The graphics device as a pointer value.
void F_WindowDevice(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_ClipboardHasText(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// The clipboard's text; an empty string when it has none.
void F_ClipboardGetText(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Empties the clipboard and puts the text on it when the text is not empty.
void F_ClipboardSetText(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
