// The functions of the script file "common".
#include "game/Module/GameScripts_Code.h"

#include "game/Module/GameAssets.h"
#include "game/Module/GameString.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/ValueCompare.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Code/ValueOperators.h"
#include "runtime/Code/Variable_Global.h"
#include "runtime/Code/ZqObjectBase.h"
#include "runtime/Object/CInstance.h"

namespace {

const GameString kEmpty("");
const GameString kZero("0");
const RValue kTwo = GameCall_Real(2);
const RValue kQuarters = GameCall_Real(4);
const RValue kFullTurn = GameCall_Real(360);
const RValue kDefaultLerpRate = GameCall_Real(0.2);
const RValue kRadiansPerDegree = GameCall_Real(0.017453292519943295);

// The game view; F1 is key code 112, F2 to F4 follow it.
constexpr double kViewWidth = 320;
constexpr double kViewHeight = 240;
constexpr int32_t kKeyF1 = 112;
constexpr double kWhite = 16777215;

// Defaults of the optional arguments of the Latin and Chinese text
// functions, from the fourth on: halign 0, colour white, (shadow colour
// black,) scale 1, angle 0.
struct TextDefaults
{
    int count;
    double values[6];
};
constexpr TextDefaults kTextDefaults{5, {0, kWhite, 1, 1, 0}};
constexpr TextDefaults kShadowTextDefaults{6, {0, kWhite, 0, 1, 1, 0}};

// halign when not equal to 0 becomes the horizontal alignment; afterwards
// it is put back to left, not to what it was.
void SetAlignment(const RValue* halign)
{
    const RValue zero = GameCall_Real(0);
    if (!GameCall_Equal(halign, &zero))
        DrawSetHalign_Direct(RValue_ToInt32(halign));
}

void ResetAlignment(const RValue* halign)
{
    const RValue zero = GameCall_Real(0);
    if (!GameCall_Equal(halign, &zero))
        DrawSetHalign_Direct(0);
}

// The text (argument 2) at (x, y) in one colour for all four corners, fully
// opaque, with the scales and the angle from argument scaleAt on.
void DrawTextAt(ZqObjectBase* self, ZqObjectBase* other, int argc, RValue** argv, const RValue* x, const RValue* y,
                int scaleAt, const RValue* colour)
{
    ScopedValue ignored;
    const RValue opaque = GameCall_Real(1);
    GameCall_Builtin(self, other, &ignored.value, g_fn_draw_text_transformed_colour,
                     {x, y, GameCall_Arg(argc, argv, 2), GameCall_Arg(argc, argv, scaleAt),
                      GameCall_Arg(argc, argv, scaleAt + 1), GameCall_Arg(argc, argv, scaleAt + 2), colour, colour,
                      colour, colour, &opaque});
}

// The Latin and Chinese variants: the arguments with their defaults in
// place of undefined, the font of the view object made current (it stays
// so), then the plain text function.
void TextCall(GameFrame& frame, int32_t line, ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc,
              RValue** argv, const VariableSlotRecord& font, TSLScriptFunction draw, const TextDefaults& defaults)
{
    constexpr int kMostSlots = 9;
    const int count = 3 + defaults.count;
    ScopedValue slots[kMostSlots];
    RValue* pack[kMostSlots];
    frame.Line(line);
    for (int i = 0; i < count; ++i) {
        RValue_Assign(&slots[i].value, GameCall_Arg(argc, argv, i));
        pack[i] = &slots[i].value;
    }
    for (int i = 3; i < count; ++i) {
        if (GameCall_Equal(pack[i], GameCall_UndefinedValue())) {
            const RValue value = GameCall_Real(defaults.values[i - 3]);
            RValue_Assign(pack[i], &value);
        }
    }
    frame.Line(line + 1);
    ScopedValue handle;
    const RValue view = GameCall_Real(OBJ_o_view);
    GameCall_GetOf(&view, font, &handle.value);
    DrawSetFont_Direct(RValue_ToInt32(&handle.value));
    frame.Line(line + 2);
    draw(self, other, result, count, pack);
}

// A black rectangle of the view's size from (left, top), drawn with the
// given alpha; the draw alpha is 1 afterwards.
void DrawBlack(GameFrame& frame, int32_t line, ZqObjectBase* self, ZqObjectBase* other, const RValue* alpha,
               const RValue* left, const RValue* top)
{
    ScopedValue ignored, right, bottom;
    frame.Line(line);
    GameCall_Builtin(self, other, &ignored.value, g_fn_draw_set_alpha, {alpha});
    frame.Line(line + 1);
    RValue_AddInt(&right.value, left, static_cast<int32_t>(kViewWidth));
    RValue_AddInt(&bottom.value, top, static_cast<int32_t>(kViewHeight));
    const RValue black = GameCall_Real(0), outline = GameCall_Bool(false);
    GameCall_Builtin(self, other, &ignored.value, g_fn_draw_rectangle_colour,
                     {left, top, &right.value, &bottom.value, &black, &black, &black, &black, &outline});
    frame.Line(line + 2);
    const RValue opaque = GameCall_Real(1);
    GameCall_Builtin(self, other, &ignored.value, g_fn_draw_set_alpha, {&opaque});
}

// layer_x or layer_y of the current room's layer named by argument 0; a
// name that matches no layer gives id -1, which the layer builtins ignore.
void MoveLayer(ZqObjectBase* self, ZqObjectBase* other, const FunctionSlotRecord& move, int argc, RValue** argv)
{
    ScopedValue layer, ignored;
    GameCall_Builtin(self, other, &layer.value, g_fn_layer_get_id, {GameCall_Arg(argc, argv, 0)});
    GameCall_Builtin(self, other, &ignored.value, move, {&layer.value, GameCall_Arg(argc, argv, 1)});
}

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

RValue* tsl_Script_window_size(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_window_size", self, result);
    // F1 to F4: one to four times the game view; the first key down wins.
    for (int32_t times = 1; times <= 4; ++times) {
        frame.Line(2 * times);
        ScopedValue pressed;
        const RValue key = GameCall_Real(kKeyF1 + times - 1);
        GameCall_Builtin(self, other, &pressed.value, g_fn_keyboard_check_pressed, {&key});
        if (GameCall_True(&pressed.value)) {
            frame.Line(2 * times + 1);
            ScopedValue ignored;
            const RValue width = GameCall_Real(kViewWidth * times), height = GameCall_Real(kViewHeight * times);
            GameCall_Builtin(self, other, &ignored.value, g_fn_window_set_size, {&width, &height});
            break;
        }
    }
    return result;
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

RValue* tsl_Script_show_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_show_text", self, result);
    const RValue* halign = GameCall_Arg(argc, argv, 3);
    const RValue* colour = GameCall_Arg(argc, argv, 4);
    frame.Line(22);
    SetAlignment(halign);
    frame.Line(23);
    DrawTextAt(self, other, argc, argv, GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), 5, colour);
    frame.Line(24);
    ResetAlignment(halign);
    return result;
}

RValue* tsl_Script_show_en_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_show_en_text", self, result);
    TextCall(frame, 26, self, other, result, argc, argv, g_var_en, tsl_Script_show_text, kTextDefaults);
    return result;
}

RValue* tsl_Script_show_zh_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_show_zh_text", self, result);
    TextCall(frame, 30, self, other, result, argc, argv, g_var_zh, tsl_Script_show_text, kTextDefaults);
    return result;
}

RValue* tsl_Script_show_shadow_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_show_shadow_text", self, result);
    const RValue* x = GameCall_Arg(argc, argv, 0);
    const RValue* y = GameCall_Arg(argc, argv, 1);
    const RValue* halign = GameCall_Arg(argc, argv, 3);
    const RValue* shadow = GameCall_Arg(argc, argv, 5);
    const RValue* xscale = GameCall_Arg(argc, argv, 6);
    const RValue* yscale = GameCall_Arg(argc, argv, 7);
    frame.Line(35);
    SetAlignment(halign);
    // One font pixel right, below and diagonally, scaled with the text;
    // the text itself last, on top.
    ScopedValue right, below;
    RValue_Add(&right.value, x, xscale);
    RValue_Add(&below.value, y, yscale);
    frame.Line(36);
    DrawTextAt(self, other, argc, argv, &right.value, y, 6, shadow);
    frame.Line(37);
    DrawTextAt(self, other, argc, argv, x, &below.value, 6, shadow);
    frame.Line(38);
    DrawTextAt(self, other, argc, argv, &right.value, &below.value, 6, shadow);
    frame.Line(39);
    DrawTextAt(self, other, argc, argv, x, y, 6, GameCall_Arg(argc, argv, 4));
    frame.Line(40);
    ResetAlignment(halign);
    return result;
}

RValue* tsl_Script_show_en_shadow_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_show_en_shadow_text", self, result);
    TextCall(frame, 42, self, other, result, argc, argv, g_var_en, tsl_Script_show_shadow_text, kShadowTextDefaults);
    return result;
}

RValue* tsl_Script_show_zh_shadow_text(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_show_zh_shadow_text", self, result);
    TextCall(frame, 46, self, other, result, argc, argv, g_var_zh, tsl_Script_show_shadow_text, kShadowTextDefaults);
    return result;
}

RValue* tsl_Script_create(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_create", self, result);
    frame.Line(51);
    // Every spawned instance starts at depth 0; its Create event has run when
    // this returns, so the caller's assignments afterwards win.
    const RValue depth = GameCall_Real(0);
    return GameCall_Builtin(self, other, result, g_fn_instance_create_depth,
                            {GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), &depth, GameCall_Arg(argc, argv, 2)});
}

RValue* tsl_Script_draw_spr(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_draw_spr", self, result);
    frame.Line(54);
    const auto single = [&](int i) { return static_cast<float>(RValue_Real(GameCall_Arg(argc, argv, i))); };
    // The calling instance lends its image index to a negative subimage.
    CInstance* instance =
        self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self) : nullptr;
    DrawSpriteExt_Direct(instance, RValue_ToInt32(GameCall_Arg(argc, argv, 0)), single(1), single(2), single(3),
                         single(4), single(5), 0.0f, static_cast<uint32_t>(kWhite), 1.0f);
    return result;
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

RValue* tsl_Script_draw_black(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_draw_black", self, result);
    const RValue left = GameCall_Real(0), top = GameCall_Real(0);
    DrawBlack(frame, 100, self, other, GameCall_Arg(argc, argv, 0), &left, &top);
    return result;
}

RValue* tsl_Script_draw_black_view(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_draw_black_view", self, result);
    frame.Line(105);
    ScopedValue cx, cy;
    tsl_Script_cam_x(self, other, &cx.value, 0, nullptr);
    frame.Line(106);
    tsl_Script_cam_y(self, other, &cy.value, 0, nullptr);
    DrawBlack(frame, 107, self, other, GameCall_Arg(argc, argv, 0), &cx.value, &cy.value);
    return result;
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

RValue* tsl_Script_background_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_background_x", self, result);
    frame.Line(137);
    MoveLayer(self, other, g_fn_layer_x, argc, argv);
    return result;
}

RValue* tsl_Script_background_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_background_y", self, result);
    frame.Line(140);
    MoveLayer(self, other, g_fn_layer_y, argc, argv);
    return result;
}

RValue* tsl_Script_coll_rect(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_coll_rect", self, result);
    frame.Line(143);
    // The last argument leaves the caller itself out of the test.
    const RValue notme = GameCall_Real(1);
    return GameCall_Builtin(self, other, result, g_fn_collision_rectangle,
                            {GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), GameCall_Arg(argc, argv, 2),
                             GameCall_Arg(argc, argv, 3), GameCall_Arg(argc, argv, 4), GameCall_Arg(argc, argv, 5),
                             &notme});
}

