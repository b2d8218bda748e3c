// Brulo's specials, methods bound by his User Event 0: the spin paid with
// magic, and the moves paid with a full power gauge: the flurry with its
// jumping finisher, the grabbing dash, and the spinning jump slam the dash
// and the held lift lead into.
#include "game/heroes/BruloMoves.h"
#include "game/Module/GameStrings.h"

using namespace brulo;
using namespace hero;

namespace {

constexpr HeroHitbox kCycloneBox{2, -19, 82, 6, 20, 3, 2, 0, 0, true};
constexpr HeroHitbox kFlurryJab{13, -13, 92, 4, 20, 0, 1, 2, 1, true};
constexpr HeroHitbox kFlurrySpin{2, -19, 82, 5, 20, 0, 1, 2, 0, true};
constexpr HeroHitbox kFlurryLastSpin{2, -19, 82, 5, 20, 5, 1, 2, 0, true};
constexpr HeroHitbox kFinisher{14, -20, 92, 30, 32, 6, 1, 1, 1, true};

constexpr double kDashSpeed = 12;
// The held enemy swings between arm's length and close in.
constexpr double kFar = 18;
constexpr double kNear = 12;
constexpr double kLift = 14;
constexpr double kOverhead = 24;

// What the flurry does at each frame position: a jab, a spin, the last
// spin, or the blow's end.
enum class Flurry : char
{
    End = '-',
    Jab = 'J',
    Spin = 'S',
    Last = 'L',
};
constexpr char kFlurry[] = "-J-J-J-S-S-S-S-S-L";

// The held enemy at `ahead` in front of Brulo.
void HoldAt(GameFunction& f, double ahead)
{
    auto& me = f.me;
    const GameValue x = me[g_var_x] + me[g_var_image_xscale] * ahead, held = me[g_var_catch_tag];
    for (GameWith with(f, held); with.Next();) f.me[g_var_x] = x;
}

} // namespace

HERO_METHOD(o_brulo, cyclone_start)
{
    auto& me = f.me;
    f.Line(1); PayMagic(f, g_var_cyclone_mp);
    f.Line(2); me[g_var_miss] = 1;
    f.Line(3); Sound(f, SND_spin, 2);
    f.Line(4); StopMoving(f);
    f.Line(5); Hero_Hitbox(f, kCycloneBox);
    f.Line(6); me[g_var_act_time] = me[g_var_cyclone_tm];
}

// The whirl sounds again every second frame.
HERO_METHOD(o_brulo, cyclone_update)
{
    f.Line(1); if (i == 0 || i == 2) Sound(f, SND_spin, 2);
}

HERO_METHOD(o_brulo, skill_update)
{
    f.Line(1); if (i == 0) {
        f.Line(2); Deact(f);
        f.Line(3); Switch(f, kSkilla);
        return;
    }
    const int position = i.Int();
    if (position < 1 || position >= static_cast<int>(sizeof kFlurry) - 1) return;
    switch (static_cast<Flurry>(kFlurry[position])) {
    case Flurry::Jab: f.Line(5); Hero_Hitbox(f, kFlurryJab); break;
    case Flurry::Spin: f.Line(6); Hero_Hitbox(f, kFlurrySpin); break;
    case Flurry::Last: f.Line(7); Hero_Hitbox(f, kFlurryLastSpin); break;
    case Flurry::End: f.Line(8); Deact(f); break;
    }
}

HERO_METHOD(o_brulo, skilla_start)
{
    auto& me = f.me;
    f.Line(1); me[g_var_yspd] = -3;
    f.Line(2); me[g_var_xspd] = me[g_var_image_xscale];
}

HERO_METHOD(o_brulo, skilla_update)
{
    f.Line(1); if (i == 1) {
        f.Line(2); Sound(f, SND_swing, 2);
        f.Line(3); Hero_Hitbox(f, kFinisher);
    }
}

HERO_METHOD(o_brulo, skill2_start)
{
    auto& me = f.me;
    f.Line(1); if (me[g_var_xd] != 0) me[g_var_image_xscale] = me[g_var_xd];
    f.Line(2); PowerStart(f, 1);
}

// Still for its first frame, then a lunge the ground control slows down;
// a lunge that caught nothing ends standing.
HERO_METHOD(o_brulo, skill2_update)
{
    auto& me = f.me;
    f.Line(1); if (i == 1) {
        f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * kDashSpeed;
    } else if (i == 0) {
        f.Line(4); me[g_var_miss_time] = global[g_var_time] + kGrace;
        f.Line(5); Deact(f);
        f.Line(6); Switch(f, kStand);
    }
}

HERO_METHOD(o_brulo, skill2a_update)
{
    f.Line(1); if (i == 0) Switch(f, kSkill3a);
}

HERO_METHOD(o_brulo, skill3_start)
{
    auto& me = f.me;
    f.Line(1); PowerStart(f, 1);
    const GameValue held = me[g_var_catch_tag];
    const GameValue x = me[g_var_x] + me[g_var_image_xscale] * kLift, y = me[g_var_y];
    f.Line(2); for (GameWith with(f, held); with.Next();) {
        f.me[g_var_x] = x;
        f.me[g_var_y] = y;
        Switch(f, kBecatch3);
    }
    f.Line(3); EnemyBar(f, 0);
}

HERO_METHOD(o_brulo, skill3a_start)
{
    auto& me = f.me;
    f.Line(1); Sound(f, SND_jump, 2);
    f.Line(2); me[g_var_yspd] = -6.5;
    f.Line(3); HoldAt(f, kFar);
}

// Brulo and the enemy turn together every 6 steps; it swings in and out,
// and ends upside down overhead.
HERO_METHOD(o_brulo, skill3a_update)
{
    auto& me = f.me;
    const int position = i.Int();
    const GameValue held = me[g_var_catch_tag];
    if (position % 2 == 1 && position <= 11) {
        f.Line(1); me[g_var_image_xscale] = -GameValue(me[g_var_image_xscale]);
        const GameValue x = me[g_var_x], facing = me[g_var_image_xscale];
        f.Line(2); for (GameWith with(f, held); with.Next();) {
            auto& it = f.me;
            it[g_var_image_xscale] = -GameValue(it[g_var_image_xscale]);
            it[g_var_x] = x + facing * Math_Abs(it[g_var_x] - x);
        }
    } else if (position == 2 || position == 6 || position == 10) {
        f.Line(4); HoldAt(f, kNear);
    } else if (position == 4 || position == 8) {
        f.Line(6); HoldAt(f, kFar);
    } else if (position == 12) {
        const GameValue y = me[g_var_y] - kOverhead;
        f.Line(8); for (GameWith with(f, held); with.Next();) {
            f.me[g_var_image_yscale] = -1;
            f.me[g_var_y] = y;
        }
        f.Line(9); HoldAt(f, kFar);
    }
}

HERO_METHOD(o_brulo, skill3b_update)
{
    auto& me = f.me;
    f.Line(1); if (i == 1) {
        f.Line(2); Deact(f);
    } else if (i == 0) {
        f.Line(4); me[g_var_miss_time] = global[g_var_time] + kGrace;
        f.Line(5); ReleaseSlammed(f, kSkill3c);
    }
}

HERO_METHOD(o_brulo, skill3c_end)
{
    auto& me = f.me;
    f.Line(1); me[g_var_miss] = 0;
    f.Line(2); me[g_var_miss_time] = global[g_var_time] + kGrace;
}
