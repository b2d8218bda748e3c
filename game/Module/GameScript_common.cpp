// The functions of the script file "common": the window-size keys, text and
// numbers, spawning, sprite and fade drawing, sounds, blinking and cycling
// on the game's time, smoothing and background layers.
#include "game/Module/GameScripts_Code.h"
#include "game/Module/GameStrings.h"

#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "runtime/objects/CInstance.h"

namespace {

// F1 to F4 size the window one to four times the view.
constexpr int32_t kKeyF1 = 112;
constexpr double kDefaultLerpRate = 0.2;
constexpr double kRadiansPerDegree = 0.017453292519943295;

CInstance* AsInstance(ZqObjectBase* self)
{
    return self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self) : nullptr;
}

float Single(const GameValue& v)
{
    return static_cast<float>(v.Real());
}

} // namespace

// The first of F1 to F4 that went down this step wins.
GAME_SCRIPT(window_size)
{
    f.Line(2); if (f.Call(g_fn_keyboard_check_pressed, kKeyF1)) {
        f.Line(3); f.Call(g_fn_window_set_size, kViewWidth, kViewHeight); return f.Return();
    }
    f.Line(4); if (f.Call(g_fn_keyboard_check_pressed, kKeyF1 + 1)) {
        f.Line(5); f.Call(g_fn_window_set_size, 2 * kViewWidth, 2 * kViewHeight); return f.Return();
    }
    f.Line(6); if (f.Call(g_fn_keyboard_check_pressed, kKeyF1 + 2)) {
        f.Line(7); f.Call(g_fn_window_set_size, 3 * kViewWidth, 3 * kViewHeight); return f.Return();
    }
    f.Line(8); if (f.Call(g_fn_keyboard_check_pressed, kKeyF1 + 3)) {
        f.Line(9); f.Call(g_fn_window_set_size, 4 * kViewWidth, 4 * kViewHeight);
    }
    return f.Return();
}

// Zeros in front up to width characters; longer texts are not cut.
GAME_SCRIPT(num_string)
{
    const GameArgument number = f.Arg(0), width = f.Arg(1);
    f.Line(13); const GameValue s = f.Call(g_fn_string, number);
    f.Line(14); GameValue pad = kEmpty;
    f.Line(15); const GameValue d = width - f.Call(g_fn_string_length, s);
    f.Line(16); if (d > 0) {
        f.Line(17); pad = f.Call(g_fn_string_repeat, kZero, d);
    }
    f.Line(19); return f.Return(pad + s);
}

// A non-zero halign is set for the text and then put back to left, not to
// what it was.
GAME_SCRIPT(show_text)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), text = f.Arg(2), halign = f.Arg(3), colour = f.Arg(4),
                    xscale = f.Arg(5), yscale = f.Arg(6), angle = f.Arg(7);
    f.Line(22); if (halign != 0) DrawSetHalign_Direct(halign.Int());
    f.Line(23); f.Call(g_fn_draw_text_transformed_colour, x, y, text, xscale, yscale, angle, colour, colour, colour, colour, 1);
    f.Line(24); if (halign != 0) DrawSetHalign_Direct(0);
    return f.Return();
}

// The font of o_view stays current after the call.
GAME_SCRIPT(show_en_text)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), text = f.Arg(2);
    f.Line(26); const GameValue halign = f.ArgOr(3, 0), colour = f.ArgOr(4, kColorWhite), xscale = f.ArgOr(5, 1), yscale = f.ArgOr(6, 1), angle = f.ArgOr(7, 0);
    f.Line(27); DrawSetFont_Direct(GameValue(OBJ_o_view)[g_var_en].Int());
    f.Line(28); return f.Return(f.Script(tsl_Script_show_text, x, y, text, halign, colour, xscale, yscale, angle));
}

GAME_SCRIPT(show_zh_text)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), text = f.Arg(2);
    f.Line(30); const GameValue halign = f.ArgOr(3, 0), colour = f.ArgOr(4, kColorWhite), xscale = f.ArgOr(5, 1), yscale = f.ArgOr(6, 1), angle = f.ArgOr(7, 0);
    f.Line(31); DrawSetFont_Direct(GameValue(OBJ_o_view)[g_var_zh].Int());
    f.Line(32); return f.Return(f.Script(tsl_Script_show_text, x, y, text, halign, colour, xscale, yscale, angle));
}

// Three shadow copies one font pixel right, below and diagonally, scaled
// with the text; the text itself last, on top.
GAME_SCRIPT(show_shadow_text)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), text = f.Arg(2), halign = f.Arg(3), colour = f.Arg(4), shadow = f.Arg(5),
                    xscale = f.Arg(6), yscale = f.Arg(7), angle = f.Arg(8);
    f.Line(35); if (halign != 0) DrawSetHalign_Direct(halign.Int());
    f.Line(36); f.Call(g_fn_draw_text_transformed_colour, x + xscale, y, text, xscale, yscale, angle, shadow, shadow, shadow, shadow, 1);
    f.Line(37); f.Call(g_fn_draw_text_transformed_colour, x, y + yscale, text, xscale, yscale, angle, shadow, shadow, shadow, shadow, 1);
    f.Line(38); f.Call(g_fn_draw_text_transformed_colour, x + xscale, y + yscale, text, xscale, yscale, angle, shadow, shadow, shadow, shadow, 1);
    f.Line(39); f.Call(g_fn_draw_text_transformed_colour, x, y, text, xscale, yscale, angle, colour, colour, colour, colour, 1);
    f.Line(40); if (halign != 0) DrawSetHalign_Direct(0);
    return f.Return();
}

GAME_SCRIPT(show_en_shadow_text)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), text = f.Arg(2);
    f.Line(42); const GameValue halign = f.ArgOr(3, 0), colour = f.ArgOr(4, kColorWhite), shadow = f.ArgOr(5, 0), xscale = f.ArgOr(6, 1), yscale = f.ArgOr(7, 1), angle = f.ArgOr(8, 0);
    f.Line(43); DrawSetFont_Direct(GameValue(OBJ_o_view)[g_var_en].Int());
    f.Line(44); return f.Return(f.Script(tsl_Script_show_shadow_text, x, y, text, halign, colour, shadow, xscale, yscale, angle));
}

GAME_SCRIPT(show_zh_shadow_text)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), text = f.Arg(2);
    f.Line(46); const GameValue halign = f.ArgOr(3, 0), colour = f.ArgOr(4, kColorWhite), shadow = f.ArgOr(5, 0), xscale = f.ArgOr(6, 1), yscale = f.ArgOr(7, 1), angle = f.ArgOr(8, 0);
    f.Line(47); DrawSetFont_Direct(GameValue(OBJ_o_view)[g_var_zh].Int());
    f.Line(48); return f.Return(f.Script(tsl_Script_show_shadow_text, x, y, text, halign, colour, shadow, xscale, yscale, angle));
}

// Every spawned instance starts at depth 0; its Create event has run when
// this returns, so the caller's assignments afterwards win.
GAME_SCRIPT(create)
{
    const GameArgument x = f.Arg(0), y = f.Arg(1), object = f.Arg(2);
    f.Line(51); return f.Return(f.Call(g_fn_instance_create_depth, x, y, 0, object));
}

// The calling instance lends its image index to a negative subimage.
GAME_SCRIPT(draw_spr)
{
    const GameArgument sprite = f.Arg(0), subimage = f.Arg(1), x = f.Arg(2), y = f.Arg(3), xscale = f.Arg(4), yscale = f.Arg(5);
    f.Line(54); DrawSpriteExt_Direct(AsInstance(f.self), sprite.Int(), Single(subimage), Single(x), Single(y), Single(xscale), Single(yscale), 0.0f, static_cast<uint32_t>(kColorWhite), 1.0f);
    return f.Return();
}

// A sound never plays over itself: every voice of it stops first.
GAME_SCRIPT(play_sound)
{
    const GameArgument sound = f.Arg(0), priority = f.Arg(1);
    f.Line(86); f.Call(g_fn_audio_stop_sound, sound);
    f.Line(87); f.Call(g_fn_audio_play_sound, sound, priority, false);
    return f.Return();
}

GAME_SCRIPT(play_sound_loop)
{
    const GameArgument sound = f.Arg(0), priority = f.Arg(1);
    f.Line(90); f.Call(g_fn_audio_stop_sound, sound);
    f.Line(91); f.Call(g_fn_audio_play_sound, sound, priority, true);
    return f.Return();
}

// The remainder's sign follows time; within the epsilon counts as equal.
GAME_SCRIPT(less_time)
{
    const GameArgument period = f.Arg(0), threshold = f.Arg(1);
    f.Line(94); return f.Return(global[g_var_time] % period < threshold);
}

GAME_SCRIPT(num_time)
{
    const GameArgument period = f.Arg(0), step = f.Arg(1);
    f.Line(97); return f.Return(f.Call(g_fn_floor, global[g_var_time] % period / step));
}

// The draw alpha is 1 afterwards.
GAME_SCRIPT(draw_black)
{
    const GameArgument alpha = f.Arg(0);
    f.Line(100); f.Call(g_fn_draw_set_alpha, alpha);
    f.Line(101); f.Call(g_fn_draw_rectangle_colour, 0, 0, kViewWidth, kViewHeight, 0, 0, 0, 0, false);
    f.Line(102); f.Call(g_fn_draw_set_alpha, 1);
    return f.Return();
}

GAME_SCRIPT(draw_black_view)
{
    const GameArgument alpha = f.Arg(0);
    f.Line(105); const GameValue cx = f.Script(tsl_Script_cam_x);
    f.Line(106); const GameValue cy = f.Script(tsl_Script_cam_y);
    f.Line(107); f.Call(g_fn_draw_set_alpha, alpha);
    f.Line(108); f.Call(g_fn_draw_rectangle_colour, cx, cy, cx + kViewWidth, cy + kViewHeight, 0, 0, 0, 0, false);
    f.Line(109); f.Call(g_fn_draw_set_alpha, 1);
    return f.Return();
}

// A fraction rate of the way towards target, on a multiple of 0.25; within
// the snap distance (compared with the epsilon itself as the tolerance) the
// value lands on target.
GAME_SCRIPT(view_lerp)
{
    const GameArgument value = f.Arg(0), target = f.Arg(1);
    f.Line(117); if (value == target) {
        f.Line(118); return f.Return(target);
    }
    f.Line(120); GameValue rate = kDefaultLerpRate;
    f.Line(121); if (f.ArgCount() > 2) {
        f.Line(122); const GameValue d = f.Call(g_fn_abs, value - target) - f.Arg(2);
        f.Line(123); if (d <= Math_Epsilon) {
            f.Line(124); return f.Return(target);
        }
        f.Line(126); if (f.ArgCount() > 3) rate = f.Arg(3);
    }
    f.Line(129); return f.Return(f.Call(g_fn_round, f.Call(g_fn_lerp, value, target, rate) * 4) / 4);
}

GAME_SCRIPT(swing)
{
    const GameArgument low = f.Arg(0), high = f.Arg(1), phase = f.Arg(2), period = f.Arg(3);
    f.Line(133); const GameValue half = (high - low) / 2;
    f.Line(134); const GameValue t = f.Call(g_fn_floor, me[g_var_swing_time] / period) % 360;
    f.Line(135); return f.Return(low + half + half * f.Call(g_fn_sin, (phase + t) * kRadiansPerDegree));
}

// A name that matches no layer gives id -1, which the layer builtins ignore.
GAME_SCRIPT(background_x)
{
    const GameArgument name = f.Arg(0), x = f.Arg(1);
    f.Line(137); f.Call(g_fn_layer_x, f.Call(g_fn_layer_get_id, name), x);
    return f.Return();
}

GAME_SCRIPT(background_y)
{
    const GameArgument name = f.Arg(0), y = f.Arg(1);
    f.Line(140); f.Call(g_fn_layer_y, f.Call(g_fn_layer_get_id, name), y);
    return f.Return();
}

// The last argument leaves the caller itself out of the test.
GAME_SCRIPT(coll_rect)
{
    const GameArgument x1 = f.Arg(0), y1 = f.Arg(1), x2 = f.Arg(2), y2 = f.Arg(3), object = f.Arg(4), precise = f.Arg(5);
    f.Line(143); return f.Return(f.Call(g_fn_collision_rectangle, x1, y1, x2, y2, object, precise, 1));
}
