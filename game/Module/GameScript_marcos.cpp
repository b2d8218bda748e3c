// The script file "marcos" holds only macro definitions; its one function
// does nothing.
#include "game/Module/GameScripts_Code.h"

RValue* tsl_Script_marcos(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFunction f(CODE_Script_marcos, self, other, result, argc, argv);
    return f.Return();
}
