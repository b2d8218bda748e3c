/*
 * Hands the window handle, the graphics device and the clipboard text to scripts. The functions
 * keep no state: they read the globals or call the host clipboard and write the answer into the
 * result.
 */
#include "platform/window/Builtins_Window.h"

#include "base/window/MainWindowState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "host/clipboard/HostClipboard.h"
#include "runtime/code/ArgGetters.h"

namespace {

void ResultPointer(RValue& result, void* pointer)
{
    result.ptr = pointer;
    result.flags = 0;
    result.kind = VALUE_PTR;
}

} // namespace

void F_WindowHandle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ResultPointer(result, g_MainWindow.handle);
}

void F_WindowDevice(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    ResultPointer(result, g_GraphicsDisplay.device);
}

void F_ClipboardHasText(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromBool(&result, HostClipboard_HasText());
}

void F_ClipboardGetText(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Even if the text comes back as a temporary, it lives until this call ends, so the pointer
    // stays valid throughout.
    RValue_InitString(&result, HostClipboard_GetText().c_str());
}

void F_ClipboardSetText(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // An empty text leaves the clipboard emptied.
    HostClipboard_SetText(Arg_GetString(args, 0));
}
