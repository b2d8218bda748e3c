// Brulo's Draw: the blink while dying, the shadow, the body (flashing
// through the flash shader while the rebirth's protection lasts), the
// weapon in his hand, and the glow over the power specials' wind-up.
#include "game/heroes/Heroes_Code.h"
#include "game/Module/GameStrings.h"

#include "game/heroes/BruloFrames.h"
#include "game/player/HeroDraw.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr uint32_t kWhite = 16777215;
// The weapon hangs behind his hand, a pixel lower on the walk's raised
// frames.
constexpr double kWeaponBack = 7;
constexpr double kWeaponHigh = -24;
constexpr double kWeaponRaised = -23;
constexpr int32_t kLastWeaponFrame = 3;

void DrawWeapon(GameFunction& f)
{
    auto& me = f.me;
    const int32_t frame = static_cast<int32_t>(std::lround(me[g_var_image_index].Real()));
    if (frame < 0 || frame > kLastWeaponFrame) return;
    const double dy = frame % 2 == 0 ? kWeaponHigh : kWeaponRaised;
    DrawSpriteExt_Direct(Hero_Self(f), SPR_brulo_weapon, 0, Hero_Single(me[g_var_x] - me[g_var_image_xscale] * kWeaponBack),
                         Hero_Single(me[g_var_y] + dy), Hero_Single(me[g_var_image_xscale]), Hero_Single(me[g_var_image_yscale]), 0.0f,
                         kWhite, 1.0f);
}

} // namespace

GAME_EVENT(o_brulo, Draw, 0)
{
    bool flash = false;
    if (!Hero_DrawBegin(f, flash)) return;
    f.Line(5); const HeroFrameOffset o = Hero_FrameOffset(kBruloFrameOffsets, me[g_var_image_index]);
    f.Line(6); f.Script(tsl_Script_draw_spr, me[g_var_sprite_index], f.Call(g_fn_round, me[g_var_image_index]),
                        me[g_var_x] + me[g_var_image_xscale] * o.dx, me[g_var_y] + o.dy, me[g_var_image_xscale], me[g_var_image_yscale]);
    f.Line(7); if (global[g_var_wpn][me[g_var_n]]) DrawWeapon(f);
    f.Line(8); Hero_DrawEnd(f, flash);
    f.Line(9); if (me[g_var_anim_index] != 0) return;
    const GameValue anim = me[g_var_anim];
    f.Line(10); if (anim == kSkill) Hero_DrawGlow(f, 7, -26, 1.0f);
    else if (anim == kSkill2) Hero_DrawGlow(f, -5, -22, 1.0f);
    else if (anim == kSkill3) Hero_DrawGlow(f, 5, -26, 1.0f);
}
