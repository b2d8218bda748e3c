// Tarren's Draw: the blink while dying, the shadow, the body (flashing
// through the flash shader while spawn protection lasts), the weapon in its
// hand and the overlay of the supers' first frame.
#include "game/heroes/Heroes_Code.h"

#include "game/heroes/TarrenFrames.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"

#include <cstdint>

namespace {

const GameString kDie("die");
const GameString kSkill("skill");
const GameString kSkill2("skill2");

constexpr int32_t kFlashShader = 0;
constexpr int32_t kWeaponSprite = 118;
constexpr int32_t kOverlaySprite = 35;
constexpr uint32_t kWhite = 16777215;
constexpr float kOverlayAlpha = 0.8f;

float Single(const GameValue& v)
{
    return static_cast<float>(v.Real());
}

CInstance* Self(GameFunction& f)
{
    return static_cast<CInstance*>(f.self);
}

void DrawWeapon(GameFunction& f)
{
    auto& me = f.me;
    for (const HeroWeaponHold& hold : kTarrenWeaponHolds) {
        if (me[g_var_image_index] != hold.frame) continue;
        const GameValue dir = me[g_var_image_xscale];
        DrawSpriteExt_Direct(Self(f), kWeaponSprite, 0, Single(me[g_var_x] + dir * hold.dx), Single(me[g_var_y] + hold.dy),
                             Single(dir), 1.0f, Single(dir * hold.angle), kWhite, 1.0f);
        return;
    }
}

// The overlay shows one sub-image per 10 steps of the state.
void DrawOverlay(GameFunction& f, double dx, double dy)
{
    auto& me = f.me;
    const GameValue dir = me[g_var_image_xscale];
    DrawSpriteExt_Direct(Self(f), kOverlaySprite, Single(f.Call(g_fn_floor, me[g_var_anim_time] / 10)),
                         Single(me[g_var_x] + dir * dx), Single(me[g_var_y] + dy), Single(dir), Single(me[g_var_image_yscale]),
                         0.0f, kWhite, kOverlayAlpha);
}

} // namespace

void tsl_Object_o_tarren_Draw_0(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_Draw_0, self, other);
    auto& me = f.me;
    f.Line(1); if (me[g_var_anim] == kDie && f.Script(tsl_Script_less_time, 2, 1)) return;
    f.Line(2); f.Script(tsl_Script_draw_shadow);
    f.Line(3); const bool flash = static_cast<bool>(me[g_var_born_time] > global[g_var_time] && f.Script(tsl_Script_less_time, 4, 2));
    f.Line(4); if (flash) f.Call(g_fn_shader_set, kFlashShader);
    f.Line(5); const HeroFrameOffset o = Hero_FrameOffset(kTarrenBodyOffsets, me[g_var_image_index]);
    f.Line(6); f.Script(tsl_Script_draw_spr, me[g_var_sprite_index], f.Call(g_fn_round, me[g_var_image_index]), me[g_var_x] + o.dx * me[g_var_image_xscale], me[g_var_y] + o.dy, me[g_var_image_xscale], me[g_var_image_yscale]);
    f.Line(7); if (global[g_var_wpn][me[g_var_n]] != 0) DrawWeapon(f);
    f.Line(8); if (flash) f.Call(g_fn_shader_reset);
    f.Line(9); if (me[g_var_anim_index] == 0) {
        f.Line(10); if (me[g_var_anim] == kSkill) DrawOverlay(f, 5, -19);
        f.Line(11); if (me[g_var_anim] == kSkill2) DrawOverlay(f, -3, -21);
    }
}
