// Events of o_enemy and the methods they declare: the parent of every enemy.
// It owns the fields of a fighter on the depth-line floor, the target hero
// (tag) and the distances to it, damage with the item drop, the facing
// methods, the flight of knocked-away and thrown bodies with their rebound
// at the view's edges, the reception of the heroes' hitboxes and
// projectiles, the wave end, and the states every enemy shares (being hit,
// knocked down, held, thrown, getting up and dying).
#include "game/enemies/Enemies_Code.h"
#include "game/Module/GameStrings.h"

#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "world/builtins/Builtins_Instance.h"

namespace {

constexpr int32_t kNoOne = -4;
// An item dropped at the view's edge drifts this fast into the view.
constexpr double kItemDrift = 1.6;

// How a hit of one kind moves the enemy. A light hit makes an enemy on the
// ground that survives it flinch ("hurt"); every other hit knocks it away
// from the attacker into "diaup" with xspd = -image_xscale * factor.
struct Reaction
{
    double kind;
    bool light;
    double factor;
    double yspd;
    bool combo;         // a light hit counts for the hero's combo
    bool stopsAttacker; // the hero in tag is put back to "stand" first
};

constexpr Reaction kMeleeReactions[] = {
    {0, true, 1, -3, true, false},     {1, false, 1.1, -5.3, false, false}, {2, false, 1.2, -3.5, false, false},
    {3, false, 1.5, -4, false, false}, {4, false, 1.2, -4, false, false},   {5, false, 0.8, -4, false, false},
    {6, false, 4.8, -4.2, false, false}, {7, false, 0.8, -6, false, false}, {8, true, 1, -3, false, true},
};

constexpr Reaction kBulletReactions[] = {
    {0, false, 1, -5, false, false},
    {1, true, 1, -3.5, false, false},
    {2, false, 0.5, -6, false, false},
    {3, false, 1, -3, false, false},
};

// The row of the attack's kind; null for a kind without a reaction.
template <size_t N> const Reaction* ReactionOf(const Reaction (&rows)[N], const GameValue& kind)
{
    for (const Reaction& row : rows)
        if (kind == row.kind)
            return &row;
    return nullptr;
}

// A variable of the instance the running code sees as other (the attack in
// a collision, the enemy inside a with-loop).
GameVariable OtherVar(const GameFunction& f, const VariableSlotRecord& slot)
{
    return GameVariable(f.other, slot, nullptr, true);
}

// The depth-line floor makes the heroes' targeting distances use by, not y.
bool UsableHero(const GameValue& hero)
{
    return global[g_var_hp][hero[g_var_n]] > 0 && hero[g_var_anim] != kLie;
}

GameValue FloorDistance(GameFunction& f, const GameValue& hero)
{
    auto& me = f.me;
    return f.Call(g_fn_point_distance, me[g_var_x], me[g_var_by], hero[g_var_x], hero[g_var_by]);
}

// Turns a flying body back into the view (or off a wall) with a hop; a body
// knocked into the air turns with it, a thrown one keeps its facing.
void Rebound(GameFunction& f)
{
    auto& me = f.me;
    f.Line(5); if (me[g_var_anim] == kDiaup) me[g_var_image_xscale] = -me[g_var_image_xscale];
    me[g_var_xspd] = -2 * Math_Sign(me[g_var_xspd]);
    me[g_var_yspd] = -4.4;
}

// The tests both hit events make first: a hit that fails one is ignored
// with nothing changed.
bool HitIgnored(GameFunction& f, const GameValue& attack)
{
    auto& me = f.me;
    return me[g_var_miss] || me[g_var_hp] <= 0 || me[g_var_miss_time] > global[g_var_time] ||
           f.Call(g_fn_ds_map_exists, attack[g_var_hits], me[g_var_id]) ||
           Math_Abs(me[g_var_by] - attack[g_var_by]) > attack[g_var_dis];
}

// The reaction of the attack's kind, at the event's line.
void React(GameFunction& f, const Reaction* row, const GameValue& attack)
{
    auto& me = f.me;
    if (row == nullptr)
        return;
    if (row->stopsAttacker)
        for (GameWith with(f, me[g_var_tag]); with.Next();) f.Script(tsl_Script_anim_switch, kStand);
    if (row->light && me[g_var_anim_event] != 3 && me[g_var_hp] > 0) {
        if (row->combo) {
            // Only the attack's first victim counts; every light hit keeps
            // the combo going for 35 more steps.
            const bool counts = f.Call(g_fn_ds_map_size, attack[g_var_hits]) == 1;
            for (GameWith with(f, attack[g_var_owner]); with.Next();) {
                if (counts) me[g_var_combo] += 1;
                me[g_var_alarm][0] = 35;
            }
        }
        f.Script(tsl_Script_anim_switch, kHurt);
        return;
    }
    me[g_var_xspd] = -me[g_var_image_xscale] * row->factor;
    me[g_var_yspd] = row->yspd;
    f.Script(tsl_Script_anim_switch, kDiaup);
}

} // namespace

GAME_EVENT(o_enemy, Create, 0)
{
    f.Line(1); me[g_var_by] = me[g_var_y]; me[g_var_depth] = -me[g_var_y];
    f.Line(2); me[g_var_miss] = 1; me[g_var_visible] = false; me[g_var_miss_time] = 0;
    f.Line(3); me[g_var_hb] = OBJ_o_hitbox_e; me[g_var_hitbox] = kNoOne; me[g_var_aydis] = 6;
    f.Line(4); me[g_var_xspd] = 0; me[g_var_yspd] = 0; me[g_var_grav] = 0.25;
    f.Line(5); me[g_var_tag] = kNoOne; me[g_var_autodie] = 0; me[g_var_throw_blt] = kNoOne;
    f.Line(6); me[g_var_stand_tm] = 30; me[g_var_walk_tm] = 180; me[g_var_item] = -1;
    f.Line(7); f.Script(tsl_Script_anim_init);
    f.Line(8); me[g_var_set_hp] = f.Method(CODE_Script_set_hp_tsl_Object_o_enemy_Create_0);
    me[g_var_calc_daxy] = f.Method(CODE_Script_calc_daxy_tsl_Object_o_enemy_Create_0);
    me[g_var_near_tag] = f.Method(CODE_Script_near_tag_tsl_Object_o_enemy_Create_0);
    me[g_var_find_tag] = f.Method(CODE_Script_find_tag_tsl_Object_o_enemy_Create_0);
    me[g_var_get_hurt] = f.Method(CODE_Script_get_hurt_tsl_Object_o_enemy_Create_0);
    me[g_var_player_dir] = f.Method(CODE_Script_player_dir_tsl_Object_o_enemy_Create_0);
    me[g_var_view_dir] = f.Method(CODE_Script_view_dir_tsl_Object_o_enemy_Create_0);
    me[g_var_defend_action] = f.Method(CODE_Script_defend_action_tsl_Object_o_enemy_Create_0);
    me[g_var_enemy_move_x] = f.Method(CODE_Script_enemy_move_x_tsl_Object_o_enemy_Create_0);
}

GAME_METHOD(set_hp, o_enemy, Create, 0)
{
    const GameArgument v = f.Arg(0);
    f.Line(1); me[g_var_hp] = v;
    f.Line(2); me[g_var_maxhp] = me[g_var_hp];
    return f.Return();
}

// Without a target the four fields keep their last values.
GAME_METHOD(calc_daxy, o_enemy, Create, 0)
{
    f.Line(1); if (!me[g_var_tag]) return f.Return();
    f.Line(2); me[g_var_dx] = me[g_var_tag][g_var_x] > me[g_var_x] ? 1 : -1;
    f.Line(3); me[g_var_dy] = me[g_var_tag][g_var_by] > me[g_var_by] ? 1 : -1;
    f.Line(4); me[g_var_ax] = Math_Abs(me[g_var_tag][g_var_x] - me[g_var_x]);
    f.Line(5); me[g_var_ay] = Math_Abs(me[g_var_tag][g_var_by] - me[g_var_by]);
    return f.Return();
}

// The first living hero in instance order within dist along x wins, lying
// or not, even over a nearer one.
GAME_METHOD(near_tag, o_enemy, Create, 0)
{
    const GameArgument dist = f.Arg(0);
    f.Line(1); const GameValue count = f.Call(g_fn_instance_number, OBJ_o_player); if (count == 0) return f.Return();
    f.Line(2); for (GameValue i = 0; i < count; i += 1) {
        const GameValue hero = f.Call(g_fn_instance_find, OBJ_o_player, i);
        if (global[g_var_hp][hero[g_var_n]] > 0 && Math_Abs(me[g_var_x] - hero[g_var_x]) <= dist) {
            me[g_var_tag] = hero;
            break;
        }
    }
    f.Line(3); f.CallValue(me[g_var_calc_daxy]);
    return f.Return();
}

// Of two usable heroes the strictly nearer on the floor wins, the second on
// a tie; a hero lying down or without health is passed over.
GAME_METHOD(find_tag, o_enemy, Create, 0)
{
    f.Line(1); const GameValue count = f.Call(g_fn_instance_number, OBJ_o_player); if (count == 0) return f.Return();
    f.Line(2); if (count == 1) {
        const GameValue hero = f.Call(g_fn_instance_find, OBJ_o_player, 0);
        if (UsableHero(hero)) me[g_var_tag] = hero;
    } else {
        f.Line(3); const GameValue first = f.Call(g_fn_instance_find, OBJ_o_player, 0);
        const GameValue second = f.Call(g_fn_instance_find, OBJ_o_player, 1);
        const bool firstUsable = UsableHero(first), secondUsable = UsableHero(second);
        if (firstUsable && secondUsable) me[g_var_tag] = FloorDistance(f, first) < FloorDistance(f, second) ? first : second;
        else if (firstUsable) me[g_var_tag] = first;
        else if (secondUsable) me[g_var_tag] = second;
    }
    f.Line(4); f.CallValue(me[g_var_calc_daxy]);
    return f.Return();
}

// The item drops where the enemy dies; at the view's edges the body is kept
// within reach and the item drifts inwards. The item is dropped once.
GAME_METHOD(get_hurt, o_enemy, Create, 0)
{
    const GameArgument ap = f.Arg(0);
    f.Line(1); me[g_var_hp] = Math_Max(0, me[g_var_hp] - ap);
    f.Line(2); if (me[g_var_item] != -1 && me[g_var_hp] == 0) {
        f.Line(3); const GameValue dropped = f.Script(tsl_Script_create, me[g_var_x], me[g_var_y], me[g_var_item]); dropped[g_var_by] = me[g_var_by];
        f.Line(4); const GameValue left = f.Script(tsl_Script_cam_x);
        f.Line(5); if (me[g_var_x] < left + 5) {
            f.Line(6); if (me[g_var_x] < left - 4) me[g_var_x] = left - 4;
            f.Line(7); dropped[g_var_xspd] = kItemDrift;
        } else if (me[g_var_x] > left + kViewWidth - 5) {
            f.Line(9); if (me[g_var_x] > left + kViewWidth + 4) me[g_var_x] = left + kViewWidth + 4;
            f.Line(10); dropped[g_var_xspd] = -kItemDrift;
        }
        f.Line(12); me[g_var_item] = -1;
    }
    f.Line(14); f.Call(g_fn_event_user, 4);
    f.Line(15); return f.Return(me[g_var_hp] == 0);
}

GAME_METHOD(player_dir, o_enemy, Create, 0)
{
    f.Line(1); if (me[g_var_tag]) me[g_var_image_xscale] = me[g_var_tag][g_var_x] > me[g_var_x] ? 1 : -1;
    return f.Return();
}

// Faces the middle of the view.
GAME_METHOD(view_dir, o_enemy, Create, 0)
{
    f.Line(1); me[g_var_image_xscale] = f.Script(tsl_Script_cam_x) + kViewWidth / 2 > me[g_var_x] ? 1 : -1;
    return f.Return();
}

// The parent never blocks; guarding enemies bind their own.
GAME_METHOD(defend_action, o_enemy, Create, 0)
{
    f.Line(1); return f.Return(0);
}

// A body knocked into the air ("diaup") or thrown ("bethrow4") that leaves
// the view fast, or hits a wall fast, comes back with a hop; true when it
// left the view or a wall stopped it.
GAME_METHOD(enemy_move_x, o_enemy, Create, 0)
{
    f.Line(1); if (me[g_var_anim] != kDiaup && me[g_var_anim] != kBethrow4) {
        f.Script(tsl_Script_move_x);
        return f.Return(false);
    }
    f.Line(2); const GameValue speed = Math_Abs(me[g_var_xspd]); const GameValue left = f.Script(tsl_Script_cam_x);
    f.Line(3); if (speed >= 4 && ((me[g_var_xspd] < 0 && me[g_var_x] < left) || (me[g_var_xspd] > 0 && me[g_var_x] > left + kViewWidth))) {
        Rebound(f);
        return f.Return(true);
    }
    f.Line(4); if (!f.Script(tsl_Script_move_x)) return f.Return(false);
    if (speed >= 4) Rebound(f);
    return f.Return(true);
}

// A lost target is dropped before anything reads it; the attack hitbox and
// a carried projectile follow the body.
GAME_EVENT(o_enemy, Step, 0)
{
    f.Line(1); if (me[g_var_tag] && (!f.Call(g_fn_instance_exists, me[g_var_tag]) || global[g_var_hp][me[g_var_tag][g_var_n]] == 0 || me[g_var_tag][g_var_anim] == kLie)) me[g_var_tag] = kNoOne;
    f.Line(2); f.CallValue(me[g_var_calc_daxy]);
    f.Line(3); f.Script(tsl_Script_anim_update);
    f.Line(4); for (GameWith with(f, me[g_var_hitbox]); with.Next();) {
        me[g_var_x] = OtherVar(f, g_var_x) + me[g_var_dx] * OtherVar(f, g_var_image_xscale);
        me[g_var_y] = OtherVar(f, g_var_y) + me[g_var_dy];
        me[g_var_by] = OtherVar(f, g_var_by);
    }
    f.Line(5); for (GameWith with(f, me[g_var_throw_blt]); with.Next();) {
        me[g_var_x] = OtherVar(f, g_var_x);
        me[g_var_y] = OtherVar(f, g_var_y);
    }
}

// A hero projectile: it may outlive its hero, whose number the HUD bar
// needs; without the hero the hit still lands and the target stays.
GAME_EVENT(o_enemy, Collision, o_bullet_p)
{
    const GameValue attack = OtherVar(f, g_var_id);
    f.Line(1); if (HitIgnored(f, attack)) return;
    f.Line(2); if (!attack[g_var_pow]) {
        const GameValue blocked = f.CallValue(me[g_var_defend_action], attack[g_var_owner]);
        if (blocked > 0) {
            // Guarded, the projectile breaks on the enemy's front; dodged,
            // it flies on.
            if (blocked == 1) {
                attack[g_var_ex] = me[g_var_x] + me[g_var_image_xscale] * 6;
                attack[g_var_ed] = me[g_var_depth] - 1;
                for (GameWith with(f, attack); with.Next();) f.Call(g_fn_event_user, 0);
            }
            return;
        }
    }
    f.Line(3); if (attack[g_var_sfx] >= 0) f.Script(tsl_Script_play_sound, attack[g_var_sfx], 3);
    f.Line(4); f.Call(g_fn_ds_map_add, attack[g_var_hits], me[g_var_id], 1);
    f.Line(5); const bool ownerLives = static_cast<bool>(f.Call(g_fn_instance_exists, attack[g_var_owner])); if (ownerLives) me[g_var_tag] = attack[g_var_owner];
    f.Line(6); f.CallValue(me[g_var_get_hurt], attack[g_var_ap]);
    f.Line(7); if (ownerLives) f.CallMember(OBJ_o_stage, g_var_set_e_bar, me[g_var_tag][g_var_n], me[g_var_id], 1);
    f.Line(8); me[g_var_image_xscale] = -Math_Sign(attack[g_var_image_xscale]);
    f.Line(9); attack[g_var_ex] = me[g_var_x] + me[g_var_image_xscale] * 6; attack[g_var_ed] = me[g_var_depth] - 1;
    f.Line(10); React(f, ReactionOf(kBulletReactions, attack[g_var_kind]), attack);
    f.Line(11); for (GameWith with(f, attack); with.Next();) f.Call(g_fn_event_user, 0);
}

// A hero's melee hitbox: it hits each enemy once; a blocked strike is not
// recorded, so it is offered to the guard again while the boxes overlap.
GAME_EVENT(o_enemy, Collision, o_hitbox_p)
{
    const GameValue attack = OtherVar(f, g_var_id);
    f.Line(1); if (HitIgnored(f, attack)) return;
    f.Line(2); if (!attack[g_var_pow] && f.CallValue(me[g_var_defend_action], attack[g_var_owner]) > 0) {
        if (attack[g_var_kind] == 8) for (GameWith with(f, me[g_var_tag]); with.Next();) f.Script(tsl_Script_anim_switch, kStand);
        return;
    }
    f.Line(3); f.Call(g_fn_ds_map_add, attack[g_var_hits], me[g_var_id], 1);
    f.Line(4); f.Call(g_fn_audio_stop_sound, SND_swing);
    f.Line(5); const GameValue hero = attack[g_var_owner]; hero[g_var_hiter] = me[g_var_id];
    f.Line(6); me[g_var_tag] = attack[g_var_owner];
    f.Line(7); f.CallValue(me[g_var_get_hurt], attack[g_var_ap]);
    f.Line(8); f.CallMember(OBJ_o_stage, g_var_set_e_bar, me[g_var_tag][g_var_n], me[g_var_id], 1);
    f.Line(9); f.Script(tsl_Script_play_sound, attack[g_var_sfx], 3);
    f.Line(10); if (attack[g_var_xd] != 0) me[g_var_image_xscale] = -attack[g_var_xd];
    else me[g_var_image_xscale] = attack[g_var_x] > me[g_var_x] ? 1 : -1;
    f.Line(11); const GameValue spark = f.Script(tsl_Script_create, me[g_var_x] + me[g_var_image_xscale] * 6, attack[g_var_y], OBJ_o_eft02);
    spark[g_var_depth] = Math_Min(me[g_var_depth], hero[g_var_depth]) - 1;
    f.Line(12); React(f, ReactionOf(kMeleeReactions, attack[g_var_kind]), attack);
}

GAME_METHOD(stand_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); me[g_var_xspd] = 0;
    f.Line(3); me[g_var_yspd] = 0;
    f.Line(4); me[g_var_act_time] = me[g_var_stand_tm];
    return f.Return();
}

GAME_METHOD(becatch_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_xspd] = 0;
    f.Line(3); me[g_var_yspd] = 0;
    f.Line(4); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

GAME_METHOD(hurt_start, o_enemy, Other, 10)
{
    f.Line(1); f.Script(tsl_Script_deact_hitbox);
    f.Line(2); me[g_var_xspd] = 0;
    f.Line(3); me[g_var_yspd] = 0;
    return f.Return();
}

// The flight keeps the speeds that the switch's caller set.
GAME_METHOD(diaup_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); f.Script(tsl_Script_deact_hitbox);
    return f.Return();
}

// The bounce after the first landing.
GAME_METHOD(diaup2_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_xspd] = -me[g_var_image_xscale] * 0.7;
    f.Line(3); me[g_var_yspd] = -2.8;
    return f.Return();
}

// The small bounce after a throw lands.
GAME_METHOD(diaup3_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_yspd] = -2;
    f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * 0.6;
    return f.Return();
}

// The push uses the facing after the turn.
GAME_METHOD(diaup4_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); me[g_var_image_yscale] = 1;
    f.Line(3); me[g_var_image_xscale] = -me[g_var_image_xscale];
    f.Line(4); me[g_var_yspd] = -4;
    f.Line(5); me[g_var_xspd] = me[g_var_image_xscale] * 0.7;
    return f.Return();
}

// A body that lands with no health left dies where it lies.
GAME_METHOD(lie_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = 0;
    f.Line(3); me[g_var_miss] = 1;
    f.Line(4); if (me[g_var_hp] <= 0) f.Script(tsl_Script_anim_switch, kDie);
    return f.Return();
}

GAME_METHOD(squat_update, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); f.Script(tsl_Script_anim_switch, kStand);
    return f.Return();
}

// The thrown body flies the way it faces.
GAME_METHOD(bethrow_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_miss] = 1;
    f.Line(2); me[g_var_yspd] = -3;
    f.Line(3); me[g_var_xspd] = me[g_var_image_xscale] * 4;
    return f.Return();
}

GAME_METHOD(bethrow4_start, o_enemy, Other, 10)
{
    f.Line(1); me[g_var_xspd] = me[g_var_image_xscale] * 6;
    f.Line(2); me[g_var_yspd] = 0;
    return f.Return();
}

// A death by the wave end (autodie) does not advance the director's script:
// the director ended the wave itself.
GAME_METHOD(die_update, o_enemy, Other, 10)
{
    f.Line(1); f.Direct(TSL_InstanceDestroy);
    f.Line(2); if (me[g_var_autodie] == 0) {
        for (GameWith with(f, OBJ_o_stage); with.Next();) f.Call(g_fn_event_user, 0);
    }
    return f.Return();
}

// The states every enemy shares, then the first of them: a new enemy waits,
// hidden and unhittable, until its creator places it.
GAME_EVENT(o_enemy, Other, 11)
{
    f.Line(1); f.Script(tsl_Script_anim_add, kWait, f.Struct(g_var____struct___40, CODE_Script____struct___40_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}}));
    f.Line(2); f.Script(tsl_Script_anim_add, kStand, f.Struct(g_var____struct___41, CODE_Script____struct___41_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}, {g_var_start, me[g_var_stand_start]}}));
    f.Line(3); f.Script(tsl_Script_anim_add, kBecatch, f.Struct(g_var____struct___42, CODE_Script____struct___42_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(0)}, {g_var_start, me[g_var_becatch_start]}}));
    f.Line(4); f.Script(tsl_Script_anim_add, kBecatch2, f.Struct(g_var____struct___43, CODE_Script____struct___43_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(0)}, {g_var_start, me[g_var_becatch_start]}}));
    f.Line(5); f.Script(tsl_Script_anim_add, kBecatch3, f.Struct(g_var____struct___44, CODE_Script____struct___44_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(1)}, {g_var_start, me[g_var_becatch_start]}}));
    f.Line(6); f.Script(tsl_Script_anim_add, kHurt, f.Struct(g_var____struct___45, CODE_Script____struct___45_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(1)}, {g_var_time, f.Array(5)}, {g_var_start, me[g_var_hurt_start]}, {g_var_update, me[g_var_hurt_update]}}));
    f.Line(7); f.Script(tsl_Script_anim_add, kChurt, f.Struct(g_var____struct___46, CODE_Script____struct___46_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(1)}}));
    f.Line(8); f.Script(tsl_Script_anim_add, kChurt2, f.Struct(g_var____struct___47, CODE_Script____struct___47_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(1)}}));
    f.Line(9); f.Script(tsl_Script_anim_add, kDiaup, f.Struct(g_var____struct___48, CODE_Script____struct___48_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(2)}, {g_var_start, me[g_var_diaup_start]}}));
    f.Line(10); f.Script(tsl_Script_anim_add, kDiaup2, f.Struct(g_var____struct___49, CODE_Script____struct___49_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(3)}, {g_var_start, me[g_var_diaup2_start]}}));
    f.Line(11); f.Script(tsl_Script_anim_add, kDiaup3, f.Struct(g_var____struct___50, CODE_Script____struct___50_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(2)}, {g_var_start, me[g_var_diaup3_start]}}));
    f.Line(12); f.Script(tsl_Script_anim_add, kDiaup4, f.Struct(g_var____struct___51, CODE_Script____struct___51_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(4)}, {g_var_start, me[g_var_diaup4_start]}}));
    f.Line(13); f.Script(tsl_Script_anim_add, kLie, f.Struct(g_var____struct___52, CODE_Script____struct___52_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(3)}, {g_var_time, f.Array(40)}, {g_var_start, me[g_var_lie_start]}, {g_var_update, me[g_var_lie_update]}}));
    f.Line(14); f.Script(tsl_Script_anim_add, kSquat, f.Struct(g_var____struct___53, CODE_Script____struct___53_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(5)}, {g_var_time, f.Array(20)}, {g_var_start, me[g_var_hurt_start]}, {g_var_update, me[g_var_squat_update]}}));
    f.Line(15); f.Script(tsl_Script_anim_add, kDie, f.Struct(g_var____struct___295, CODE_Script____struct___295_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(3)}, {g_var_time, f.Array(30)}, {g_var_update, me[g_var_die_update]}}));
    f.Line(16); f.Script(tsl_Script_anim_add, kBethrow, f.Struct(g_var____struct___296, CODE_Script____struct___296_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(1, 4, 2)}, {g_var_time, f.Array(10, 20, 100)}, {g_var_start, me[g_var_bethrow_start]}}));
    f.Line(17); f.Script(tsl_Script_anim_add, kBethrow2, f.Struct(g_var____struct___297, CODE_Script____struct___297_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(2)}}));
    f.Line(18); f.Script(tsl_Script_anim_add, kBethrow3, f.Struct(g_var____struct___298, CODE_Script____struct___298_tsl_Object_o_enemy_Other_11, {{g_var_event, 2}, {g_var_image, f.Array(4)}, {g_var_start, me[g_var_hurt_start]}}));
    f.Line(19); f.Script(tsl_Script_anim_add, kBethrow4, f.Struct(g_var____struct___299, CODE_Script____struct___299_tsl_Object_o_enemy_Other_11, {{g_var_event, 3}, {g_var_image, f.Array(4)}, {g_var_start, me[g_var_bethrow4_start]}}));
    f.Line(20); f.Script(tsl_Script_anim_end, kBethrow3, me[g_var_bethrow3_end]);
    f.Line(21); f.Script(tsl_Script_anim_switch, kWait);
}

// The air control of the shared states, which every enemy's user event 3
// runs for the states it does not handle itself: held bodies are placed by
// their holder, thrown ones fly, and falling ones land from state to state.
GAME_EVENT(o_enemy, Other, 13)
{
    f.Line(1); if (me[g_var_anim] == kBecatch2 || me[g_var_anim] == kBecatch3 || me[g_var_anim] == kChurt2) return;
    f.Line(2); if (me[g_var_anim] == kBethrow2) {
        me[g_var_x] -= me[g_var_image_xscale] * 2;
        me[g_var_y] -= 1;
        return;
    }
    f.Line(3); if (me[g_var_anim] == kBethrow4) {
        if (f.CallValue(me[g_var_enemy_move_x])) {
            f.Direct(TSL_InstanceDestroy, me[g_var_throw_blt]);
            f.Script(tsl_Script_anim_switch, kDiaup);
        }
        return;
    }
    f.Line(4); if (f.Script(tsl_Script_move_air_y, true)) {
        if (me[g_var_anim] == kDiaup) {
            f.Line(5); f.Script(tsl_Script_play_sound, SND_bounce, 2); f.Script(tsl_Script_anim_switch, kDiaup2);
        } else if (me[g_var_anim] == kDiaup2) {
            f.Line(6); f.Script(tsl_Script_play_sound, SND_bounce, 2); f.Script(tsl_Script_anim_switch, kLie);
        } else if (me[g_var_anim] == kBethrow) {
            f.Line(7); f.Script(tsl_Script_anim_switch, kDiaup3);
        } else if (me[g_var_anim] == kDiaup3) {
            f.Line(8); f.Direct(TSL_InstanceDestroy, me[g_var_throw_blt]); me[g_var_throw_blt] = kNoOne;
            f.Line(9); f.Script(tsl_Script_play_sound, SND_hit, 3); f.Script(tsl_Script_anim_switch, kLie);
        } else if (me[g_var_anim] == kDiaup4) {
            f.Line(10); f.Script(tsl_Script_anim_switch, kLie);
        }
    }
    f.Line(11); f.CallValue(me[g_var_enemy_move_x]);
}

// The wave end: every enemy still alive loses its health at once and,
// unless it is already flying, held, thrown or dying, is thrown up and
// backwards; none of these deaths is reported to the director.
GAME_EVENT(o_enemy, Other, 15)
{
    f.Line(1); me[g_var_autodie] = 1;
    f.Line(2); if (me[g_var_hp] <= 0) return;
    f.Line(3); f.CallValue(me[g_var_get_hurt], me[g_var_hp]);
    f.Line(4); const GameValue anim = me[g_var_anim];
    if (anim != kDiaup && anim != kDiaup2 && anim != kBethrow && anim != kBethrow2 && anim != kBethrow3 && anim != kBecatch &&
        anim != kBecatch2 && anim != kBecatch3 && anim != kChurt && anim != kChurt2 && anim != kDie) {
        me[g_var_xspd] = -me[g_var_image_xscale] * 0.8;
        me[g_var_yspd] = -5.2;
        f.Script(tsl_Script_anim_switch, kDiaup);
    }
    f.Line(5); f.CallMember(OBJ_o_stage, g_var_update_bar, me[g_var_id]);
}

// A dying enemy shows on one step out of three.
GAME_EVENT(o_enemy, Draw, 0)
{
    f.Line(1); if (me[g_var_anim] == kDie && f.Script(tsl_Script_less_time, 3, 2)) return;
    f.Line(2); f.Script(tsl_Script_draw_shadow);
    f.Line(3); DrawSelf_Direct(static_cast<CInstance*>(f.self));
}

GAME_EVENT(o_enemy, CleanUp, 0)
{
    f.Line(1); f.Script(tsl_Script_deact_hitbox);
    f.Line(2); f.Script(tsl_Script_anim_destroy);
}
