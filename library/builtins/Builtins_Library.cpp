#include "library/builtins/Builtins_Library.h"

#include "library/files/Function_File.h"
#include "library/function/Alarm_Builtins.h"
#include "library/function/Event_Builtins.h"
#include "library/function/GameSpeed_Builtins.h"
#include "library/function/Math_Registration.h"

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
    Alarm_RegisterBuiltins();
    GameSpeed_RegisterBuiltins();
}
