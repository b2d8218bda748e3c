// The script file "marcos" holds only macro definitions; its one function
// does nothing.
#include "game/Module/GameScripts_Code.h"

GAME_SCRIPT(marcos)
{
    return f.Return();
}
