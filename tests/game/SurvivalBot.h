// The play-through bot in the survival challenge, where the hero has one
// life, no health comes back between floors and the enemies walk in from
// both edges: it waits for them in the middle of the arena instead of
// walking up to them, punches the one lined up within a jab, and spins (the
// special that no blow passes) when an enemy's stand runs out with the hero
// in its reach, when one strikes near it, when two are close, or to break
// out of a flinch; without the magic for a spin it steps off the depth line
// of the enemy about to strike. It watches the projectiles across the whole
// arena. It reads the game's state only; it plays through the keys.
#pragma once

#include "tests/game/PlayBot.h"

#include <cmath>
#include <optional>
#include <string>

class SurvivalBot : public PlayBot
{
public:
    using PlayBot::PlayBot;

protected:
    bool Tactics(const BotBody& hero, double camera, Keys& keys) override
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        if (!enemy)
            return false;
        if (React(hero, keys))
            return true;
        const double ex = enemy->x - hero.x, ey = enemy->by - hero.by;
        const int32_t toward = ex >= 0 ? 1 : -1;
        if (std::fabs(ex) <= kPunchReach && std::fabs(ey) <= kLine) {
            if (hero.facing * toward < 0)
                keys.xd = toward; // turn first
            else
                keys.punch = m_ticks % kPunchRelease != 0;
        } else if (std::fabs(ex) <= kHold) {
            // Lined up at a jab's length.
            if (std::fabs(ey) > 1)
                keys.yd = ey > 0 ? 1 : -1;
            if (std::fabs(ex) < kTooClose)
                keys.xd = -toward;
            else if (std::fabs(ex) > kPunchReach - 2)
                keys.xd = toward;
        } else {
            // Back to the middle, facing the next one.
            const double home = camera + kViewWidth / 2;
            if (std::fabs(hero.x - home) > kHome)
                keys.xd = hero.x < home ? 1 : -1;
            else if (hero.facing * toward < 0)
                keys.xd = toward;
        }
        return true;
    }

    double DodgeReach(double /*speed*/) const override { return kSeeProjectiles; }

    // Tactics reads each enemy's own reach and timing and spins or steps off
    // before the blow; the story's rush dodge would pull the hero off the
    // middle of the arena.
    bool DodgeRushes(const BotBody& /*hero*/, Keys& /*keys*/) override { return false; }

private:
    static constexpr double kHold = 45; // an enemy this near is lined up at a jab's length
    static constexpr double kHome = 40; // how far from the middle the hero may wait
    static constexpr double kSeeProjectiles = 200;
};
