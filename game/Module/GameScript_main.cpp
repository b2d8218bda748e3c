// The functions of the script file "main": movement on the floor against the
// invisible walls, the collision mask's half width, the view test, hitboxes,
// projectiles, afterimages and the move to the next stage.
//
// The floor model: by is the depth line a character stands on, by - y its
// height; wall tests use the footprint from column x - hw to x + hw - 1 and
// rows by - 2 to by + 1.
#include "game/Module/GameScripts_Code.h"

#include "game/Module/GameAssets.h"
#include "graphics/d3d11/DrawState.h"
#include "library/function/Math_Aggregate.h"
#include "library/function/Math_Elementary.h"
#include "runtime/Code/ArrayAccess.h"
#include "runtime/Code/ScopedValue.h"
#include "runtime/Code/ValueConversion.h"
#include "runtime/Code/Variable_Global.h"
#include "runtime/Code/ZqObjectBase.h"
#include "world/Function/Builtins_Instance.h"

namespace {

// The invisible blocker object and the room shown between stages, by their
// positions in the game data.
constexpr double kWallObject = OBJ_o_block;
constexpr double kBetweenStagesRoom = 4;
// Fall speed limit in pixels a step.
constexpr double kMaxFall = 7;
// The game's view is this many pixels wide.
constexpr double kViewWidth = 320;
// noone.
constexpr double kNoOne = -4;
// The gauge frame's sprite and the colour that leaves a sprite untinted.
constexpr double kGaugeFrameSprite = 33;
constexpr double kWhite = 16777215;
// The ground shadow: its alpha, the height above which it stops shrinking
// and the height at which it would vanish.
constexpr float kShadowAlpha = 0.4f;
constexpr double kShadowTop = 30;
constexpr double kShadowBase = 50;

double Own(ZqObjectBase* self, const VariableSlotRecord& slot)
{
    return RValue_ToReal(GameCall_Var(self, slot));
}

double Builtin(ZqObjectBase* self, const VariableSlotRecord& slot)
{
    ScopedValue v;
    GameCall_GetBuiltin(self, slot, &v.value);
    return RValue_ToReal(&v.value);
}

void SetBuiltin(ZqObjectBase* self, const VariableSlotRecord& slot, double value)
{
    const RValue v = GameCall_Real(value);
    GameCall_SetBuiltin(self, slot, &v);
}

// floor(v) or ceil(v) through the builtin table.
double Round(ZqObjectBase* self, ZqObjectBase* other, const FunctionSlotRecord& function, double v)
{
    const RValue arg = GameCall_Real(v);
    ScopedValue out;
    GameCall_Builtin(self, other, &out.value, function, {&arg});
    return RValue_ToReal(&out.value);
}

// coll_rect(l, t, r, b, wall object, precise) taken as a truth value.
bool Wall(ZqObjectBase* self, ZqObjectBase* other, double l, double t, double r, double b)
{
    RValue args[] = {GameCall_Real(l), GameCall_Real(t), GameCall_Real(r), GameCall_Real(b), GameCall_Real(kWallObject),
                     GameCall_Real(1)};
    RValue* argv[] = {&args[0], &args[1], &args[2], &args[3], &args[4], &args[5]};
    ScopedValue found;
    tsl_Script_coll_rect(self, other, &found.value, 6, argv);
    return GameCall_True(&found.value);
}

// The probe distance: at least one pixel in the direction of speed.
double Probe(const RValue* speed)
{
    const RValue magnitude = GameCall_Real(Math_Abs(RValue_ToReal(speed)));
    const RValue one = GameCall_Real(1);
    const RValue* pair[] = {&magnitude, &one};
    ScopedValue larger;
    Math_Max(larger.value, 2, const_cast<RValue* const*>(pair));
    return Math_Sign(RValue_ToReal(speed)) * RValue_ToReal(&larger.value);
}

// The coordinate a wall stop moves: x (a builtin) or the depth line by.
struct Coordinate
{
    ZqObjectBase* self;
    const VariableSlotRecord& slot;
    bool builtin;

    double Get() const { return builtin ? Builtin(self, slot) : Own(self, slot); }
    void Set(double v) const
    {
        if (builtin)
            SetBuiltin(self, slot, v);
        else
            GameCall_SetVarReal(self, slot, v);
    }
};

// A wall within the probe: the coordinate is snapped to a whole pixel with
// the rounding builtin (on the statement at line), then stepped one pixel
// at a time (on the next line) until touching holds at its value.
template <typename Touching>
double StopAtWall(GameFrame& frame, int32_t line, ZqObjectBase* other, const Coordinate& c,
                  const FunctionSlotRecord& rounding, double step, Touching touching)
{
    frame.Line(line);
    double v = Round(c.self, other, rounding, c.Get());
    c.Set(v);
    frame.Line(line + 1);
    while (!touching(v)) {
        v = c.Get() + step;
        c.Set(v);
    }
    return v;
}

RValue* ReturnNumber(RValue* result, double n)
{
    const RValue v = GameCall_Real(n);
    RValue_Assign(result, &v);
    return result;
}

// result := create(x, y, object).
void Create(ZqObjectBase* self, ZqObjectBase* other, RValue* result, const RValue* x, const RValue* y,
            const RValue* object)
{
    RValue* argv[] = {const_cast<RValue*>(x), const_cast<RValue*>(y), const_cast<RValue*>(object)};
    tsl_Script_create(self, other, result, 3, argv);
}

// target.variable = self.variable, for builtins of both.
void CopyBuiltinTo(ZqObjectBase* self, const RValue* target, const VariableSlotRecord& slot)
{
    ScopedValue v;
    GameCall_GetBuiltin(self, slot, &v.value);
    GameCall_SetBuiltinOf(target, slot, &v.value);
}

// global.array[i] = value, or += value when adding.
void SetGlobalElement(ZqObjectBase* global, const VariableSlotRecord& slot, int32_t i, double value, bool adding)
{
    RValue* cell = GameCall_Var(global, slot);
    double n = value;
    if (adding)
        if (const RValue* old = RValue_ArrayElementRead(cell, i))
            n += RValue_ToReal(old);
    const RValue v = GameCall_Real(n);
    RValue_ArraySetValue(cell, &v, global, i);
}

} // namespace

RValue* tsl_Script_draw_bar(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_draw_bar", self, result);
    const double x = RValue_ToReal(GameCall_Arg(argc, argv, 0)), y = RValue_ToReal(GameCall_Arg(argc, argv, 1));
    ScopedValue ignored;
    frame.Line(2);
    {
        // The frame: 2 pixels wider than the gauge, 6 high, untinted.
        const RValue args[] = {GameCall_Real(kGaugeFrameSprite), GameCall_Real(0), GameCall_Real(x - 1),
                               GameCall_Real(y - 1), GameCall_Real(RValue_ToReal(GameCall_Arg(argc, argv, 3)) + 2),
                               GameCall_Real(6), GameCall_Real(kWhite), GameCall_Real(1)};
        GameCall_Builtin(self, other, &ignored.value, g_fn_draw_sprite_stretched_ext,
                         {&args[0], &args[1], &args[2], &args[3], &args[4], &args[5], &args[6], &args[7]});
    }
    frame.Line(4);
    const double fill = RValue_ToReal(GameCall_Arg(argc, argv, 2));
    if (fill > 0) {
        const RValue* colour = GameCall_Arg(argc, argv, 4);
        const RValue corners[] = {GameCall_Real(x), GameCall_Real(y), GameCall_Real(x + fill - 1), GameCall_Real(y + 3),
                                  GameCall_Real(0)};
        GameCall_Builtin(self, other, &ignored.value, g_fn_draw_rectangle_colour,
                         {&corners[0], &corners[1], &corners[2], &corners[3], colour, colour, colour, colour,
                          &corners[4]});
    }
    return result;
}

RValue* tsl_Script_set_mask(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_set_mask", self, result);
    frame.Line(8);
    GameCall_SetBuiltin(self, g_var_mask_index, GameCall_Arg(argc, argv, 0));
    frame.Line(9);
    GameCall_SetVarReal(self, g_var_hw, (Builtin(self, g_var_bbox_right) - Builtin(self, g_var_bbox_left) + 1) / 2);
    return result;
}

RValue* tsl_Script_deact_hitbox(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_deact_hitbox", self, result);
    frame.Line(13);
    const RValue noone = GameCall_Real(kNoOne);
    ScopedValue hitbox(GameCall_Var(self, g_var_hitbox));
    if (GameCall_Equal(&hitbox.value, &noone))
        return result;
    frame.Line(14);
    RValue* argv[] = {&hitbox.value};
    TSL_InstanceDestroy(self, other, 1, argv);
    GameCall_SetVar(self, g_var_hitbox, &noone);
    return result;
}

RValue* tsl_Script_act_hitbox(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_act_hitbox", self, result);
    frame.Line(28);
    ScopedValue ignored;
    tsl_Script_deact_hitbox(self, other, &ignored.value, 0, nullptr);
    frame.Line(29);
    const RValue x = GameCall_Real(Builtin(self, g_var_x) +
                                   Builtin(self, g_var_image_xscale) * RValue_ToReal(GameCall_Arg(argc, argv, 0)));
    const RValue y = GameCall_Real(Builtin(self, g_var_y) + RValue_ToReal(GameCall_Arg(argc, argv, 1)));
    ScopedValue hitbox, object(GameCall_Var(self, g_var_hb));
    Create(self, other, &hitbox.value, &x, &y, &object.value);
    GameCall_SetVar(self, g_var_hitbox, &hitbox.value);

    const RValue* box = &hitbox.value;
    frame.Line(30);
    GameCall_SetOwnOf(box, g_var_dx, GameCall_Arg(argc, argv, 0));
    frame.Line(31);
    GameCall_SetOwnOf(box, g_var_dy, GameCall_Arg(argc, argv, 1));
    frame.Line(32);
    GameCall_SetBuiltinOf(box, g_var_sprite_index, GameCall_Arg(argc, argv, 2));
    frame.Line(33);
    CopyBuiltinTo(self, box, g_var_image_xscale);
    frame.Line(34);
    ScopedValue id;
    GameCall_GetBuiltin(self, g_var_id, &id.value);
    GameCall_SetOwnOf(box, g_var_owner, &id.value);
    frame.Line(35);
    GameCall_SetOwnOf(box, g_var_ap, GameCall_Arg(argc, argv, 3));
    frame.Line(36);
    GameCall_SetOwnOf(box, g_var_sfx, GameCall_Arg(argc, argv, 4));
    frame.Line(37);
    GameCall_SetOwnOf(box, g_var_kind, GameCall_Arg(argc, argv, 5));
    frame.Line(38);
    ScopedValue by(GameCall_Var(self, g_var_by));
    GameCall_SetOwnOf(box, g_var_by, &by.value);
    frame.Line(39);
    GameCall_SetOwnOf(box, g_var_dis, GameCall_Arg(argc, argv, 6));
    frame.Line(40);
    const RValue one = GameCall_Real(1);
    if (GameCall_Equal(GameCall_Arg(argc, argv, 7), &one)) {
        frame.Line(41);
        ScopedValue facing;
        GameCall_GetBuiltin(self, g_var_image_xscale, &facing.value);
        GameCall_SetOwnOf(box, g_var_xd, &facing.value);
    } else {
        frame.Line(43);
        GameCall_SetOwnOf(box, g_var_xd, GameCall_Arg(argc, argv, 7));
    }
    frame.Line(46);
    if (argc == 9)
        GameCall_SetOwnOf(box, g_var_pow, &one);
    return result;
}

RValue* tsl_Script_move_x(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_move_x", self, result);
    frame.Line(50);
    const RValue zero = GameCall_Real(0);
    ScopedValue xspd(GameCall_Var(self, g_var_xspd));
    if (GameCall_Equal(&xspd.value, &zero))
        return ReturnNumber(result, 0);
    frame.Line(51);
    const double d = Probe(&xspd.value);
    const double hw = Own(self, g_var_hw), by = Own(self, g_var_by);
    const double x = Builtin(self, g_var_x);
    const Coordinate column{self, g_var_x, true};
    frame.Line(52);
    if (d > 0) {
        frame.Line(53);
        if (Wall(self, other, x - hw, by - 2, x + hw - 1 + d, by + 1)) {
            StopAtWall(frame, 55, other, column, g_fn_floor, 1,
                       [&](double at) { return Wall(self, other, at - hw, by - 2, at + hw, by + 1); });
            frame.Line(57);
            return ReturnNumber(result, 1);
        }
    } else {
        frame.Line(60);
        if (Wall(self, other, x - hw + d, by - 2, x + hw - 1, by + 1)) {
            StopAtWall(frame, 62, other, column, g_fn_ceil, -1,
                       [&](double at) { return Wall(self, other, at - hw - 1, by - 2, at + hw - 1, by + 1); });
            frame.Line(64);
            return ReturnNumber(result, 1);
        }
    }
    frame.Line(67);
    column.Set(x + RValue_ToReal(&xspd.value));
    frame.Line(68);
    return ReturnNumber(result, 0);
}

RValue* tsl_Script_move_y(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_move_y", self, result);
    frame.Line(71);
    const RValue zero = GameCall_Real(0);
    ScopedValue yspd(GameCall_Var(self, g_var_yspd));
    if (GameCall_Equal(&yspd.value, &zero))
        return ReturnNumber(result, 0);
    frame.Line(72);
    const double d = Probe(&yspd.value);
    const double hw = Own(self, g_var_hw), x = Builtin(self, g_var_x);
    double by = Own(self, g_var_by);
    const double h = by - Builtin(self, g_var_y);
    const Coordinate depth{self, g_var_by, false};
    frame.Line(73);
    if (d > 0) {
        frame.Line(74);
        if (Wall(self, other, x - hw, by + 1, x + hw - 1, by + 1 + d)) {
            by = StopAtWall(frame, 76, other, depth, g_fn_floor, 1,
                            [&](double at) { return Wall(self, other, x - hw, at + 1, x + hw - 1, at + 2); });
            frame.Line(78);
            SetBuiltin(self, g_var_y, by - h);
            frame.Line(79);
            return ReturnNumber(result, 1);
        }
    } else {
        frame.Line(81);
        if (Wall(self, other, x - hw, by - 2 + d, x + hw - 1, by - 2)) {
            by = StopAtWall(frame, 83, other, depth, g_fn_ceil, -1,
                            [&](double at) { return Wall(self, other, x - hw, at - 3, x + hw - 1, at - 2); });
            frame.Line(85);
            SetBuiltin(self, g_var_y, by - h);
            frame.Line(86);
            return ReturnNumber(result, 1);
        }
    }
    frame.Line(89);
    by += RValue_ToReal(&yspd.value);
    GameCall_SetVarReal(self, g_var_by, by);
    frame.Line(90);
    SetBuiltin(self, g_var_y, by - h);
    frame.Line(91);
    return ReturnNumber(result, 0);
}

RValue* tsl_Script_move_air_y(ZqObjectBase* self, ZqObjectBase*, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_move_air_y", self, result);
    frame.Line(95);
    if (GameCall_True(GameCall_Arg(argc, argv, 0))) {
        const RValue faster = GameCall_Real(Own(self, g_var_yspd) + Own(self, g_var_grav));
        const RValue cap = GameCall_Real(kMaxFall);
        const RValue* pair[] = {&faster, &cap};
        ScopedValue capped;
        Math_Min(capped.value, 2, const_cast<RValue* const*>(pair));
        GameCall_SetVar(self, g_var_yspd, &capped.value);
    }
    frame.Line(98);
    const double yspd = Own(self, g_var_yspd), y = Builtin(self, g_var_y), by = Own(self, g_var_by);
    if (yspd > 0 && y + yspd >= by) {
        frame.Line(99);
        SetBuiltin(self, g_var_y, by);
        return ReturnNumber(result, 1);
    }
    frame.Line(101);
    SetBuiltin(self, g_var_y, y + yspd);
    frame.Line(102);
    return ReturnNumber(result, 0);
}

RValue* tsl_Script_draw_shadow(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_draw_shadow", self, result);
    frame.Line(105);
    GR_Draw_Set_Alpha(kShadowAlpha);
    frame.Line(106);
    const double x = Builtin(self, g_var_x), by = Own(self, g_var_by);
    const double h = by - Builtin(self, g_var_y);
    frame.Line(107);
    double s = 0;
    if (h > kShadowTop) {
        frame.Line(108);
        s = 0.4;
    } else {
        frame.Line(110);
        s = (kShadowBase - h) / kShadowBase;
    }
    frame.Line(112);
    // Wider to the left than to the right, deeper below the line than above.
    const RValue args[] = {GameCall_Real(x - 10 * s), GameCall_Real(by - 4 * s), GameCall_Real(x + 9 * s),
                           GameCall_Real(by + 3 * s), GameCall_Real(0)};
    ScopedValue ignored;
    GameCall_Builtin(self, other, &ignored.value, g_fn_draw_ellipse_colour,
                     {&args[0], &args[1], &args[2], &args[3], &args[4], &args[4], &args[4]});
    frame.Line(113);
    GR_Draw_Set_Alpha(1);
    return result;
}

RValue* tsl_Script_in_view(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_in_view", self, result);
    frame.Line(116);
    double m = 0;
    if (argc > 0) {
        frame.Line(118);
        m = RValue_ToReal(GameCall_Arg(argc, argv, 0));
    }
    frame.Line(120);
    ScopedValue left;
    tsl_Script_cam_x(self, other, &left.value, 0, nullptr);
    const double cx = RValue_ToReal(&left.value);
    frame.Line(121);
    const bool seen = Builtin(self, g_var_bbox_right) >= cx + m && Builtin(self, g_var_bbox_left) <= cx + kViewWidth - m;
    RValue_Free(result);
    RValue_FromBool(result, seen);
    return result;
}

RValue* tsl_Script_create_shadow(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_create_shadow", self, result);
    frame.Line(124);
    ScopedValue shadow, object(GameCall_Var(self, g_var_shadow));
    Create(self, other, &shadow.value, GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1), &object.value);
    frame.Line(125);
    ScopedValue init, sprite, facing, ignored;
    GameCall_GetOf(&shadow.value, g_var_init, &init.value);
    GameCall_GetBuiltin(self, g_var_sprite_index, &sprite.value);
    GameCall_GetBuiltin(self, g_var_image_xscale, &facing.value);
    const RValue behind = GameCall_Real(Builtin(self, g_var_depth) + 1);
    GameCall_Value(self, other, &ignored.value, &init.value,
                   {&sprite.value, GameCall_Arg(argc, argv, 2), &facing.value, &behind});
    return result;
}

RValue* tsl_Script_create_bullet(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int argc, RValue** argv)
{
    GameFrame frame("tsl_Script_create_bullet", self, result);
    frame.Line(128);
    ScopedValue bullet;
    Create(self, other, &bullet.value, GameCall_Arg(argc, argv, 0), GameCall_Arg(argc, argv, 1),
           GameCall_Arg(argc, argv, 2));
    const RValue* b = &bullet.value;
    frame.Line(129);
    ScopedValue id;
    GameCall_GetBuiltin(self, g_var_id, &id.value);
    GameCall_SetOwnOf(b, g_var_owner, &id.value);
    frame.Line(130);
    CopyBuiltinTo(self, b, g_var_image_xscale);
    frame.Line(131);
    ScopedValue by(GameCall_Var(self, g_var_by));
    GameCall_SetOwnOf(b, g_var_by, &by.value);
    frame.Line(132);
    // Drawn just in front of the shooter.
    const RValue depth = GameCall_Real(Builtin(self, g_var_depth) - 0.1);
    GameCall_SetBuiltinOf(b, g_var_depth, &depth);
    frame.Line(133);
    GameCall_SetOwnOf(b, g_var_ap, GameCall_Arg(argc, argv, 3));
    frame.Line(135);
    if (argc == 5) {
        const RValue one = GameCall_Real(1);
        GameCall_SetOwnOf(b, g_var_pow, &one);
    }
    frame.Line(137);
    RValue_Assign(result, b);
    return result;
}

RValue* tsl_Script_next_stage(ZqObjectBase* self, ZqObjectBase* other, RValue* result, int, RValue**)
{
    GameFrame frame("tsl_Script_next_stage", self, result);
    ZqObjectBase* global = Variable_GlobalObject();
    frame.Line(140);
    GameCall_SetVarReal(global, g_var_stage, Own(global, g_var_stage) + 1);
    frame.Line(141);
    for (int32_t i = 0; i <= Own(global, g_var_two); ++i) {
        frame.Line(142);
        SetGlobalElement(global, g_var_rest, i, 1, true);
        frame.Line(143);
        SetGlobalElement(global, g_var_hp, i, 125, false);
        frame.Line(144);
        SetGlobalElement(global, g_var_mp, i, 60, false);
        frame.Line(145);
        SetGlobalElement(global, g_var_sp, i, 0, false);
        frame.Line(146);
        SetGlobalElement(global, g_var_wpn, i, 0, false);
        frame.Line(141);
    }
    frame.Line(148);
    const RValue room = GameCall_Real(kBetweenStagesRoom);
    ScopedValue ignored;
    GameCall_Builtin(self, other, &ignored.value, g_fn_room_goto, {&room});
    return result;
}
