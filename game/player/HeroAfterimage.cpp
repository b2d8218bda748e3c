/*
 * Runs an afterimage from creation to its end. Create stops the animation and binds init, which
 * the creator must call to supply sprite, frame, facing and depth. Step then lowers the opacity
 * until the instance destroys itself, and Draw paints the frozen frame with its offset looked up
 * by frame number.
 */
#include "game/player/HeroAfterimage.h"

#include "game/Module/GameScripts_Code.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "runtime/objects/CInstance.h"

namespace {

constexpr int32_t kFlashShader = 0;
constexpr uint32_t kWhite = 16777215;
constexpr double kFade = 0.03;

float Single(const GameValue& v)
{
    return static_cast<float>(v.Real());
}

} // namespace

HeroFrameOffset Hero_FrameOffset(std::span<const HeroFrameOffset> offsets, const GameValue& frame)
{
    for (const HeroFrameOffset& o : offsets)
        if (frame == o.frame)
            return o;
    // Zero offsets leave the sprite at its position, so a table needs rows only for the frames to
    // be corrected.
    return {-1, 0, 0};
}

void HeroAfterimage_Create(GameFunction& f, int32_t initCode)
{
    auto& me = f.me;
    f.Line(1); me[g_var_image_speed] = 0;
    f.Line(2); me[g_var_init] = f.Method(initCode);
}

void HeroAfterimage_Init(GameFunction& f)
{
    auto& me = f.me;
    const GameArgument spr = f.Arg(0), img = f.Arg(1), xscale = f.Arg(2), dep = f.Arg(3);
    f.Line(3); me[g_var_sprite_index] = spr;
    f.Line(4); me[g_var_image_index] = img;
    f.Line(5); me[g_var_image_xscale] = xscale;
    f.Line(6); me[g_var_depth] = dep;
}

// From full opacity it is gone in its 34th step.
void HeroAfterimage_Step(GameFunction& f)
{
    auto& me = f.me;
    // Starting from 1, 33 steps leave 0.01 and the next gives -0.02, which passes the test below.
    f.Line(1); me[g_var_image_alpha] -= kFade;
    f.Line(2); if (me[g_var_image_alpha] <= 0) f.Call(g_fn_instance_destroy);
}

void HeroAfterimage_Draw(GameFunction& f, std::span<const HeroFrameOffset> offsets)
{
    auto& me = f.me;
    f.Line(1); f.Call(g_fn_shader_set, kFlashShader);
    // The facing mirrors dx but not dy: at x 100, facing -1 and dx 3, the sprite is drawn at 97.
    f.Line(2); const HeroFrameOffset o = Hero_FrameOffset(offsets, me[g_var_image_index]);
    f.Line(3); DrawSpriteExt_Direct(static_cast<CInstance*>(f.self), me[g_var_sprite_index].Int(), Single(me[g_var_image_index]),
                                    Single(me[g_var_x] + me[g_var_image_xscale] * o.dx), Single(me[g_var_y] + o.dy),
                                    Single(me[g_var_image_xscale]), 1.0f, 0.0f, kWhite, Single(me[g_var_image_alpha]));
    // The shader stays set until reset, so without this later drawing would flash too.
    f.Line(4); f.Call(g_fn_shader_reset);
}
