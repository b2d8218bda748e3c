// Events of o_enemy07_shadow: the translucent afterimage of family 07. Its
// owner makes it, places it, picks its frame, shows, hides and destroys it;
// it only keeps its depth and draws itself.
#include "game/enemies/Enemies_Code.h"

namespace {

constexpr double kAlpha = 0.6;
constexpr double kWhite = 16777215;

} // namespace

void tsl_Object_o_enemy07_shadow_Create_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy07_shadow_Create_0, self, other);
    auto& me = f.me;
    f.Line(1); me[g_var_visible] = false;
}

// Sorted by its own line, as the actors are.
void tsl_Object_o_enemy07_shadow_Step_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy07_shadow_Step_0, self, other);
    auto& me = f.me;
    f.Line(1); me[g_var_depth] = -me[g_var_y];
}

void tsl_Object_o_enemy07_shadow_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_enemy07_shadow_Draw_0, self, other);
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_draw_sprite_ext, me[g_var_sprite_index], me[g_var_image_index], me[g_var_x], me[g_var_y], me[g_var_image_xscale], 1, 0, kWhite, kAlpha);
}
