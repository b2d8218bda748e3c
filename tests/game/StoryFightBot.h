// The play-through bot of the story that fights as the survival bot does:
// it finds its way as PlayBot does (the areas, the camera, walking on, the
// pickups, the doors) and walks up to the enemy it picks, but meets what an
// enemy is about to do as ReactiveBot does and jabs at the one lined up
// near it. It reads the game's state only; it plays through the keys.
#pragma once

#include "tests/game/ReactiveBot.h"

#include <optional>

class StoryFightBot : public ReactiveBot
{
public:
    using ReactiveBot::ReactiveBot;

protected:
    bool Tactics(const BotBody& hero, double /*camera*/, Keys& keys) override
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        return enemy && (React(hero, *enemy, keys) || Jab(hero, *enemy, keys));
    }

    double DodgeReach(double /*speed*/) const override { return kSeeProjectiles; }
};
