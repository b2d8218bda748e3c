// Tarren's attack handlers, methods bound by its User Event 0: the hitboxes
// each attack turns on and off on fixed frames, the projectiles it fires,
// what the specials cost, and the state that follows. An update method gets
// the frame index just reached (0 when the frames wrap).
#include "game/heroes/Heroes_Code.h"
#include "game/heroes/TarrenMoves.h"
#include "game/Module/GameStrings.h"

#include "game/player/HeroHitbox.h"
#include "game/player/HeroActions.h"
#include "game/player/HeroMethod.h"
#include "game/player/HeroStates.h"

#include <cstdint>

using namespace hero;
using namespace tarren;

namespace {

// The facing as a sign, compared elsewhere with the held direction xd; multiplying a forward speed
// or distance by it mirrors the move when the hero looks left.
GameValue Dir(GameFunction& f)
{
    return f.me[g_var_image_xscale];
}

// A projectile from the hero's hand; unblockable ones pass a fifth argument.
void Fire(GameFunction& f, double ahead, double up, int32_t object, double ap, bool unblockable)
{
    // Distances are given for a hero facing right, and up is subtracted because y grows downwards:
    // from x 100, y 80, facing left, 12 ahead and 14 up give 88, 66.
    auto& me = f.me;
    if (unblockable)
        f.Script(tsl_Script_create_bullet, me[g_var_x] + Dir(f) * ahead, me[g_var_y] - up, object, ap, 1);
    else
        f.Script(tsl_Script_create_bullet, me[g_var_x] + Dir(f) * ahead, me[g_var_y] - up, object, ap);
}

} // namespace

// Made for four-frame rows such as kPunch: the hitbox is on from index 1 to index 2. Index 3 does
// nothing here because the control step uses it as the window for the next punch.
void tarren::Jab(GameFunction& f, const GameValue& i, const HeroHitbox& hitbox)
{
    auto& me = f.me;
    if (i == 1) {
        f.Line(2); Sound(f, SND_swing, 2);
        f.Line(3); Hero_Hitbox(f, hitbox);
    } else if (i == 2) {
        // A combo that has not changed since old_combo was taken means the jab added nothing, so
        // the chain starts over instead of moving on to the next punch.
        f.Line(5); if (me[g_var_old_combo] == me[g_var_combo]) CleanCombo(f);
        f.Line(6); Deact(f);
    } else if (i == 0) {
        f.Line(8); Switch(f, kStand);
    }
}

// The finisher starts the chain again as it strikes.
HERO_METHOD(o_tarren, punch3_update)
{
    auto& me = f.me;
    if (i == 2) {
        f.Line(2); CleanCombo(f);
        f.Line(3); Sound(f, SND_swing, 2);
        f.Line(4); Hero_Hitbox(f, kUppercut);
        // The slide starts at 3 and is slowed by the control step in Punching3 until index 3 stops
        // it outright.
        f.Line(5); me[g_var_xspd] = Dir(f) * 3;
    } else if (i == 3) {
        f.Line(7); Deact(f);
        f.Line(8); me[g_var_xspd] = 0;
    } else if (i == 0) {
        f.Line(10); Switch(f, kStand);
    }
}

// The wind-up leaves at index 1, time 6 of its row, so its second image never runs out. The magic
// is paid in punch4a_start, not here.
HERO_METHOD(o_tarren, punch4_update)
{
    f.Line(1); if (i == 1) Switch(f, kPunch4a);
}

HERO_METHOD(o_tarren, punch4a_start)
{
    auto& me = f.me;
    f.Line(1); Pay(f, g_var_skill_mp);
    f.Line(2); me[g_var_skilling] = 1;
    f.Line(3); Sound(f, SND_swing, 2);
    // No update method turns this hitbox off: AirRules does so when the rise ends and the hero
    // goes to kFall2.
    f.Line(4); Hero_Hitbox(f, kRisingUppercut);
    f.Line(5); me[g_var_xspd] = Dir(f) * 6;
    f.Line(6); me[g_var_yspd] = -5.6;
}

HERO_METHOD(o_tarren, punch4a_update)
{
    // The forward push lasts until time 4; from then on the hero rises straight up.
    f.Line(1); if (i == 1) f.me[g_var_xspd] = 0;
}

HERO_METHOD(o_tarren, punch5_start)
{
    auto& me = f.me;
    f.Line(1); Deact(f);
    // Turning comes before the charge because punch5_update takes its direction from the facing at
    // index 2.
    f.Line(2); FaceInput(f);
    f.Line(3); Pay(f, g_var_cyclone_mp);
    f.Line(4); me[g_var_xspd] = 0;
    // AirRules has no branch for this state, so its control step makes no Fall call and just moves
    // the hero along x.
    f.Line(5); me[g_var_yspd] = 0;
    f.Line(6); me[g_var_skilling] = 1;
}

// The row puts the charge between times 16 and 24; the rest up to 36 is recovery on the spot.
HERO_METHOD(o_tarren, punch5_update)
{
    auto& me = f.me;
    if (i == 2) {
        f.Line(2); Hero_Hitbox(f, kCharge);
        f.Line(3); me[g_var_xspd] = Dir(f) * 6;
        f.Line(4); Sound(f, SND_swing, 2);
    } else if (i == 3) {
        f.Line(6); Deact(f);
        f.Line(7); me[g_var_xspd] = 0;
    } else if (i == 0) {
        f.Line(9); Switch(f, kStand);
    }
}

HERO_METHOD(o_tarren, rush_start)
{
    auto& me = f.me;
    // The rush can cut into a punch whose hitbox is still on, so that one is turned off first.
    f.Line(1); Deact(f);
    f.Line(2); Pay(f, g_var_skill_mp);
    f.Line(3); me[g_var_xspd] = 0;
    f.Line(4); me[g_var_yspd] = 0;
    f.Line(5); me[g_var_skilling] = 1;
}

HERO_METHOD(o_tarren, rush_update)
{
    auto& me = f.me;
    if (i == 1) {
        f.Line(2); Hero_Hitbox(f, kRushBox);
        // Rushing then takes a tenth off the speed per step: 8, 7.2, 6.48 and so on.
        f.Line(3); me[g_var_xspd] = Dir(f) * 8;
        f.Line(4); Sound(f, SND_swing, 2);
    } else if (i == 0) {
        f.Line(6); Deact(f);
        // Ending in a squat instead of a stand lets the rules of Squatting chain another rush or a
        // rising punch.
        f.Line(7); Switch(f, kSquat2);
    }
}

HERO_METHOD(o_tarren, flarecast_start)
{
    f.Line(1); Deact(f);
    f.Line(2); Sound(f, SND_flare, 2);
}

// The fireball can be blocked.
HERO_METHOD(o_tarren, flarecast_update)
{
    // Index 5 is reached at time 29. Flarecasting allows the rising punch up to index 2, so that
    // cancel comes before the fireball exists.
    if (i == 5) {
        f.Line(2); Fire(f, 12, 14, OBJ_o_blt_p00, 16, false);
    } else if (i == 0) {
        f.Line(4); Switch(f, kStand);
    }
}

// Two strikes in one state: the first hitbox is on from time 5 to 13, the second from 18 until the
// wrap at 26, which is why the wrap must turn it off.
HERO_METHOD(o_tarren, weapon_update)
{
    if (i == 1) {
        f.Line(2); Sound(f, SND_weapon_swing, 2);
        f.Line(3); Hero_Hitbox(f, kClub);
    } else if (i == 2) {
        f.Line(5); Deact(f);
    } else if (i == 3) {
        f.Line(7); Hero_Hitbox(f, kClubSwing);
    } else if (i == 0) {
        f.Line(9); Deact(f);
        f.Line(10); Switch(f, kStand);
    }
}

// The weapon leaves the hand before it flies.
HERO_METHOD(o_tarren, weapon2_update)
{
    auto& me = f.me;
    if (i == 1) {
        // Emptying the player's slot also stops Draw from showing the weapon and sends the next
        // punch back to the bare-handed chain. A throw interrupted before index 1 keeps the
        // weapon.
        f.Line(2); global[g_var_wpn][me[g_var_n]] = 0;
        f.Line(3); Fire(f, 18, 10, OBJ_o_blt_p02, 30, true); // object 62
    } else if (i == 0) {
        f.Line(5); Switch(f, kStand);
    }
}

// Both air specials hang still for their first frame.
HERO_METHOD(o_tarren, airkick3_start)
{
    auto& me = f.me;
    f.Line(1); Deact(f);
    f.Line(2); Pay(f, g_var_skill_mp);
    f.Line(3); FaceInput(f);
    f.Line(4); me[g_var_xspd] = 0;
    f.Line(5); me[g_var_yspd] = 0;
    f.Line(6); me[g_var_skilling] = 1;
}

// Equal speeds across and down give a 45 degree dive. It has no exit here: AirRules ends it in
// kSquat2 when Fall reports the ground.
HERO_METHOD(o_tarren, airkick3_update)
{
    auto& me = f.me;
    if (i == 1) {
        f.Line(2); Sound(f, SND_swing, 2);
        f.Line(3); Hero_Hitbox(f, kDive);
        f.Line(4); me[g_var_xspd] = Dir(f) * 4;
        f.Line(5); me[g_var_yspd] = 4;
    }
}

HERO_METHOD(o_tarren, airkick4_update)
{
    auto& me = f.me;
    // The row has two images, so the else branch runs once, at index 1. A third image would make
    // it start the kick again.
    if (i == 0) {
        f.Line(2); Deact(f);
        f.Line(3); me[g_var_xspd] = 0;
        f.Line(4); Switch(f, kFall2);
    } else {
        f.Line(6); me[g_var_xspd] = Dir(f) * 3;
        f.Line(7); me[g_var_yspd] = -0.5;
        f.Line(8); Sound(f, SND_swing, 2);
        f.Line(9); Hero_Hitbox(f, kRisingKick);
    }
}

// The end method of the rush, the charge, the rising punch and both air specials, so their
// separate exits need not clear the flag themselves.
HERO_METHOD(o_tarren, skill_end)
{
    f.Line(1); f.me[g_var_skilling] = 0;
}

// One hitbox for the whole spin, untouchable while it lasts.
HERO_METHOD(o_tarren, cyclone_start)
{
    auto& me = f.me;
    f.Line(1); Pay(f, g_var_cyclone_mp);
    // The cyclone has no end method; AirRules clears this flag and turns the hitbox off on
    // landing.
    f.Line(2); me[g_var_skilling] = 1;
    f.Line(3); Sound(f, SND_spin, 2);
    f.Line(4); me[g_var_miss] = 1;
    f.Line(5); me[g_var_xspd] = 0;
    f.Line(6); me[g_var_yspd] = me[g_var_jump_spd];
    f.Line(7); Hero_Hitbox(f, kCycloneBox);
}

HERO_METHOD(o_tarren, cyclone_update)
{
    // Of the four indices, 2 and the wrap to 0 play the sound, at times 8 and 16, which keeps the
    // beat begun by cyclone_start.
    f.Line(1); if (i % 2 == 0) Sound(f, SND_spin, 2);
}

// The supers take the whole gauge; the hero is untouchable until they end.
HERO_METHOD(o_tarren, skill_start)
{
    auto& me = f.me;
    f.Line(1); me[g_var_xspd] = 0;
    f.Line(2); me[g_var_yspd] = 0;
    // Neither super has an end method: skilla_update and skill2_update clear this at their last
    // frame.
    f.Line(3); me[g_var_miss] = 1;
    f.Line(4); global[g_var_sp][me[g_var_n]] = 0;
    f.Line(5); Sound(f, SND_shout, 3);
    f.Line(6); Deact(f);
}

HERO_METHOD(o_tarren, skill2_start)
{
    f.Line(1); FaceInput(f);
    // Calling through the variable runs whatever skill_start is bound to, so a change to that
    // method affects both supers.
    f.Line(2); f.CallValue(f.me[g_var_skill_start]);
}

// Ten jabs on the odd frames 1 to 19, each off on the next frame, then the
// lunging uppercut and the jump of "skilla".
HERO_METHOD(o_tarren, skill_update)
{
    auto& me = f.me;
    // Index 21 matches no branch below and is a pause before the uppercut at index 22, where Super
    // also stops turning the hero.
    const bool jabs = i >= 1 && i <= 20;
    if (jabs && i % 2 == 1) {
        f.Line(2); Hero_Hitbox(f, kSkillJab);
    } else if (jabs) {
        f.Line(4); Deact(f);
    } else if (i == 22) {
        f.Line(6); me[g_var_xspd] = Dir(f) * 3;
        f.Line(7); Hero_Hitbox(f, kSkillUppercut);
    } else if (i == 23) {
        f.Line(9); me[g_var_xspd] = 0;
        f.Line(10); Deact(f);
    } else if (i == 0) {
        f.Line(12); CleanCombo(f);
        f.Line(13); Switch(f, kSkilla);
    }
}

HERO_METHOD(o_tarren, skilla_start)
{
    auto& me = f.me;
    f.Line(1); Hero_Hitbox(f, kSkillFinisher);
    f.Line(2); me[g_var_xspd] = Dir(f) * 7;
    // Faster than a normal jump, but AirRules eases both speeds towards 0 by 15 percent a step,
    // from -8 to -6.8 first.
    f.Line(3); me[g_var_yspd] = -8;
}

HERO_METHOD(o_tarren, skilla_update)
{
    auto& me = f.me;
    if (i == 0) {
        f.Line(2); Deact(f);
        f.Line(3); me[g_var_xspd] = 0;
        f.Line(4); me[g_var_yspd] = 0;
        f.Line(5); Switch(f, kFall2);
        f.Line(6); me[g_var_miss] = 0;
        // The grace period runs from the end of the super, kGrace beyond the current time.
        f.Line(7); me[g_var_miss_time] = global[g_var_time] + kGrace;
    }
}

// Six small projectiles on frames 5, 8 ... 20, then the large one.
HERO_METHOD(o_tarren, skill2_update)
{
    auto& me = f.me;
    // These indices, like 25 below, are where the row shows image 35. The facing is read at each
    // shot, so turning in Super2 can send shots both ways.
    if (i >= 5 && i <= 20 && (i - 5) % 3 == 0) {
        f.Line(2); Fire(f, 12, 14, OBJ_o_blt_p00a, 8, true);
    } else if (i == 21) {
        f.Line(4); Sound(f, SND_flare, 2);
    } else if (i == 25) {
        f.Line(6); Fire(f, 12, 14, OBJ_o_blt_p00b, 30, true);
    } else if (i == 0) {
        f.Line(8); me[g_var_miss] = 0;
        f.Line(9); me[g_var_miss_time] = global[g_var_time] + kGrace;
        f.Line(10); Switch(f, kStand);
    }
}
