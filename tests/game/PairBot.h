// The story bot of each player of a pair in mode "A": PlayBot as it is until
// the story's last round; there it meets what an enemy is about to do as
// ReactiveBot does (the spin, or a step off the line) before the dodges and
// the pickups. In the last round's first three rooms it casts no fireball
// (blows landed while it stood still for one); in the rivals' battle each
// hero goes for the rivals nearer itself than its partner, so that the
// three split between the two (the pair lost about 3.25 lives a battle
// without both, 2.8 with them, over 48 battles). It reads the game's state
// only; it plays through the keys.
#pragma once

#include "tests/game/ReactiveBot.h"

#include <cmath>
#include <optional>

class PairBot : public ReactiveBot
{
public:
    using ReactiveBot::ReactiveBot;

protected:
    bool Forestall(const BotBody& hero, Keys& keys) override
    {
        const std::optional<BotBody> enemy = NearestFighter(hero);
        return LastRound() && enemy && React(hero, *enemy, keys);
    }
    bool MayCast() const override { return !LastRound() || Battle(); }
    std::optional<BotBody> Target(const BotBody& hero, double camera) const override
    {
        const std::optional<BotBody> partner = Partner();
        if (!Battle() || !partner)
            return NearestEnemy(hero, camera);
        return NearestEnemy(
            hero, camera, [&](const BotBody& e) { return Distance(e, *partner) < Distance(e, hero) ? kPartners : 0; });
    }

private:
    static constexpr double kLastStage = 4;  // the global stage of the story's last round
    static constexpr double kPartners = 100; // added to the distance of the partner's rivals

    static bool LastRound() { return TestGame::Real(TestGame::kGlobal, "stage").value_or(0) >= kLastStage; }
    bool Battle() const { return LastRound() && m_game.Room() == ROOM_r_stage4d; }

    // As NearestEnemy weighs it: the depth line twice.
    static double Distance(const BotBody& a, const BotBody& b)
    {
        return std::fabs(a.x - b.x) + 2 * std::fabs(a.by - b.by);
    }

    // The other player's hero, while it plays.
    std::optional<BotBody> Partner() const
    {
        for (int32_t id : TestGame::Find(OBJ_o_player))
            if (TestGame::Real(id, "n").value_or(-1) != m_n)
                return Body(id);
        return std::nullopt;
    }
};
