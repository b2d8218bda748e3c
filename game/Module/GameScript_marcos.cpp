// The script file "marcos" holds only macro definitions; its one function
// does nothing.
#include "game/Module/GameScripts_Code.h"

RValue* tsl_Script_marcos(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_marcos", self, result);
    return result;
}
