// The functions of the script file "common".
#include "game/Module/GameScripts_Code.h"

#include "game/Module/GameString.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Code/ValueOperators.h"
#include "runtime/Code/Variable_Global.h"
#include "runtime/Code/ZqObjectBase.h"

namespace {

const GameString kEmpty("");
const GameString kZero("0");
const RValue kTwo = GameCall_Real(2);
const RValue kQuarters = GameCall_Real(4);
const RValue kFullTurn = GameCall_Real(360);
const RValue kDefaultLerpRate = GameCall_Real(0.2);
const RValue kRadiansPerDegree = GameCall_Real(0.017453292519943295);

// out := global.time mod period (the value remainder: its sign follows time).
void TimeModulo(RValue* out, const RValue* period)
{
    RValue_Assign(out, GameCall_Var(Variable_GlobalObject(), g_var_time));
    RValue_ModAssign(out, period);
}

// Stops every voice of the sound, then starts one (a sound never plays over
// itself); the new voice's id is not kept.
void PlaySound(GameFrame& frame, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue** argv, bool loop)
{
    ScopedValue ignored;
    const RValue* sound = GameCall_Arg(argc, argv, 0);
    frame.Line(loop ? 90 : 86);
    GameCall_Builtin(self, other, &ignored.value, g_fn_audio_stop_sound, {sound});
    frame.Line(loop ? 91 : 87);
    RValue looping;
    looping.flags = 0;
    RValue_FromBool(&looping, loop);
    GameCall_Builtin(self, other, &ignored.value, g_fn_audio_play_sound, {sound, GameCall_Arg(argc, argv, 1), &looping});
}

} // namespace

RValue* tsl_Script_window_size(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_num_string(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_num_string", self, result);
    frame.Line(13);
    ScopedValue s, pad, d, length;
    GameCall_Builtin(self, other, &s.value, g_fn_string, {GameCall_Arg(argc, argv, 0)});
    frame.Line(14);
    RValue_Assign(&pad.value, &kEmpty.Value());
    frame.Line(15);
    GameCall_Builtin(self, other, &length.value, g_fn_string_length, {&s.value});
    RValue_Sub(&d.value, GameCall_Arg(argc, argv, 1), &length.value);
    frame.Line(16);
    const RValue zero = GameCall_Real(0);
    if (GameCall_Less(&zero, &d.value)) {
        frame.Line(17);
        GameCall_Builtin(self, other, &pad.value, g_fn_string_repeat, {&kZero.Value(), &d.value});
    }
    frame.Line(19);
    return RValue_Add(result, &pad.value, &s.value);
}

RValue* tsl_Script_show_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_en_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_zh_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_shadow_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_en_shadow_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_show_zh_shadow_text(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_create(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_draw_spr(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_play_sound(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_play_sound", self, result);
    PlaySound(frame, self, other, argc, argv, false);
    return result;
}

RValue* tsl_Script_play_sound_loop(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_play_sound_loop", self, result);
    PlaySound(frame, self, other, argc, argv, true);
    return result;
}

RValue* tsl_Script_less_time(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_less_time", self, result);
    frame.Line(94);
    ScopedValue m;
    TimeModulo(&m.value, GameCall_Arg(argc, argv, 0));
    RValue less;
    less.flags = 0;
    RValue_FromBool(&less, GameCall_Less(&m.value, GameCall_Arg(argc, argv, 1)));
    RValue_Assign(result, &less);
    return result;
}

RValue* tsl_Script_num_time(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_num_time", self, result);
    frame.Line(97);
    ScopedValue m;
    TimeModulo(&m.value, GameCall_Arg(argc, argv, 0));
    RValue_DivAssign(&m.value, GameCall_Arg(argc, argv, 1));
    return GameCall_Builtin(self, other, result, g_fn_floor, {&m.value});
}

RValue* tsl_Script_draw_black(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_draw_black_view(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_view_lerp(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_view_lerp", self, result);
    const RValue* value = GameCall_Arg(argc, argv, 0);
    const RValue* target = GameCall_Arg(argc, argv, 1);
    frame.Line(117);
    if (GameCall_Equal(value, target)) {
        frame.Line(118);
        RValue_Assign(result, target);
        return result;
    }
    frame.Line(120);
    ScopedValue rate(&kDefaultLerpRate);
    frame.Line(121);
    if (argc > 2) {
        frame.Line(122);
        ScopedValue d, difference;
        RValue_Sub(&difference.value, value, target);
        GameCall_Builtin(self, other, &d.value, g_fn_abs, {&difference.value});
        RValue_SubAssign(&d.value, GameCall_Arg(argc, argv, 2));
        frame.Line(123);
        // The snap test compares with the epsilon itself as the tolerance.
        const RValue epsilon = GameCall_Real(Math_Epsilon);
        if (GameCall_LessEqual(&d.value, &epsilon)) {
            frame.Line(124);
            RValue_Assign(result, target);
            return result;
        }
        frame.Line(126);
        if (argc > 3)
            RValue_Assign(&rate.value, GameCall_Arg(argc, argv, 3));
    }
    frame.Line(129);
    ScopedValue moved, rounded;
    GameCall_Builtin(self, other, &moved.value, g_fn_lerp, {value, target, &rate.value});
    RValue_MulAssign(&moved.value, &kQuarters);
    GameCall_Builtin(self, other, &rounded.value, g_fn_round, {&moved.value});
    RValue_DivAssign(&rounded.value, &kQuarters);
    RValue_Assign(result, &rounded.value);
    return result;
}

RValue* tsl_Script_swing(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_swing", self, result);
    const RValue* low = GameCall_Arg(argc, argv, 0);
    frame.Line(133);
    ScopedValue half, t, angle, wave;
    RValue_Sub(&half.value, GameCall_Arg(argc, argv, 1), low);
    RValue_DivAssign(&half.value, &kTwo);
    frame.Line(134);
    ScopedValue steps(GameCall_Var(self, g_var_swing_time));
    RValue_DivAssign(&steps.value, GameCall_Arg(argc, argv, 3));
    GameCall_Builtin(self, other, &t.value, g_fn_floor, {&steps.value});
    RValue_ModAssign(&t.value, &kFullTurn);
    frame.Line(135);
    RValue_Add(&angle.value, GameCall_Arg(argc, argv, 2), &t.value);
    RValue_MulAssign(&angle.value, &kRadiansPerDegree);
    GameCall_Builtin(self, other, &wave.value, g_fn_sin, {&angle.value});
    RValue_MulAssign(&wave.value, &half.value);
    RValue_Add(result, low, &half.value);
    RValue_AddAssign(result, &wave.value);
    return result;
}

RValue* tsl_Script_background_x(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_background_y(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

RValue* tsl_Script_coll_rect(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    return GameCall_Undefined(result);
}

