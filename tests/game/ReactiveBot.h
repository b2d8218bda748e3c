// The play-through bot's answers to what an enemy is about to do, shared by
// the survival bot and the story's fighting bot: it spins (the special that
// no blow passes) when an enemy's stand runs out with the hero in its reach,
// when one strikes or dashes near it, when the grabber walks up, when two
// are close, or to break out of a flinch; without the magic for a spin it
// steps off the depth line of the enemy about to strike. Within a jab's
// length it lines up on the enemy and punches. It reads each enemy's own
// reach (`atk_dis`, `aydis`) and timing (`act_time`), and only reads the
// game's state; everything it does goes through the keys.
#pragma once

#include "tests/game/PlayBot.h"

#include <cmath>
#include <optional>
#include <string>

class ReactiveBot : public PlayBot
{
public:
    using PlayBot::PlayBot;

protected:
    // Spinning, flinching, or an enemy about to strike or crowding the
    // hero: the keys that meet it; false when nothing calls for an answer.
    bool React(const BotBody& hero, const BotBody& enemy, Keys& keys)
    {
        const double ex = enemy.x - hero.x;
        const int32_t toward = ex >= 0 ? 1 : -1;
        if (hero.anim == "cyclone") {
            // Steered into the nearest one while no blow passes.
            if (std::fabs(ex) > kSteer)
                keys.xd = toward;
            return true;
        }
        const bool magic = MaySpin() && Global("mp") >= TestGame::Real(hero.id, "cyclone_mp").value_or(kSkillCost);
        if (hero.anim == "hurt" && magic) {
            Spin(keys);
            return true;
        }
        const bool ready = hero.anim == "stand" || hero.anim == "walk" || hero.anim.rfind("punch", 0) == 0;
        if (const std::optional<BotBody> threat = Threat(hero); threat && ready) {
            if (magic)
                Spin(keys);
            else
                StepOff(hero, *threat, keys);
            return true;
        }
        if (magic && ready && Close(hero) >= 2) {
            Spin(keys);
            return true;
        }
        return false;
    }

    // Within a jab's length of the enemy: on its line, the jab; beside it,
    // onto its line at a jab's length. False when it is further off.
    bool Jab(const BotBody& hero, const BotBody& enemy, Keys& keys) const
    {
        const double ex = enemy.x - hero.x, ey = enemy.by - hero.by;
        const int32_t toward = ex >= 0 ? 1 : -1;
        if (std::fabs(ex) <= kPunchReach && std::fabs(ey) <= kLine) {
            if (hero.facing * toward < 0)
                keys.xd = toward; // turn first
            else
                keys.punch = m_ticks % kPunchRelease != 0;
        } else if (std::fabs(ex) <= kHold) {
            if (std::fabs(ey) > 1)
                keys.yd = ey > 0 ? 1 : -1;
            if (std::fabs(ex) < kTooClose)
                keys.xd = -toward;
            else if (std::fabs(ex) > kPunchReach - 2)
                keys.xd = toward;
        } else {
            return false;
        }
        return true;
    }

    static constexpr double kSeeProjectiles = 200;

    // A mode may keep the magic for a spin of its own answers.
    virtual bool MaySpin() const { return true; }

    // The special with no direction held: the spin (a direction would give
    // another special). Pressed every other frame so that each press is new.
    void Spin(Keys& keys) const
    {
        keys.xd = 0;
        keys.skill = m_ticks % 2 == 0;
    }

private:
    static constexpr double kSteer = 4;
    static constexpr double kSpinReach = 45, kSpinDepth = 12; // where a spin lands on an enemy
    static constexpr double kLine = 5;                        // on an enemy's depth line: its blows and the hero's land
    static constexpr double kHold = 45;                       // an enemy this near is lined up at a jab's length
    static constexpr double kWarn = 6;                        // frames left of a stand before the blow
    static constexpr double kStepOff = 8;
    static constexpr double kReachSlack = 4, kStrikeReach = 20, kDepthSlack = 1;
    static constexpr double kGrabberReach = 40, kGrabberDepth = 3;
    // A strike moving faster than this is a dash; it reaches a little wider
    // than the striker's depth line and as far as it goes in so many frames.
    static constexpr double kDashSpeed = 1, kDashDepth = 3, kDashFrames = 20;

    // Off the threat's depth line, towards the side of the floor with room.
    static void StepOff(const BotBody& hero, const BotBody& threat, Keys& keys)
    {
        const double top = Floor("min_y", kFloorTop), bottom = Floor("max_y", kFloorBottom);
        keys.yd = threat.by > hero.by ? -1 : 1;
        if (hero.by + keys.yd * kStepOff < top || hero.by + keys.yd * kStepOff > bottom)
            keys.yd = -keys.yd;
    }

    // Fighting enemies within a spin's reach.
    static int32_t Close(const BotBody& hero)
    {
        int32_t n = 0;
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            n += e.hp > 0 && !e.miss && std::fabs(e.x - hero.x) < kSpinReach && std::fabs(e.by - hero.by) < kSpinDepth;
        }
        return n;
    }

    // States in which an enemy does not strike.
    static bool Calm(const std::string& anim)
    {
        for (const char* state : {"stand", "hurt", "lie", "die", "guard"})
            if (anim == state)
                return true;
        for (const char* prefix : {"walk", "squat", "diaup", "wait", "be"})
            if (anim.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    // An enemy about to strike the hero where it stands: one whose stand is
    // running out with the hero in its reach, one striking near it or
    // dashing at it, or one walking or running up that grabs whoever it
    // touches on its line.
    static std::optional<BotBody> Threat(const BotBody& hero)
    {
        for (int32_t id : TestGame::Find(OBJ_o_enemy)) {
            const BotBody e = Body(id);
            if (e.hp <= 0)
                continue;
            const double ax = std::fabs(e.x - hero.x), ay = std::fabs(e.by - hero.by);
            const double reach = TestGame::Real(id, "atk_dis").value_or(kPunchReach);
            const double depth = TestGame::Real(id, "aydis").value_or(kLine);
            const int32_t object = TestGame::ObjectOf(id);
            if ((object == OBJ_o_enemy08a || object == OBJ_o_enemy08b) && (e.anim == "walk" || e.anim == "run") &&
                ax <= kGrabberReach && ay <= depth + kGrabberDepth)
                return e;
            // A dash strikes further along and a little wider.
            const double xspd = TestGame::Real(id, "xspd").value_or(0);
            const bool dash = !Calm(e.anim) && std::fabs(xspd) > kDashSpeed && (hero.x - e.x) * xspd > 0;
            if (ay > depth + (dash ? kDashDepth : kDepthSlack))
                continue;
            if (e.anim == "stand" && TestGame::Real(id, "act_time").value_or(kWarn + 1) <= kWarn &&
                ax <= reach + kReachSlack)
                return e;
            if (!Calm(e.anim) && ax <= reach + (dash ? std::fabs(xspd) * kDashFrames : kStrikeReach))
                return e;
        }
        return std::nullopt;
    }
};
