// Tarren's control steps, run by its state machine: User Event 2 on the
// ground, User Event 3 in the air or carried. Each group of states tests its
// rows in order and the first that holds acts; then the hero moves. The
// states entered take their own costs: these rows only test the points.
#include "game/heroes/Heroes_Code.h"

#include <initializer_list>
#include <span>

namespace {

const GameString kStand("stand");
const GameString kWalk("walk");
const GameString kHurt("hurt");
const GameString kLand("land");
const GameString kSquat("squat");
const GameString kSquat2("squat2");
const GameString kJump("jump");
const GameString kJump2("jump2");
const GameString kJump3("jump3");
const GameString kFall("fall");
const GameString kFall2("fall2");
const GameString kPunch("punch");
const GameString kPunch2("punch2");
const GameString kPunch3("punch3");
const GameString kPunch4("punch4");
const GameString kPunch4a("punch4a");
const GameString kPunch5("punch5");
const GameString kCyclone("cyclone");
const GameString kFlarecast("flarecast");
const GameString kCatch("catch");
const GameString kCpunch("cpunch");
const GameString kThrow("throw");
const GameString kRush("rush");
const GameString kSkill("skill");
const GameString kSkill2("skill2");
const GameString kSkilla("skilla");
const GameString kWeapon("weapon");
const GameString kWeapon2("weapon2");
const GameString kAirkick("airkick");
const GameString kAirkick2("airkick2");
const GameString kAirkick3("airkick3");
const GameString kAirkick4("airkick4");
const GameString kDiaup("diaup");
const GameString kDiaup2("diaup2");
const GameString kDiaup3("diaup3");
const GameString kLie("lie");
const GameString kBorn("born");
const GameString kBethrow("bethrow");

constexpr double kFullGauge = 60;
constexpr double kGroundEvent = 2;
// How far on x the last enemy hit can be for the combo finisher's throw.
constexpr double kFinisherReach = 30;

// One step of control: the hero's frame and the player's points as the
// step began.
struct Control
{
    GameFunction& f;
    GameValue mp, sp, wpn;

    GameVariable Me(const VariableSlotRecord& slot) { return f.me[slot]; }
    bool Is(const VariableSlotRecord& slot) { return static_cast<bool>(f.me[slot]); }
    bool Equals(const VariableSlotRecord& slot, double v) { return static_cast<bool>(f.me[slot] == v); }
    void Switch(const GameString& state) { f.Script(tsl_Script_anim_switch, state); }
};

enum class After : uint8_t
{
    Moves,
    EndsStep,
};

struct ControlRow
{
    bool (*when)(Control& c);
    void (*act)(Control& c);
    After after;
};

struct ControlGroup
{
    std::initializer_list<const GameString*> states;
    void (*first)(Control& c); // null when the group has no always-first line
    std::span<const ControlRow> rows;
};

// ---- shared terms ----

bool Mpc(Control& c)
{
    return static_cast<bool>(c.mp >= c.Me(g_var_cyclone_mp));
}
bool Mps(Control& c)
{
    return static_cast<bool>(c.mp >= c.Me(g_var_skill_mp));
}
bool SpecialReady(Control& c)
{
    return c.Is(g_var_sk) && Mpc(c);
}
bool Full(Control& c)
{
    return c.Is(g_var_pw) && static_cast<bool>(c.sp == kFullGauge);
}
bool Always(Control&)
{
    return true;
}
bool Facing(Control& c, const GameValue& direction)
{
    return static_cast<bool>(direction == c.Me(g_var_image_xscale));
}
void TurnAround(Control& c)
{
    c.Me(g_var_image_xscale) = -GameValue(c.Me(g_var_image_xscale));
}
void Afterimage(Control& c)
{
    auto& me = c.f.me;
    c.f.Script(tsl_Script_create_shadow, me[g_var_x], me[g_var_y], me[g_var_image_index]);
}
void Special(Control& c)
{
    c.Switch(c.Equals(g_var_xd, 0) ? kCyclone : kPunch5);
}
void Super(Control& c)
{
    c.Switch(c.Equals(g_var_xd, 0) ? kSkill : kSkill2);
}
void Uncatch(Control& c)
{
    c.f.CallValue(c.Me(g_var_uncatch));
}
const GameString& JumpChoice(Control& c)
{
    return c.Equals(g_var_yd, 1) && Mps(c) ? kRush : kJump;
}
void Jump(Control& c)
{
    c.Switch(JumpChoice(c));
}
void JumpWithRushAfterimage(Control& c)
{
    const GameString& next = JumpChoice(c);
    if (&next == &kRush) Afterimage(c);
    c.Switch(next);
}

// The last enemy hit can be thrown when up or down is held and it stands
// on the ground close in front; down turns the hero to throw it backwards.
// One that no longer exists cannot.
bool FinisherThrows(Control& c)
{
    GameFunction& f = c.f;
    auto& me = f.me;
    const GameValue hiter = me[g_var_hiter];
    if (c.Equals(g_var_yd, 0)) return false;
    if (!f.Call(g_fn_instance_exists, hiter)) return false;
    if (hiter[g_var_miss]) return false;
    if (hiter[g_var_anim_event] != kGroundEvent) return false;
    if (Math_Abs(me[g_var_by] - hiter[g_var_by]) > me[g_var_aydis]) return false;
    if (Math_Abs(me[g_var_x] - hiter[g_var_x]) > kFinisherReach) return false;
    return Facing(c, hiter[g_var_x] > me[g_var_x] ? GameValue(1.0) : GameValue(-1.0));
}
void FinisherOrPunch3(Control& c)
{
    if (!FinisherThrows(c)) {
        c.Switch(kPunch3);
        return;
    }
    if (c.Equals(g_var_yd, 1)) TurnAround(c);
    c.Me(g_var_catch_tag) = c.Me(g_var_hiter);
    c.Switch(kThrow);
}

void WalkRule(Control& c)
{
    auto& me = c.f.me;
    me[g_var_image_xscale] = me[g_var_xd];
    if (!c.Equals(g_var_yd, 0)) {
        me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd2];
        me[g_var_yspd] = me[g_var_yd] * me[g_var_walk_yspd2];
    } else {
        me[g_var_xspd] = me[g_var_xd] * me[g_var_walk_xspd];
        me[g_var_yspd] = 0;
    }
    c.Switch(kWalk);
}

// Speed lost each step in the third punch and the super.
void SlowDown(Control& c)
{
    auto& me = c.f.me;
    if (me[g_var_xspd] != 0) me[g_var_xspd] -= Math_Sign(me[g_var_xspd]) * 0.2;
}
void TurnToInput(Control& c)
{
    if (!c.Equals(g_var_xd, 0)) c.Me(g_var_image_xscale) = c.Me(g_var_xd);
}
bool PunchHeld(Control& c)
{
    return c.Is(g_var_pu);
}
bool Combo(Control& c, double n)
{
    return c.Equals(g_var_combo, n);
}
bool FramePosition(Control& c, double n)
{
    return c.Equals(g_var_anim_index, n);
}

// ---- ground groups ----

constexpr ControlRow kStanding[] = {
    {[](Control& c) { return c.Is(g_var_jp); }, Jump, After::EndsStep},
    {SpecialReady, Special, After::EndsStep},
    {Full, Super, After::Moves},
    {[](Control& c) { return PunchHeld(c) && static_cast<bool>(c.wpn); }, [](Control& c) { c.Switch(kWeapon); }, After::Moves},
    {[](Control& c) { return PunchHeld(c) && (Combo(c, 0) || Combo(c, 1)); }, [](Control& c) { c.Switch(kPunch); }, After::Moves},
    {[](Control& c) { return PunchHeld(c) && Combo(c, 2); }, [](Control& c) { c.Switch(kPunch2); }, After::Moves},
    {[](Control& c) { return PunchHeld(c) && Combo(c, 3); }, FinisherOrPunch3, After::Moves},
    {PunchHeld, [](Control&) {}, After::Moves},
    {[](Control& c) { return !c.Equals(g_var_xd, 0); }, WalkRule, After::Moves},
    {[](Control& c) { return !c.Equals(g_var_yd, 0); },
     [](Control& c) {
         c.Me(g_var_xspd) = 0;
         c.Me(g_var_yspd) = c.Me(g_var_yd) * c.Me(g_var_walk_yspd);
         c.Switch(kWalk);
     },
     After::Moves},
    {Always, [](Control& c) { c.Switch(kStand); }, After::Moves},
};

constexpr ControlRow kRising[] = {
    {Full, Super, After::Moves},
    {SpecialReady, Special, After::EndsStep},
    {[](Control& c) { return c.Is(g_var_jp) && c.Equals(g_var_yd, 1) && Mps(c); }, [](Control& c) { c.Switch(kRush); }, After::Moves},
    {[](Control& c) { return c.Is(g_var_pu1) && c.Equals(g_var_yd, -1) && Mps(c); }, [](Control& c) { c.Switch(kPunch4); }, After::Moves},
};

constexpr ControlRow kFirstPunch[] = {
    {SpecialReady, [](Control& c) { Afterimage(c); Special(c); }, After::EndsStep},
    {Full, Super, After::Moves},
    {[](Control& c) { return c.Is(g_var_jp); }, JumpWithRushAfterimage, After::EndsStep},
    {[](Control& c) { return PunchHeld(c) && FramePosition(c, 3) && static_cast<bool>(c.Me(g_var_combo) < 2); },
     [](Control& c) { c.f.Script(tsl_Script_anim_restart); }, After::Moves},
    {[](Control& c) { return PunchHeld(c) && FramePosition(c, 3) && static_cast<bool>(c.Me(g_var_combo) >= 2); },
     [](Control& c) { c.Switch(kPunch2); }, After::Moves},
    {[](Control& c) { return PunchHeld(c) && !FramePosition(c, 3) && Facing(c, c.Me(g_var_xd1)); },
     [](Control& c) { c.Switch(kFlarecast); }, After::Moves},
};

constexpr ControlRow kSecondPunch[] = {
    {SpecialReady, [](Control& c) { Afterimage(c); Special(c); }, After::EndsStep},
    {Full, Super, After::Moves},
    {[](Control& c) { return c.Is(g_var_jp); }, JumpWithRushAfterimage, After::EndsStep},
    {[](Control& c) { return PunchHeld(c) && FramePosition(c, 3) && Combo(c, 3); }, FinisherOrPunch3, After::Moves},
    {[](Control& c) { return PunchHeld(c) && FramePosition(c, 3) && !Combo(c, 3); }, [](Control& c) { c.Switch(kPunch); }, After::Moves},
};

bool LateInThirdPunch(Control& c)
{
    return static_cast<bool>(c.Me(g_var_anim_index) >= 2) && Mps(c);
}

constexpr ControlRow kThirdPunch[] = {
    {SpecialReady, [](Control& c) { Afterimage(c); Special(c); }, After::EndsStep},
    {Full, Super, After::Moves},
    {[](Control& c) { return LateInThirdPunch(c) && PunchHeld(c) && c.Equals(g_var_yd1, -1); },
     [](Control& c) { Afterimage(c); c.Switch(kPunch4); }, After::Moves},
    {[](Control& c) { return LateInThirdPunch(c) && c.Is(g_var_jp) && c.Equals(g_var_yd, 1); },
     [](Control& c) { Afterimage(c); c.Switch(kRush); }, After::Moves},
};

constexpr ControlRow kGrabHold[] = {
    {SpecialReady, [](Control& c) { Uncatch(c); Special(c); }, After::EndsStep},
    {Full, [](Control& c) { Uncatch(c); Super(c); }, After::Moves},
    {[](Control& c) { return c.Is(g_var_jp); },
     [](Control& c) {
         Uncatch(c);
         c.f.CallValue(c.Me(g_var_clean_combo));
         Jump(c);
     },
     After::EndsStep},
    {[](Control& c) { return c.Equals(g_var_yd, -1) && c.Is(g_var_pu1) && Mps(c); },
     [](Control& c) { Uncatch(c); c.Switch(kPunch4); }, After::Moves},
    {[](Control& c) { return PunchHeld(c) && c.Equals(g_var_xd, 0); }, [](Control& c) { c.Switch(kCpunch); }, After::Moves},
    {PunchHeld,
     [](Control& c) {
         if (c.Me(g_var_xd) == -GameValue(c.Me(g_var_image_xscale))) TurnAround(c);
         c.Switch(kThrow);
     },
     After::Moves},
};

constexpr ControlRow kFlarecastRows[] = {
    {SpecialReady, Special, After::EndsStep},
    {Full, Super, After::Moves},
    {[](Control& c) { return c.Equals(g_var_yd1, -1) && static_cast<bool>(c.Me(g_var_anim_index) <= 2); },
     [](Control& c) { c.Switch(kPunch4); }, After::Moves},
};

constexpr ControlRow kRushRows[] = {
    {SpecialReady, [](Control& c) { Afterimage(c); Special(c); }, After::EndsStep},
    {Full, Super, After::Moves},
    {[](Control& c) { return c.Is(g_var_pu1) && c.Equals(g_var_yd, -1) && FramePosition(c, 1) && Mps(c); },
     [](Control& c) { Afterimage(c); c.Switch(kPunch4); }, After::Moves},
    {[](Control& c) { return !c.Equals(g_var_xspd, 0); },
     [](Control& c) { c.Me(g_var_xspd) = c.f.Call(g_fn_lerp, c.Me(g_var_xspd), 0, 0.1); }, After::Moves},
};

constexpr ControlRow kHurtRows[] = {
    {SpecialReady, [](Control& c) { c.Switch(kCyclone); }, After::EndsStep},
    {Full, Super, After::Moves},
};

constexpr ControlRow kWeaponRows[] = {
    {[](Control& c) { return static_cast<bool>(c.Me(g_var_anim) == kWeapon) && c.Is(g_var_pu1); },
     [](Control& c) {
         c.f.Script(tsl_Script_deact_hitbox);
         c.Switch(kWeapon2);
     },
     After::Moves},
    {SpecialReady, Special, After::EndsStep},
    {[](Control& c) { return c.Is(g_var_jp); }, JumpWithRushAfterimage, After::EndsStep},
    {Full, Super, After::Moves},
};

constexpr ControlRow kLanding[] = {
    {SpecialReady, Special, After::EndsStep},
    {Full, Super, After::EndsStep},
};

// The super turns the hero with the direction held, the plain one only
// between its first and its uppercut frames.
void SuperFirst(Control& c)
{
    SlowDown(c);
    const GameValue index = c.Me(g_var_anim_index);
    if (index > 0 && index < 22) TurnToInput(c);
}
void Super2First(Control& c)
{
    if (c.Me(g_var_anim_index) > 0) TurnToInput(c);
}

const ControlGroup kGroundGroups[] = {
    {{&kStand, &kWalk}, nullptr, kStanding},
    {{&kSquat, &kSquat2}, TurnToInput, kRising},
    {{&kPunch}, nullptr, kFirstPunch},
    {{&kPunch2}, nullptr, kSecondPunch},
    {{&kPunch3}, SlowDown, kThirdPunch},
    {{&kCatch}, nullptr, kGrabHold},
    {{&kFlarecast}, nullptr, kFlarecastRows},
    {{&kRush}, nullptr, kRushRows},
    {{&kSkill}, SuperFirst, {}},
    {{&kSkill2}, Super2First, {}},
    {{&kHurt}, nullptr, kHurtRows},
    {{&kWeapon, &kWeapon2}, nullptr, kWeaponRows},
    {{&kLand}, nullptr, kLanding},
};

// ---- air groups ----

bool AirSpecialReady(Control& c)
{
    return c.Is(g_var_sk) && Mps(c);
}
void AirSpecial(Control& c)
{
    c.Switch(c.Equals(g_var_yd, -1) ? kAirkick4 : kAirkick3);
}
void AirSpecialWithAfterimage(Control& c)
{
    Afterimage(c);
    AirSpecial(c);
}
// A fall step: true in the step the hero lands on its depth line.
bool FallStep(Control& c, bool gravity)
{
    return static_cast<bool>(c.f.Script(tsl_Script_move_air_y, gravity ? 1 : 0));
}
void FallOr(Control& c, const GameString& landing)
{
    if (FallStep(c, true)) c.Switch(landing);
}

constexpr ControlRow kNeutralJump[] = {
    {[](Control& c) { return static_cast<bool>(c.Me(g_var_yspd) >= 0); }, [](Control& c) { c.Switch(kFall); }, After::Moves},
    {AirSpecialReady, AirSpecial, After::Moves},
    {PunchHeld, [](Control& c) { c.Switch(c.Equals(g_var_yd, 1) ? kAirkick2 : kAirkick); }, After::Moves},
    {[](Control& c) { return !c.Equals(g_var_xd, 0); },
     [](Control& c) {
         c.Me(g_var_xspd) = c.Me(g_var_xd) * c.Me(g_var_walk_xspd);
         c.Switch(Facing(c, c.Me(g_var_xd)) ? kJump2 : kJump3);
         FallStep(c, true);
     },
     After::Moves},
    {Always, [](Control& c) { FallStep(c, true); }, After::Moves},
};

constexpr ControlRow kFlight[] = {
    {AirSpecialReady, AirSpecial, After::Moves},
    {[](Control& c) { return PunchHeld(c) && c.Equals(g_var_yd, 1); }, [](Control& c) { c.Switch(kAirkick2); }, After::Moves},
    {PunchHeld,
     [](Control& c) {
         if (c.Me(g_var_xd) == -GameValue(c.Me(g_var_image_xscale)) && c.Me(g_var_anim) == kJump2) TurnAround(c);
         c.Switch(kAirkick);
     },
     After::Moves},
    {Always, [](Control& c) { FallOr(c, kLand); }, After::Moves},
};

constexpr ControlRow kAirAttack[] = {
    {AirSpecialReady, AirSpecialWithAfterimage, After::Moves},
    {Always, [](Control& c) { FallOr(c, c.Me(g_var_anim) == kAirkick2 ? kStand : kLand); }, After::Moves},
};

constexpr ControlRow kKnockedUp[] = {
    {Always, [](Control& c) { FallOr(c, kDiaup2); }, After::Moves},
};

constexpr ControlRow kKnockedDown[] = {
    {Always, [](Control& c) { FallOr(c, kLie); }, After::Moves},
};

constexpr ControlRow kSpawnDrop[] = {
    {Always, [](Control& c) { FallOr(c, kStand); }, After::Moves},
};

constexpr ControlRow kRisingUppercut[] = {
    {AirSpecialReady, AirSpecialWithAfterimage, After::Moves},
    {Always,
     [](Control& c) {
         if (c.Me(g_var_yspd) >= 0) {
             c.f.Script(tsl_Script_deact_hitbox);
             c.Switch(kFall2);
         }
         FallStep(c, true);
     },
     After::Moves},
};

constexpr ControlRow kCycloneRows[] = {
    {Always,
     [](Control& c) {
         c.Me(g_var_xspd) = c.Me(g_var_xd);
         if (!FallStep(c, true)) return;
         c.Me(g_var_skilling) = 0;
         c.f.Script(tsl_Script_deact_hitbox);
         c.Switch(kStand);
     },
     After::Moves},
};

constexpr ControlRow kDiveKick[] = {
    {Always,
     [](Control& c) {
         if (!FallStep(c, false)) return;
         c.f.Script(tsl_Script_deact_hitbox);
         c.Switch(kSquat2);
     },
     After::Moves},
};

// The hero hovers to a stop.
constexpr ControlRow kSuperInTheAir[] = {
    {Always,
     [](Control& c) {
         c.Me(g_var_xspd) = c.f.Call(g_fn_lerp, c.Me(g_var_xspd), 0, 0.15);
         c.Me(g_var_yspd) = c.f.Call(g_fn_lerp, c.Me(g_var_yspd), 0, 0.15);
         FallStep(c, false);
     },
     After::Moves},
};

const ControlGroup kAirGroups[] = {
    {{&kJump}, nullptr, kNeutralJump},
    {{&kJump2, &kJump3, &kFall}, nullptr, kFlight},
    {{&kFall2, &kAirkick, &kAirkick2}, nullptr, kAirAttack},
    {{&kDiaup}, nullptr, kKnockedUp},
    {{&kDiaup2, &kDiaup3}, nullptr, kKnockedDown},
    {{&kBorn}, nullptr, kSpawnDrop},
    {{&kPunch4a}, nullptr, kRisingUppercut},
    {{&kCyclone}, nullptr, kCycloneRows},
    {{&kAirkick3, &kAirkick4}, nullptr, kDiveKick},
    {{&kSkilla}, nullptr, kSuperInTheAir},
};

const ControlGroup* GroupOf(Control& c, std::span<const ControlGroup> groups)
{
    const GameValue anim = c.Me(g_var_anim);
    for (const ControlGroup& group : groups)
        for (const GameString* state : group.states)
            if (anim == *state) return &group;
    return nullptr;
}

// The group's first line, then its first row that holds; what that row
// says comes after it.
After RunGroup(Control& c, std::span<const ControlGroup> groups)
{
    const ControlGroup* group = GroupOf(c, groups);
    if (group == nullptr) return After::Moves;
    if (group->first != nullptr) group->first(c);
    for (const ControlRow& row : group->rows) {
        if (!row.when(c)) continue;
        row.act(c);
        return row.after;
    }
    return After::Moves;
}

} // namespace

void tsl_Object_o_tarren_Other_12(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_Other_12, self, other);
    auto& me = f.me;
    f.Line(1); Control c{f, global[g_var_mp][me[g_var_n]], global[g_var_sp][me[g_var_n]], global[g_var_wpn][me[g_var_n]]};
    f.Line(2); if (RunGroup(c, kGroundGroups) == After::EndsStep) return;
    f.Line(3); f.Script(tsl_Script_move_x);
    f.Line(4); f.Script(tsl_Script_move_y);
    f.Line(5); me[g_var_depth] = -GameValue(me[g_var_y]);
}

// A thrown hero is carried up and back, nothing else.
void tsl_Object_o_tarren_Other_13(ZqObjectBase* self, ZqObjectBase* other)
{
    GameFunction f(CODE_Object_o_tarren_Other_13, self, other);
    auto& me = f.me;
    f.Line(1); if (me[g_var_anim] == kBethrow) {
        f.Line(2); me[g_var_x] -= 2 * GameValue(me[g_var_image_xscale]);
        f.Line(3); me[g_var_y] -= 1;
        return;
    }
    f.Line(5); Control c{f, global[g_var_mp][me[g_var_n]], 0, 0};
    f.Line(6); RunGroup(c, kAirGroups);
    f.Line(7); f.Script(tsl_Script_move_x);
}
