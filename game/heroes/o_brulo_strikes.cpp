// Brulo's strikes, methods bound by his User Event 0: the punch chain, the
// leaping blow and the flying kick paid with magic, the jump kick and the
// dash. Each turns its hitbox on and off on fixed frames and ends itself;
// an update method gets the frame position just reached (0 when the
// frames wrap).
#include "game/heroes/BruloMoves.h"
#include "game/Module/GameStrings.h"

using namespace brulo;
using namespace hero;

namespace {

constexpr HeroHitbox kPunch3Box{13, -19, 92, 14, 28, 1, 1, 0, 1, false};
constexpr HeroHitbox kPunch4Box{14, -20, 92, 20, 32, 6, 1, 0, 1, false};
constexpr HeroHitbox kAirkick2Box{14, -12, 92, 12, 28, 1, 1, 0, 1, false};
constexpr HeroHitbox kRushBox{5, -19, 23, 3, 20, 8, 1, 0, 1, false};

constexpr double kPunch4Speed = 4;
constexpr double kPunch4Rise = -4;
constexpr double kAirkick2Rise = -3.2;
constexpr double kAirkick2Speed = 3.5;
constexpr double kRushSpeed = 10;

} // namespace

// The finisher starts a fresh count before its blow, which counts no hit.
HERO_METHOD(o_brulo, punch3_update)
{
    f.Line(1); if (i == 1) {
        f.Line(2); CleanCombo(f);
        f.Line(3); Sound(f, SND_swing, 2);
        f.Line(4); Hero_Hitbox(f, kPunch3Box);
    } else if (i == 2) {
        f.Line(6); Deact(f);
    } else if (i == 0) {
        f.Line(8); Switch(f, kStand);
    }
}

HERO_METHOD(o_brulo, punch4_start)
{
    auto& me = f.me;
    f.Line(1); Deact(f);
    f.Line(2); PayMagic(f, g_var_skill_mp);
    f.Line(3); Sound(f, SND_swing, 2);
    f.Line(4); me[g_var_xspd] = me[g_var_image_xscale] * kPunch4Speed;
    f.Line(5); me[g_var_yspd] = kPunch4Rise;
}

// The blow stays out until the landing.
HERO_METHOD(o_brulo, punch4_update)
{
    f.Line(1); if (i == 2) {
        f.Line(2); Sound(f, SND_swing, 2);
        f.Line(3); Hero_Hitbox(f, kPunch4Box);
    }
}

HERO_METHOD(o_brulo, airkick2_start)
{
    auto& me = f.me;
    f.Line(1); Deact(f);
    f.Line(2); PayMagic(f, g_var_skill_mp);
    f.Line(3); Sound(f, SND_jump, 2);
    f.Line(4); me[g_var_yspd] = kAirkick2Rise;
    f.Line(5); me[g_var_xspd] = me[g_var_image_xscale];
}

HERO_METHOD(o_brulo, airkick2_update)
{
    auto& me = f.me;
    f.Line(1); if (i == 1) {
        f.Line(2); me[g_var_xspd] = me[g_var_image_xscale] * kAirkick2Speed;
        f.Line(3); Sound(f, SND_swing, 2);
        f.Line(4); Hero_Hitbox(f, kAirkick2Box);
    }
}

// Still until its first frame change, then a burst the ground control
// slows down.
HERO_METHOD(o_brulo, rush_start)
{
    f.Line(1); StopMoving(f);
    f.Line(2); Deact(f);
}

HERO_METHOD(o_brulo, rush_update)
{
    auto& me = f.me;
    f.Line(1); if (i == 0) {
        f.Line(2); Deact(f);
        f.Line(3); Switch(f, kStand);
    } else {
        f.Line(5); me[g_var_xspd] = me[g_var_image_xscale] * kRushSpeed;
        f.Line(6); Sound(f, SND_dash, 2);
        f.Line(7); Hero_Hitbox(f, kRushBox);
    }
}

// Leaving a move paid with magic resumes the regeneration.
HERO_METHOD(o_brulo, skill_end)
{
    f.Line(1); f.me[g_var_skilling] = 0;
}
