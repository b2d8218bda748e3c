// The story bot of Kesh alone: StoryFightBot as it is until the story's
// last round. There, before its answers, it keeps off the depth lines that
// shots are about to cross at its x: the gunner's volleys come about 14
// lines apart, so a single step off one line (as the other answers take)
// lands on the next. It looks over every shot under way, the blasts where
// the falling shots land and the gunner's own line, and walks to the
// nearest line that the fewest and latest of them reach while it gets
// there, spinning when one is about to land there anyway. It also steps
// off the line of the third rival's wind-up to the rush whose dash catches
// the hero into a slam (that slam took most of the lives lost to the
// rivals), and against the gunner, whose volleys follow each knock-down,
// it lets the knocking blow of its combo wait. It reads the game's state
// only; it plays through the keys.
#pragma once

#include "tests/game/StoryFightBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

class KeshStoryBot : public StoryFightBot
{
public:
    using StoryFightBot::StoryFightBot;

protected:
    bool Forestall(const BotBody& hero, Keys& keys) override
    {
        if (LastRound() && (KeepOffShots(hero, keys) || MeetCatch(hero, keys)))
            return true;
        return StoryFightBot::Forestall(hero, keys);
    }

    // The gunner's volleys follow each knock-down: once the next blow of
    // the combo is the one that knocks down, it waits, a step out of his
    // reach, until the combo runs out.
    bool Tactics(const BotBody& hero, double camera, Keys& keys) override
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        if (LastRound() && enemy && IsA(TestGame::ObjectOf(enemy->id), OBJ_o_enemy09a) &&
            TestGame::Real(hero.id, "combo").value_or(0) >= kLastBlow && std::fabs(enemy->x - hero.x) < kWaitOff) {
            keys.xd = enemy->x > hero.x ? -1 : 1;
            return true;
        }
        return StoryFightBot::Tactics(hero, camera, keys);
    }

private:
    static constexpr double kLastBlow = 3, kWaitOff = 60;
    static constexpr double kLastStage = 4; // the global stage of the story's last round

    static bool LastRound() { return TestGame::Real(TestGame::kGlobal, "stage").value_or(0) >= kLastStage; }

    // A depth band a shot or a blast covers at the hero's x from one
    // frame to another.
    struct Hazard
    {
        double line, depth, from, to;
    };

    // How far ahead the bot looks, and the widths it allows: a flying
    // shot's length on x, a blast's reach on x and how long it stands, the
    // margin kept beyond a depth reach.
    static constexpr double kAhead = 45, kShotLength = 18, kBlastX = 28, kBlastFrames = 16, kMargin = 1;
    static constexpr double kShotSpeed = 7;   // the gunner's shots, per frame
    static constexpr double kShotFrames = 6;  // one of them passing the hero
    static constexpr double kGunnerReach = 6; // their depth reach
    static constexpr double kBusyFrames = 8;  // a blow under way before the hero can walk
    static constexpr double kDepthSpeed = 1.15;
    static constexpr double kShotSpinLead = 5;
    static constexpr double kNearer = 0.001; // a line nearer the hero wins a tie
    static constexpr double kOnLine = 0.5;
    static constexpr double kCaught = 3;

    std::vector<Hazard> Hazards(const BotBody& hero) const
    {
        std::vector<Hazard> hazards;
        for (int32_t id : TestGame::Find(OBJ_o_bullet_e)) {
            const int32_t object = TestGame::ObjectOf(id);
            const BotBody b = Body(id);
            const double ax = std::fabs(b.x - hero.x);
            const double reach = TestGame::Real(id, "dis").value_or(kGunnerReach) + kMargin;
            const double spd = TestGame::Real(id, "spd").value_or(0);
            if (object == OBJ_o_blt_e04a) {
                // Falls straight onto its line, and the blast stands there.
                const double lands = spd > 0 ? (b.by - TestGame::Real(id, "y").value_or(b.by)) / spd : 0;
                if (ax <= kBlastX && lands <= kAhead)
                    hazards.push_back({b.by, reach, lands, lands + kBlastFrames});
            } else if (object == OBJ_o_blt_e05) {
                if (ax <= kBlastX)
                    hazards.push_back({b.by, reach, 0, kBlastFrames});
            } else if (object != OBJ_o_blt_e04 && spd > 0 && Coming(hero, b, b.facing, kAhead * spd)) {
                hazards.push_back({b.by, reach, std::max(0.0, ax - kShotLength) / spd, (ax + kShotLength) / spd});
            }
        }
        // The gunner firing down the floor: his next shot leaves from his
        // line, or from where his shuffle ends.
        for (int32_t id : TestGame::Find(OBJ_o_enemy09a)) {
            const BotBody e = Body(id);
            if (e.hp <= 0 || (e.anim != "punch3" && e.anim != "walk4") || (hero.x - e.x) * e.facing < 0)
                continue;
            const double from = std::max(0.0, std::fabs(e.x - hero.x) - kShotLength) / kShotSpeed;
            hazards.push_back({e.by, kGunnerReach + kMargin, from, from + kShotFrames});
            if (e.anim == "walk4") {
                const double after =
                    e.by + TestGame::Real(id, "yspd").value_or(0) * TestGame::Real(id, "act_time").value_or(0);
                hazards.push_back({std::clamp(after, Floor("min_y", kFloorTop), Floor("max_y", kFloorBottom)),
                                   kGunnerReach + kMargin, from, from + kShotFrames});
            }
        }
        return hazards;
    }

    // How much the hazards met on the way from the hero's line to this
    // one, and at its end while they last, weigh: the sooner one comes, the
    // more. The soonest of them is kept in `first`.
    static double Met(const BotBody& hero, double goal, double busy, const std::vector<Hazard>& hazards,
                      double* first = nullptr)
    {
        double met = 0;
        for (const Hazard& h : hazards) {
            const double lo = h.line - h.depth, hi = h.line + h.depth;
            if (std::max(hero.by, goal) < lo || std::min(hero.by, goal) > hi)
                continue;
            // The frames the hero spends inside the band on its way.
            const bool inside = hero.by >= lo && hero.by <= hi;
            const double near = goal > hero.by ? lo : hi, far = goal > hero.by ? hi : lo;
            const double enter = inside ? 0 : busy + std::fabs(near - hero.by) / kDepthSpeed;
            const double leave = goal >= lo && goal <= hi ? std::numeric_limits<double>::max()
                                                          : busy + std::fabs(far - hero.by) / kDepthSpeed;
            if (enter <= h.to && leave >= h.from) {
                met += 1 / (1 + h.from);
                if (first != nullptr)
                    *first = std::min(*first, h.from);
            }
        }
        return met;
    }

    // To the line that the fewest and latest hazards reach, nearest first,
    // or the spin when one is about to land there anyway; false while the
    // hero's line is clear.
    bool KeepOffShots(const BotBody& hero, Keys& keys)
    {
        if (!Free(hero))
            return false;
        const std::vector<Hazard> hazards = Hazards(hero);
        const double busy = hero.anim == "stand" || hero.anim == "walk" ? 0 : kBusyFrames;
        if (hazards.empty() || Met(hero, hero.by, busy, hazards) == 0)
            return false;
        const double top = Floor("min_y", kFloorTop) + 1, bottom = Floor("max_y", kFloorBottom) - 1;
        double best = hero.by, least = Met(hero, hero.by, busy, hazards);
        for (double goal = top; goal <= bottom; goal += 1) {
            const double met = Met(hero, goal, busy, hazards) + kNearer * std::fabs(goal - hero.by);
            if (met < least) {
                least = met;
                best = goal;
            }
        }
        double first = std::numeric_limits<double>::max();
        Met(hero, best, busy, hazards, &first);
        if (first <= kShotSpinLead && Magic(hero)) {
            Spin(keys);
            return true;
        }
        if (std::fabs(best - hero.by) > kOnLine)
            keys.yd = best > hero.by ? 1 : -1;
        return true;
    }

    // The third rival's rush: a wind-up, then a dash that catches a hero on
    // its line in front into a slam.
    bool MeetCatch(const BotBody& hero, Keys& keys)
    {
        for (int32_t id : TestGame::Find(OBJ_o_enemy12a)) {
            const BotBody e = Body(id);
            const double reach = TestGame::Real(id, "aydis").value_or(kGunnerReach) + kCaught;
            if (e.hp <= 0 || e.anim != "rush" || (hero.x - e.x) * e.facing < 0 || std::fabs(e.by - hero.by) > reach)
                continue;
            if (TestGame::Real(id, "anim_index").value_or(0) >= 1 && Magic(hero) && Free(hero)) {
                Spin(keys);
                return true;
            }
            PlayBot::StepOff(hero, e.by, reach + kSlack, keys);
            return true;
        }
        return false;
    }
};
