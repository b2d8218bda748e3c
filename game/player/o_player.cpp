// Events of o_player and the methods they declare: what every hero shares.
// The controls are read once a step into nine fields, the state machine runs
// the hero's own user events, and the four collision events decide whether
// an attack hits the hero.
#include "game/player/Player_Code.h"
#include "game/Module/GameStrings.h"

#include "game/player/HeroActions.h"

#include <cstdint>

using namespace hero;

namespace {

constexpr double kComboTime = 35;
// Other heroes' attacks reach this far off the depth line.
constexpr double kHeroReach = 2;

GameValue Input(GameFunction& f, const VariableSlotRecord& query)
{
    return f.CallMember(GameValue(OBJ_o_input), query, f.me[g_var_n]);
}

// The attacks a hero meets, as bits of the refusal rows.
enum Attack : uint8_t
{
    kEnemyBullet = 1,
    kEnemyHitbox = 2,
    kHeroBullet = 4,
    kHeroHitbox = 8,
};
constexpr uint8_t kEveryAttack = kEnemyBullet | kEnemyHitbox | kHeroBullet | kHeroHitbox;
constexpr uint8_t kHeroAttacks = kHeroBullet | kHeroHitbox;

// A hit is refused by the first row, in order, that applies to the attack
// and holds.
struct RefusalRow
{
    uint8_t attacks;
    bool (*holds)(GameFunction& f, Attack attack);
};

constexpr RefusalRow kRefusals[] = {
    {kHeroAttacks, [](GameFunction&, Attack) { return !global[g_var_pk]; }},
    {kHeroAttacks, [](GameFunction& f, Attack) { return static_cast<bool>(Them(f, g_var_owner) == f.me[g_var_id]); }},
    {kEveryAttack, [](GameFunction& f, Attack) { return static_cast<bool>(f.me[g_var_miss]); }},
    {kEveryAttack, [](GameFunction& f, Attack) { return static_cast<bool>(global[g_var_hp][f.me[g_var_n]] <= 0); }},
    {kEveryAttack, [](GameFunction& f, Attack) { return static_cast<bool>(f.me[g_var_miss_time] > global[g_var_time]); }},
    {kEveryAttack, [](GameFunction& f, Attack) { return static_cast<bool>(f.me[g_var_born_time] > global[g_var_time]); }},
    {kEveryAttack,
     [](GameFunction& f, Attack attack) {
         const GameValue reach = (attack & kHeroAttacks) != 0 ? GameValue(kHeroReach) : GameValue(Them(f, g_var_dis));
         return static_cast<bool>(Math_Abs(f.me[g_var_by] - Them(f, g_var_by)) > reach);
     }},
    {kEveryAttack, [](GameFunction& f, Attack) { return static_cast<bool>(f.Call(g_fn_ds_map_exists, Them(f, g_var_hits), f.me[g_var_id])); }},
    {kEnemyBullet | kHeroBullet, [](GameFunction& f, Attack) { return static_cast<bool>(Them(f, g_var_ap) == 0); }},
};

bool Refused(GameFunction& f, Attack attack)
{
    for (const RefusalRow& row : kRefusals)
        if ((row.attacks & attack) != 0 && row.holds(f, attack))
            return true;
    return false;
}

// What an attack of a kind does to the hero on the ground or in the air:
// something first, then a flinch or a knock-down with push and lift.
enum class Before : uint8_t
{
    Nothing,
    Sound,        // the attack's sound
    ComboCredit,  // the attacker's combo
    OwnerStands,  // the attacker is stopped
};
enum class Act : uint8_t
{
    None,
    Hurt,
    KnockDown,
};
struct Reaction
{
    Before before;
    Act act;
    double push, lift;
};
struct KindRow
{
    Reaction ground, air;
};

constexpr Reaction Down(double push, double lift)
{
    return {Before::Nothing, Act::KnockDown, push, lift};
}
constexpr KindRow Both(double push, double lift)
{
    return {Down(push, lift), Down(push, lift)};
}
constexpr Reaction kFlinch{Before::Nothing, Act::Hurt, 0, 0};

constexpr KindRow kEnemyHitboxKinds[] = {
    {{Before::Sound, Act::Hurt, 0, 0}, Down(1, -3.6)},
    Both(2, -5),
    Both(1.6, -6),
};
constexpr KindRow kHeroBulletKinds[] = {
    Both(1, -5),
    {kFlinch, Down(1, -3.5)},
    Both(0.5, -6),
    Both(1, -3),
};
constexpr KindRow kHeroHitboxKinds[] = {
    {{Before::ComboCredit, Act::Hurt, 0, 0}, Down(1, -3)},
    Both(1.1, -5.3),
    Both(1.2, -3.5),
    Both(1.5, -4),
    Both(1.2, -4),
    Both(0.8, -4),
    Both(4.8, -4.2),
    Both(0.8, -6),
    {{Before::OwnerStands, Act::Hurt, 0, 0}, {Before::OwnerStands, Act::KnockDown, 1, -3}},
};

// Pushed away from the attack that the hero now faces, into the air.
void KnockDown(GameFunction& f, double push, double lift)
{
    auto& me = f.me;
    me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * push;
    me[g_var_yspd] = lift;
    Switch(f, kDiaup);
}

// This hero is the swing's first victim when its id is the only one in
// the attack's hits; the attacker's combo timer is re-armed either way.
void CreditCombo(GameFunction& f)
{
    const bool first = static_cast<bool>(f.Call(g_fn_ds_map_size, Them(f, g_var_hits)) == 1);
    const GameValue owner = Them(f, g_var_owner);
    if (first) owner[g_var_combo] += 1;
    owner[g_var_alarm][0] = kComboTime;
}

void OwnerStands(GameFunction& f)
{
    const GameValue owner = Them(f, g_var_owner);
    for (GameWith with(f, owner); with.Next();)
        Switch(f, kStand);
}

// A kind outside the table leaves the state as it is.
template <size_t N> void React(GameFunction& f, const KindRow (&kinds)[N])
{
    const GameValue kind = Them(f, g_var_kind);
    for (size_t k = 0; k < N; ++k) {
        if (kind != static_cast<double>(k))
            continue;
        const Reaction& r = f.me[g_var_anim_event] == kAirEvent ? kinds[k].air : kinds[k].ground;
        if (r.before == Before::Sound) f.Script(tsl_Script_play_sound, Them(f, g_var_sfx), 3);
        if (r.before == Before::ComboCredit) CreditCombo(f);
        if (r.before == Before::OwnerStands) OwnerStands(f);
        if (r.act == Act::Hurt) Switch(f, kHurt);
        if (r.act == Act::KnockDown) KnockDown(f, r.push, r.lift);
        return;
    }
}

// The hero turns to face a projectile, against its flight.
void FaceBullet(GameFunction& f)
{
    f.me[g_var_image_xscale] = -Math_Sign(Them(f, g_var_image_xscale));
}

// The hero turns against a hitbox's push, or towards the hitbox when it
// pushes away from its own x (one exactly at the hero's x turns it left).
void FaceHitbox(GameFunction& f)
{
    auto& me = f.me;
    if (Them(f, g_var_xd) != 0)
        me[g_var_image_xscale] = -GameValue(Them(f, g_var_xd));
    else
        me[g_var_image_xscale] = Them(f, g_var_x) > me[g_var_x] ? 1 : -1;
}

void MarkHit(GameFunction& f)
{
    f.Call(g_fn_ds_map_add, Them(f, g_var_hits), f.me[g_var_id], 1);
}

} // namespace

GAME_EVENT(o_player, Create, 0)
{
    f.Line(1); me[g_var_by] = me[g_var_y];
    f.Line(2); me[g_var_depth] = -GameValue(me[g_var_y]);
    f.Line(3); me[g_var_miss] = 0;
    f.Line(4); me[g_var_hb] = OBJ_o_hitbox_p;
    f.Line(5); me[g_var_old_combo] = 0;
    f.Line(6); me[g_var_combo] = 0;
    f.Line(7); me[g_var_hitbox] = kNoOne;
    f.Line(8); me[g_var_born_time] = 0;
    f.Line(9); me[g_var_miss_time] = 0;
    f.Line(10); me[g_var_aydis] = 6;
    f.Line(11); me[g_var_xspd] = 0;
    f.Line(12); me[g_var_yspd] = 0;
    f.Line(13); me[g_var_grav] = 0.25;
    f.Line(14); me[g_var_n] = 0;
    f.Line(15); me[g_var_catch_tag] = kNoOne;
    f.Line(16); me[g_var_hiter] = kNoOne;
    f.Line(17); me[g_var_skilling] = 0;
    f.Line(18); me[g_var_alarm][1] = 2;
    f.Line(19); f.Script(tsl_Script_anim_init);
    f.Line(20); me[g_var_clean_combo] = f.Method(CODE_Script_clean_combo_tsl_Object_o_player_Create_0);
    f.Line(24); me[g_var_get_hurt] = f.Method(CODE_Script_get_hurt_tsl_Object_o_player_Create_0);
    f.Line(31); me[g_var_get_hurt_p] = f.Method(CODE_Script_get_hurt_p_tsl_Object_o_player_Create_0);
    f.Line(37); me[g_var_uncatch] = f.Method(CODE_Script_uncatch_tsl_Object_o_player_Create_0);
    f.Line(53); me[g_var_reborn] = f.Method(CODE_Script_reborn_tsl_Object_o_player_Create_0);
}

GAME_METHOD(clean_combo, o_player, Create, 0)
{
    f.Line(21); me[g_var_alarm][0] = -1;
    f.Line(22); me[g_var_combo] = 0;
    f.Line(23); me[g_var_old_combo] = 0;
    return f.Return();
}

// The gauge gains by the damage asked for, not the health lost.
GAME_METHOD(get_hurt, o_player, Create, 0)
{
    const GameArgument d = f.Arg(0);
    f.Line(25); global[g_var_hp][me[g_var_n]] = Math_Max(0, global[g_var_hp][me[g_var_n]] - d);
    f.Line(26); global[g_var_sp][me[g_var_n]] = Math_Min(global[g_var_sp][me[g_var_n]] + f.Call(g_fn_ceil, d * 0.7), kFullGauge);
    f.Line(27); GameValue{OBJ_o_stage}[g_var_hit_time][me[g_var_n]] = 0;
    f.Line(28); return f.Return(global[g_var_hp][me[g_var_n]] == 0);
}

// Another hero's hit costs one point and never defeats.
GAME_METHOD(get_hurt_p, o_player, Create, 0)
{
    f.Line(32); global[g_var_hp][me[g_var_n]] = Math_Max(1, global[g_var_hp][me[g_var_n]] - 1);
    f.Line(33); global[g_var_sp][me[g_var_n]] = Math_Min(global[g_var_sp][me[g_var_n]] + 1, kFullGauge);
    f.Line(34); GameValue{OBJ_o_stage}[g_var_hit_time][me[g_var_n]] = 0;
    return f.Return();
}

// A held enemy with no health left is knocked away backwards.
GAME_METHOD(uncatch, o_player, Create, 0)
{
    const GameValue held = me[g_var_catch_tag];
    f.Line(38); for (GameWith with(f, held); with.Next();) {
        f.Line(39); me[g_var_miss] = 0;
        f.Line(40); me[g_var_y] = me[g_var_by];
        f.Line(41); if (me[g_var_hp] == 0) {
            f.Line(42); me[g_var_xspd] = -GameValue(me[g_var_image_xscale]) * 0.8;
            f.Line(43); me[g_var_yspd] = -5.2;
            f.Line(44); Switch(f, kDiaup);
        } else {
            f.Line(46); Switch(f, kStand);
        }
    }
    f.Line(49); me[g_var_catch_tag] = kNoOne;
    f.Line(50); CleanCombo(f);
    return f.Return();
}

// Out of lives the hero leaves play; its variables stay readable for the
// rest of this call. A round's first room brings back a player with no
// lives left: when that hero falls too, its lives stay at 0, the count the
// HUD, the directors and the other player's last fall test for (below 0,
// the other's last fall would end nothing and leave a room with no hero).
GAME_METHOD(reborn, o_player, Create, 0)
{
    f.Line(54); global[g_var_wpn][me[g_var_n]] = 0;
    f.Line(55); global[g_var_rest][me[g_var_n]] -= 1;
    f.Line(56); if (global[g_var_rest][me[g_var_n]] > 0) {
        f.Line(57); if (me[g_var_room] == ROOM_r_training) global[g_var_rest][me[g_var_n]] += 1;
        f.Line(58); Switch(f, kBorn);
    } else {
        global[g_var_rest][me[g_var_n]] = 0;
        f.Line(60); f.Call(g_fn_instance_destroy);
        f.Line(61); if (global[g_var_rest][1 - GameValue(me[g_var_n])] == 0) {
            f.Line(62); if (me[g_var_room] != ROOM_r_survival) {
                f.Line(63); f.Call(g_fn_room_goto, ROOM_r_over);
            } else {
                f.Line(65); GameValue{OBJ_o_stage}[g_var_over] = 2;
            }
        }
    }
    return f.Return();
}

// Power points grow by one every 2 steps, not while a special runs.
GAME_EVENT(o_player, Alarm, 1)
{
    f.Line(1); me[g_var_alarm][1] = 2;
    f.Line(2); if (!me[g_var_skilling] && global[g_var_mp][me[g_var_n]] < kFullMp) global[g_var_mp][me[g_var_n]] += 1;
}

GAME_EVENT(o_player, Step, 0)
{
    f.Line(1); me[g_var_xd] = 0;
    f.Line(2); me[g_var_yd] = 0;
    f.Line(3); me[g_var_xd1] = 0;
    f.Line(4); me[g_var_yd1] = 0;
    f.Line(5); me[g_var_pu] = 0;
    f.Line(6); me[g_var_pu1] = 0;
    f.Line(7); me[g_var_jp] = 0;
    f.Line(8); me[g_var_sk] = 0;
    f.Line(9); me[g_var_pw] = 0;
    f.Line(10); if (!GameValue(OBJ_o_stage)[g_var_lock]) {
        f.Line(11); me[g_var_xd] = Input(f, g_var_right) - Input(f, g_var_left);
        f.Line(12); me[g_var_xd1] = Input(f, g_var_right1) - Input(f, g_var_left1);
        f.Line(13); me[g_var_yd] = Input(f, g_var_down) - Input(f, g_var_up);
        f.Line(14); me[g_var_yd1] = Input(f, g_var_down1) - Input(f, g_var_up1);
        f.Line(15); me[g_var_pu] = Input(f, g_var_punch);
        f.Line(16); me[g_var_pu1] = Input(f, g_var_punch1);
        f.Line(17); me[g_var_jp] = Input(f, g_var_jump);
        f.Line(18); me[g_var_sk] = Input(f, g_var_skill);
        f.Line(19); me[g_var_pw] = Input(f, g_var_pow);
    }
    // The punch press stays in pu1 for the state handlers of this step.
    f.Line(21); if (me[g_var_pu1] && (me[g_var_anim] == kStand || me[g_var_anim] == kWalk)) {
        f.Line(22); const GameValue item = f.Call(g_fn_instance_position, me[g_var_x], me[g_var_by], OBJ_o_item);
        f.Line(23); if (item != kNoOne) f.CallMember(item, g_var_get, me[g_var_id]);
    }
    f.Line(25); f.Script(tsl_Script_anim_update);
    f.Line(26); f.Script(tsl_Script_x_in_cam, 6);
    // The hitbox keeps its offset in front of the hero, on its depth line.
    const GameValue hitbox = me[g_var_hitbox];
    f.Line(27); for (GameWith with(f, hitbox); with.Next();) {
        f.Line(28); me[g_var_x] = Them(f, g_var_x) + Them(f, g_var_image_xscale) * me[g_var_dx];
        f.Line(29); me[g_var_y] = Them(f, g_var_y) + me[g_var_dy];
        f.Line(30); me[g_var_by] = Them(f, g_var_by);
    }
}

// Every enemy projectile that hits knocks the hero down and flies on.
GAME_EVENT(o_player, Collision, o_bullet_e)
{
    f.Line(1); if (Refused(f, kEnemyBullet)) return;
    f.Line(2); MarkHit(f);
    f.Line(3); FaceBullet(f);
    f.Line(4); f.CallValue(f.me[g_var_get_hurt], Them(f, g_var_ap));
    f.Line(5); KnockDown(f, 2, -5);
}

// A melee hit that takes the last health knocks down whatever its kind.
GAME_EVENT(o_player, Collision, o_hitbox_e)
{
    f.Line(1); if (Refused(f, kEnemyHitbox)) return;
    f.Line(2); MarkHit(f);
    f.Line(3); FaceHitbox(f);
    f.Line(4); GameValue{Them(f, g_var_owner)}[g_var_hit] = 1;
    f.Line(5); if (f.CallValue(f.me[g_var_get_hurt], Them(f, g_var_ap))) {
        f.Line(6); KnockDown(f, 2, -5);
        return;
    }
    f.Line(8); React(f, kEnemyHitboxKinds);
}

GAME_EVENT(o_player, Collision, o_bullet_p)
{
    f.Line(1); if (Refused(f, kHeroBullet)) return;
    f.Line(2); MarkHit(f);
    f.Line(3); FaceBullet(f);
    f.Line(4); Them(f, g_var_ex) = me[g_var_x] + me[g_var_image_xscale] * 6;
    f.Line(5); Them(f, g_var_ed) = me[g_var_depth] - 1;
    f.Line(6); f.CallValue(me[g_var_get_hurt_p]);
    f.Line(7); if (Them(f, g_var_sfx) >= 0) f.Script(tsl_Script_play_sound, Them(f, g_var_sfx), 3);
    f.Line(8); React(f, kHeroBulletKinds);
    // The projectile's impact, with the hero as its other.
    f.Line(9); for (GameWith with(f, GameValue(Them(f, g_var_id))); with.Next();) f.Call(g_fn_event_user, 0);
}

GAME_EVENT(o_player, Collision, o_hitbox_p)
{
    f.Line(1); if (Refused(f, kHeroHitbox)) return;
    f.Line(2); MarkHit(f);
    f.Line(3); FaceHitbox(f);
    f.Line(4); f.Call(g_fn_audio_stop_sound, SND_swing);
    f.Line(5); f.Script(tsl_Script_play_sound, Them(f, g_var_sfx), 3);
    f.Line(6); f.CallValue(me[g_var_get_hurt_p]);
    f.Line(7); const GameValue spark = f.Script(tsl_Script_create, me[g_var_x] + me[g_var_image_xscale] * 6, Them(f, g_var_y), OBJ_o_eft02);
    f.Line(8); spark[g_var_depth] = Math_Min(me[g_var_depth], GameValue(Them(f, g_var_owner))[g_var_depth]) - 1;
    f.Line(9); React(f, kHeroHitboxKinds);
}

GAME_EVENT(o_player, CleanUp, 0)
{
    f.Line(1); f.Script(tsl_Script_deact_hitbox);
    f.Line(2); f.Script(tsl_Script_anim_destroy);
}
