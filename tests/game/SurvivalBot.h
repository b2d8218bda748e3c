// The play-through bot in the survival challenge, where the hero has one
// life, no health comes back between floors and the enemies walk in from
// both edges: it waits for them in the middle of the arena instead of
// walking up to them, meets what they are about to do as ReactiveBot does,
// and punches the one lined up within a jab. It watches the projectiles
// across the whole arena. It reads the game's state only; it plays through
// the keys.
#pragma once

#include "tests/game/ReactiveBot.h"

#include <cmath>
#include <optional>

class SurvivalBot : public ReactiveBot
{
public:
    using ReactiveBot::ReactiveBot;

protected:
    bool Tactics(const BotBody& hero, double camera, Keys& keys) override
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        if (!enemy)
            return false;
        if (React(hero, *enemy, keys) || Jab(hero, *enemy, keys))
            return true;
        // Back to the middle, facing the next one.
        const int32_t toward = enemy->x >= hero.x ? 1 : -1;
        const double home = camera + kViewWidth / 2;
        if (std::fabs(hero.x - home) > kHome)
            keys.xd = hero.x < home ? 1 : -1;
        else if (hero.facing * toward < 0)
            keys.xd = toward;
        return true;
    }

    double DodgeReach(double /*speed*/) const override { return kSeeProjectiles; }

    // Tactics reads each enemy's own reach and timing and spins or steps off
    // before the blow; the story's rush dodge would pull the hero off the
    // middle of the arena.
    bool DodgeRushes(const BotBody& /*hero*/, Keys& /*keys*/) override { return false; }

private:
    static constexpr double kHome = 40; // how far from the middle the hero may wait
};
