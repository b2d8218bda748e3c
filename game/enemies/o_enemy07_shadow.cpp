// Events of o_enemy07_shadow: the translucent afterimage of family 07. Its
// owner makes it, places it, picks its frame, shows, hides and destroys it;
// it only keeps its depth and draws itself.
#include "game/enemies/Enemies_Code.h"

GAME_EVENT(o_enemy07_shadow, Create, 0)
{
    f.Line(1); me[g_var_visible] = false;
}

// Sorted by its own line, as the actors are.
GAME_EVENT(o_enemy07_shadow, Step, 0)
{
    f.Line(1); me[g_var_depth] = -me[g_var_y];
}
