#include "library/builtins/Builtins_Library.h"

#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "graphics/textures/Gif_Recording.h"
#include "library/files/Function_File.h"
#include "library/function/Date_Builtins.h"
#include "library/function/GC_Builtins.h"
#include "library/function/GameSpeed_Builtins.h"
#include "library/function/LibraryBuiltin.h"
#include "library/function/Math_Registration.h"
#include "library/function/Variable_Builtins.h"
#include "platform/extension/Extension_Builtins.h"
#include "platform/extension/External_Builtins.h"
#include "platform/input/Window_Builtins.h"
#include "runner/Debug/Debug_Builtins.h"
#include "world/Function/Alarm_Builtins.h"
#include "world/Function/Event_Builtins.h"

void Builtins_RegisterMath()
{
    Math_RegisterKindsAndArrays();
    Math_RegisterNumbers();
    Math_RegisterConversionsAndStrings();
    Math_RegisterGeometry();
    Math_RegisterWeakRefs();
}

void Builtins_RegisterFile() { Function_File_Init(); }

void Builtins_RegisterMisc()
{
    Event_RegisterBuiltins();
    // No native libraries in store builds.
    if (g_fStorePlatform == 0)
        External_RegisterBuiltins();
    Debug_RegisterBuiltins();
    // GIF recording exists for the second data format only.
    if (g_fFormat2)
        Gif_RegisterBuiltins();
    Alarm_RegisterBuiltins();
    Variable_RegisterBuiltins();
    // The collector's builtins exist for the second data format only.
    if (g_fFormat2)
        GC_RegisterBuiltins();
    const LibraryBuiltinRow clipboard[] = {
        {"clipboard_has_text", F_ClipboardHasText, 0},
        {"clipboard_set_text", F_ClipboardSetText, 1},
        {"clipboard_get_text", F_ClipboardGetText, 0},
    };
    Library_AddRows(clipboard);
    Date_RegisterBuiltins();
    GameSpeed_RegisterBuiltins();
    Extension_RegisterBuiltins();
}
