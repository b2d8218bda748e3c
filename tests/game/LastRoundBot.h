// The story bot of the Tarren runs: PlayBot as it is until the story's last
// round, whose enemies hit harder and grab; there it also meets what an
// enemy is about to do as ReactiveBot does (the spin, or a step off the
// line). In the last round's first three rooms that answer comes before
// the dodges and the pickups (blows landed while the hero walked to food
// with the magic for a spin) and the hero casts no fireball (blows landed
// while it stood still for one); in the rivals' battle, where it lost
// fewer lives so, the answer comes after them. It reads the game's state
// only; it plays through the keys.
#pragma once

#include "tests/game/ReactiveBot.h"

#include <optional>

class LastRoundBot : public ReactiveBot
{
public:
    using ReactiveBot::ReactiveBot;

protected:
    bool Forestall(const BotBody& hero, Keys& keys) override { return Wary() && Answer(hero, keys); }
    bool Tactics(const BotBody& hero, double /*camera*/, Keys& keys) override
    {
        return LastRound() && !Wary() && Answer(hero, keys);
    }
    bool MayCast() const override { return !Wary(); }

private:
    static constexpr double kLastStage = 4; // the global stage of the story's last round

    static bool LastRound() { return TestGame::Real(TestGame::kGlobal, "stage").value_or(0) >= kLastStage; }
    bool Wary() const { return LastRound() && m_game.Room() != ROOM_r_stage4d; }

    bool Answer(const BotBody& hero, Keys& keys)
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        return enemy && React(hero, *enemy, keys);
    }
};
