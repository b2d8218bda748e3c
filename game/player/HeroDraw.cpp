/*
 * Wraps the drawing of a hero's body. Hero_DrawBegin decides whether to draw at all and whether to
 * flash, and its flash result must be handed to Hero_DrawEnd, which undoes the shader.
 * Hero_DrawGlow adds the power move's glow separately.
 */
#include "game/player/HeroDraw.h"
#include "game/Module/GameStrings.h"

#include "game/player/Player_Code.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "runtime/objects/CInstance.h"

#include <cmath>

namespace {

constexpr int32_t kFlashShader = 0;
constexpr uint32_t kWhite = 16777215;
constexpr float kGlowAlpha = 0.8f;

} // namespace

float Hero_Single(const GameValue& v)
{
    return static_cast<float>(v.Real());
}

CInstance* Hero_Self(GameFunction& f)
{
    return static_cast<CInstance*>(f.self);
}

bool Hero_DrawBegin(GameFunction& f, bool& flash)
{
    auto& me = f.me;
    flash = false;
    // Returns before the shadow and the shader, with flash already false, so a skipped step leaves
    // nothing to reset.
    f.Line(1); if (me[g_var_anim] == kDie && f.Script(tsl_Script_less_time, 2, 1)) return false;
    f.Line(2); f.Script(tsl_Script_draw_shadow);
    f.Line(3); flash = static_cast<bool>(me[g_var_born_time] > global[g_var_time] && f.Script(tsl_Script_less_time, 4, 2));
    f.Line(4); if (flash) f.Call(g_fn_shader_set, kFlashShader);
    return true;
}

void Hero_DrawEnd(GameFunction& f, bool flash)
{
    if (flash) f.Call(g_fn_shader_reset);
}

void Hero_DrawGlow(GameFunction& f, double dx, double dy, float yscale)
{
    auto& me = f.me;
    // The sub-image is anim_time over 10, rounded down: 25 gives 2.
    DrawSpriteExt_Direct(Hero_Self(f), SPR_glow, static_cast<float>(std::floor(me[g_var_anim_time].Real() / 10)),
                         Hero_Single(me[g_var_x] + me[g_var_image_xscale] * dx), Hero_Single(me[g_var_y] + dy),
                         Hero_Single(me[g_var_image_xscale]), yscale, 0.0f, kWhite, kGlowAlpha);
}
