// Tarren's Draw: the blink while dying, the shadow, the body (flashing
// through the flash shader while spawn protection lasts), the weapon in its
// hand and the overlay of the supers' first frame.
#include "game/heroes/Heroes_Code.h"
#include "game/Module/GameStrings.h"

#include "game/heroes/TarrenFrames.h"
#include "game/player/HeroDraw.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"

#include <cstdint>

namespace {

constexpr uint32_t kWhite = 16777215;

void DrawWeapon(GameFunction& f)
{
    auto& me = f.me;
    for (const HeroWeaponHold& hold : kTarrenWeaponHolds) {
        if (me[g_var_image_index] != hold.frame) continue;
        const GameValue dir = me[g_var_image_xscale];
        DrawSpriteExt_Direct(Hero_Self(f), SPR_tarren_weapon, 0, Hero_Single(me[g_var_x] + dir * hold.dx), Hero_Single(me[g_var_y] + hold.dy),
                             Hero_Single(dir), 1.0f, Hero_Single(dir * hold.angle), kWhite, 1.0f);
        return;
    }
}

} // namespace

GAME_EVENT(o_tarren, Draw, 0)
{
    bool flash = false;
    if (!Hero_DrawBegin(f, flash)) return;
    f.Line(5); const HeroFrameOffset o = Hero_FrameOffset(kTarrenBodyOffsets, me[g_var_image_index]);
    f.Line(6); f.Script(tsl_Script_draw_spr, me[g_var_sprite_index], f.Call(g_fn_round, me[g_var_image_index]), me[g_var_x] + o.dx * me[g_var_image_xscale], me[g_var_y] + o.dy, me[g_var_image_xscale], me[g_var_image_yscale]);
    f.Line(7); if (global[g_var_wpn][me[g_var_n]] != 0) DrawWeapon(f);
    f.Line(8); Hero_DrawEnd(f, flash);
    f.Line(9); if (me[g_var_anim_index] == 0) {
        f.Line(10); if (me[g_var_anim] == kSkill) Hero_DrawGlow(f, 5, -19, Hero_Single(me[g_var_image_yscale]));
        f.Line(11); if (me[g_var_anim] == kSkill2) Hero_DrawGlow(f, -3, -21, Hero_Single(me[g_var_image_yscale]));
    }
}
