// The play-through bot of the story that fights as the survival bot does:
// it finds its way as PlayBot does (the areas, the camera, walking on, the
// pickups, the doors) and walks up to the enemy it picks, but meets what an
// enemy is about to do as ReactiveBot does and jabs at the one lined up
// near it. In the story's last round it also meets the bosses' fast moves
// before anything else: it spins just as a dash, a rush or a shot reaches
// it (no blow passes a spin) and, until then or without the magic, keeps
// off the line the move comes along instead of starting a combo that would
// hold it there; it keeps clear of the side the volleys shuffle to, and
// waits out the bouncing rush by a side of the view with its magic kept
// for the passes. Brulo, once the last rival is left alone (it regains
// health faster than spins and jabs take it), leaps at it from a few steps
// off to take hold of it and slams it, and waits out of its reach while it
// cannot be taken. It reads the game's state only; it plays through the
// keys.
#pragma once

#include "tests/game/ReactiveBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

class StoryFightBot : public ReactiveBot
{
public:
    using ReactiveBot::ReactiveBot;

protected:
    bool Forestall(const BotBody& hero, Keys& keys) override
    {
        if (hero.anim == "cjump" && LoneRival()) {
            keys.punch = m_ticks % 2 == 0; // the slam on landing
            return true;
        }
        return LastRound() && MeetFastMove(hero, keys);
    }

    bool Tactics(const BotBody& hero, double /*camera*/, Keys& keys) override
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        if (const std::optional<BotBody> rival = LoneRival(); rival && Grapple(hero, *rival, keys))
            return true;
        return enemy && (React(hero, *enemy, keys) || Jab(hero, *enemy, keys));
    }

    void Throw(const BotBody& hero, Keys& keys) override
    {
        if (LoneRival())
            Slam(keys);
        else
            PlayBot::Throw(hero, keys);
    }

    double DodgeReach(double /*speed*/) const override { return kSeeProjectiles; }

    // While the family-07 rush lasts, the magic is kept for its passes.
    bool MaySpin() const override { return !(LastRound() && Rush()); }

    // The magic for a spin, and a hero free to start one.
    bool Magic(const BotBody& hero) const
    {
        return Global("mp") >= TestGame::Real(hero.id, "cyclone_mp").value_or(kSkillCost);
    }

    static bool Free(const BotBody& hero)
    {
        return hero.anim == "stand" || hero.anim == "walk" || hero.anim.rfind("punch", 0) == 0;
    }

private:
    static constexpr double kLastStage = 4; // the global stage of the story's last round
    // A fast move reaches the hero when its line at the hero's x is this
    // near; the spin starts when it is so many frames off.
    static constexpr double kMoveDepth = 12, kSpinLead = 6;
    static constexpr double kWatchX = 200;
    // Where each boss's fast move lands: the family-08 dash's reach on x
    // and the speed that tells its lunge from the creep before it; the
    // family-07 rush's reach; the family-09 volleys' spread on depth.
    static constexpr double kDashReach = 36, kLungeSpeed = 3, kRushReach = 26, kVolleyLine = 18, kShotReach = 8;
    static constexpr double kNever = 1e9;
    static constexpr double kByTheSide = 20;
    // The leaping grab starts so far off the rival; closer he walks in,
    // lined up first when nearer than kLineUpRoom; he waits kWaitOff away.
    static constexpr double kLeapFrom = 14, kLeapTo = 44, kGrabLine = 2, kLineUpRoom = 16, kWaitOff = 40;
    static constexpr double kOnGround = 2; // the animation event of the ground control
    static constexpr double kRadians = 3.14159265358979323846 / 180;

    // Brulo against the rival left alone at the end: it regains health
    // faster than spins and jabs take it, so he takes hold of it and slams
    // it. The rival alive alone, while Brulo plays the last round.
    std::optional<BotBody> LoneRival() const
    {
        if (m_heroObject != OBJ_o_brulo || !LastRound())
            return std::nullopt;
        std::optional<BotBody> rival;
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            if (TestGame::Real(id, "hp").value_or(0) <= 0)
                continue;
            if (rival || TestGame::ObjectOf(id) != OBJ_o_enemy12a)
                return std::nullopt;
            rival = Body(id);
        }
        return rival;
    }

    // The rival may be taken now: on the ground or in the air, not
    // passing hits and past the grace of getting up.
    static bool Takeable(const BotBody& e)
    {
        return !e.miss &&
               TestGame::Real(e.id, "miss_time").value_or(0) <= TestGame::Real(TestGame::kGlobal, "time").value_or(0);
    }

    // The leaping grab from a few steps off, on its line: a jab, the dash
    // it turns into with forward pressed, and the leap with up pressed as
    // the dash gathers. Without the magic for the leap, or too close, he
    // walks into it; while it cannot be taken he waits on its line beyond
    // its blows' reach. False when he is busy.
    bool Grapple(const BotBody& hero, const BotBody& e, Keys& keys) const
    {
        const double ex = e.x - hero.x, ey = e.by - hero.by, ax = std::fabs(ex);
        const int32_t toward = ex >= 0 ? 1 : -1;
        const bool press = m_ticks % 2 == 0;
        if (hero.anim == "rush") {
            keys.yd = press ? -1 : 0;
            return true;
        }
        if (!Free(hero))
            return false;
        const bool lined = std::fabs(ey) <= kGrabLine, facing = hero.facing * toward > 0;
        if (Takeable(e) && lined && facing && ax >= kLeapFrom && ax <= kLeapTo && LeapMagic(hero)) {
            keys.punch = press;
            if (hero.anim.rfind("punch", 0) == 0)
                keys.xd = press ? toward : 0;
            return true;
        }
        if (hero.anim.rfind("punch", 0) == 0)
            return true; // let the jab end
        if (Takeable(e) && TestGame::Real(e.id, "anim_event").value_or(0) == kOnGround && ax < kLeapFrom) {
            // Lined up before it is touched: off its line it throws him.
            if (!lined && ax < kLineUpRoom)
                keys.xd = -toward;
            else
                keys.xd = toward;
            if (std::fabs(ey) > 1)
                keys.yd = ey > 0 ? 1 : -1;
            return true;
        }
        // Beyond its punch, short of its jumping kick.
        const double goal = e.x - toward * kWaitOff;
        if (std::fabs(goal - hero.x) > kSlack)
            keys.xd = goal > hero.x ? 1 : -1;
        else if (!facing)
            keys.xd = toward;
        if (std::fabs(ey) > 1)
            keys.yd = ey > 0 ? 1 : -1;
        return true;
    }

    // Magic enough for the leap.
    bool LeapMagic(const BotBody& hero) const
    {
        return Global("mp") >= TestGame::Real(hero.id, "skill_mp").value_or(kSkillCost);
    }

    // Held: the spinning slam with a full gauge, else the jump and the
    // slam on landing.
    void Slam(Keys& keys) const
    {
        if (Global("sp") >= kFullGauge)
            keys.power = m_ticks % 2 == 0;
        else
            keys.jump = m_ticks % 2 == 0;
    }

    static bool LastRound() { return TestGame::Real(TestGame::kGlobal, "stage").value_or(0) >= kLastStage; }

    // A boss's dash, rush or volley coming at the hero: the spin when it is
    // about to land, else off its line; false when none comes.
    bool MeetFastMove(const BotBody& hero, Keys& keys)
    {
        if (hero.anim == "cyclone")
            return false;
        for (int32_t id : TestGame::Find(OBJ_o_bullet_e))
            if (MeetShot(hero, Body(id), keys))
                return true;
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp > 0 && std::fabs(e.x - hero.x) <= kWatchX &&
                (MeetDash(hero, e, keys) || MeetRush(hero, e, keys) || MeetVolley(hero, e, keys)))
                return true;
        }
        return Rush() && ToEdge(hero, keys);
    }

    bool MeetShot(const BotBody& hero, const BotBody& b, Keys& keys)
    {
        const double spd = TestGame::Real(b.id, "spd").value_or(0);
        return spd > 0 && Coming(hero, b, b.facing, kWatchX) &&
               Answer(hero, b.by, b.by, (std::fabs(b.x - hero.x) - kShotReach) / spd, keys);
    }

    // The family-08 and family-07 dashes after backing off, and the
    // family-09 lunge.
    bool MeetDash(const BotBody& hero, const BotBody& e, Keys& keys)
    {
        const int32_t object = TestGame::ObjectOf(e.id);
        const double ax = std::fabs(e.x - hero.x), xspd = TestGame::Real(e.id, "xspd").value_or(0);
        const double lunge = std::fabs(xspd) >= kLungeSpeed ? std::fabs(xspd) : 0;
        const double lands = lunge > 0 ? (ax - kDashReach) / lunge : kNever;
        if ((IsA(object, OBJ_o_enemy08a) || IsA(object, OBJ_o_enemy07a)) && e.anim == "back")
            return Answer(hero, e.by, e.by, kNever, keys); // the dash comes along its line
        if ((IsA(object, OBJ_o_enemy08a) && e.anim == "punch3") ||
            (IsA(object, OBJ_o_enemy07a) && e.anim == "punch2")) {
            // The dash keeps the line it was aimed on, through where the
            // hero stood; the creep before the lunge is slow.
            const double dir = TestGame::Real(e.id, "dir").value_or(0) * kRadians;
            if (std::cos(dir) * (hero.x - e.x) < 0)
                return false;
            const double line = e.by - std::tan(dir) * (hero.x - e.x);
            return Answer(hero, line, line, lands, keys);
        }
        if (IsA(object, OBJ_o_enemy09a) && (e.anim == "punch2" || e.anim == "punch2a") &&
            Coming(hero, e, e.facing, kWatchX))
            return Answer(hero, e.by, e.by, lands, keys); // through the air along its line
        return false;
    }

    // The family-07 rush and the hide that ends behind the hero.
    bool MeetRush(const BotBody& hero, const BotBody& e, Keys& keys)
    {
        const int32_t object = TestGame::ObjectOf(e.id);
        const double ax = std::fabs(e.x - hero.x), xspd = TestGame::Real(e.id, "xspd").value_or(0);
        if (IsA(object, OBJ_o_enemy07c) && e.anim == "hide" && TestGame::Real(e.id, "visible").value_or(0))
            return Answer(hero, e.by, e.by, kNever, keys); // back on its line, she strikes as it ends
        if (IsA(object, OBJ_o_enemy07c) && e.anim == "runa" && Coming(hero, e, xspd, kWatchX) && std::fabs(xspd) > 0) {
            // It sweeps the depth lines it bounces over while its blow
            // passes the hero.
            const double yspd = TestGame::Real(e.id, "yspd").value_or(0);
            const double first = std::max(0.0, ax - kRushReach) / std::fabs(xspd);
            const double last = (ax + kRushReach) / std::fabs(xspd);
            return Answer(hero, LineAfter(e.by, yspd, first), LineAfter(e.by, yspd, last), first, keys,
                          Sweep(hero, e.by, yspd, first, last));
        }
        return false;
    }

    // The family-09 dash to the view's edge and the volleys from there.
    static bool MeetVolley(const BotBody& hero, const BotBody& e, Keys& keys)
    {
        if (!IsA(TestGame::ObjectOf(e.id), OBJ_o_enemy09a))
            return false;
        if (e.anim == "walk3" && std::fabs(e.by - hero.by) <= kVolleyLine) {
            PlayBot::StepOff(hero, e.by, kVolleyLine + kSlack, keys);
            return true;
        }
        if (e.anim != "punch3" && e.anim != "walk4")
            return false;
        // The volleys shuffle one way down the floor: the far side of the
        // other way is out of them.
        const double ydir = TestGame::Real(e.id, "ydir").value_or(1);
        const double goal = ydir > 0 ? Floor("min_y", kFloorTop) + 1 : Floor("max_y", kFloorBottom) - 1;
        if (std::fabs(goal - hero.by) <= kSlack)
            return false;
        keys.yd = goal > hero.by ? 1 : -1;
        return true;
    }

    // The family-07 rush turns just outside the view's sides: by a side,
    // its pass there and back comes within one spin, and the magic fills
    // again before the next. The hero waits there.
    bool ToEdge(const BotBody& hero, Keys& keys) const
    {
        const double camera = m_camera();
        const double goal = hero.x < camera + kViewWidth / 2 ? camera + kByTheSide : camera + kViewWidth - kByTheSide;
        if (std::fabs(goal - hero.x) <= kSlack)
            return false;
        keys.xd = goal > hero.x ? 1 : -1;
        return true;
    }

    // A family-07 enemy crouching for its rush or rushing.
    static bool Rush()
    {
        for (int32_t id : TestGame::Find(OBJ_o_enemy07c)) {
            const std::string anim = TestGame::Text(id, "anim").value_or("");
            if ((anim == "run" || anim == "runa") && TestGame::Real(id, "hp").value_or(0) > 0)
                return true;
        }
        return false;
    }

    // The depth line of a mover after so many frames, bounced off the
    // floor's edges.
    static double LineAfter(double by, double yspd, double frames)
    {
        const double top = Floor("min_y", kFloorTop), bottom = Floor("max_y", kFloorBottom);
        double line = by + yspd * frames;
        for (int i = 0; i < 8 && (line < top || line > bottom); ++i)
            line = line < top ? 2 * top - line : 2 * bottom - line;
        return std::clamp(line, top, bottom);
    }

    // The nearest a mover's line comes to the hero's between two times.
    static double Sweep(const BotBody& hero, double by, double yspd, double from, double to)
    {
        double nearest = std::numeric_limits<double>::max();
        for (double t = from; t <= to; t += 1)
            nearest = std::min(nearest, std::fabs(LineAfter(by, yspd, t) - hero.by));
        return nearest;
    }

    // A move along the lines given (where it first and last reaches the
    // hero's x), landing in so many frames: the spin just before, off the
    // line until then; false when it passes off the hero's line.
    bool Answer(const BotBody& hero, double first, double last, double frames, Keys& keys, double nearest = -1)
    {
        if (nearest < 0)
            nearest = std::min(std::fabs(first - hero.by), std::fabs(last - hero.by));
        if (nearest > kMoveDepth)
            return false;
        if (frames <= kSpinLead && Magic(hero) && Free(hero)) {
            Spin(keys);
            return true;
        }
        PlayBot::StepOff(hero, first, kMoveDepth + kSlack, keys);
        return true;
    }
};
