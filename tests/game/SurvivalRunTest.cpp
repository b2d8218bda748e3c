// A long scripted run of the survival challenge: one player picks it from
// the title's menus and the character select with the keys, then plays on
// random keys drawn from a fixed seed.
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "tests/game/ShellRoom.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

// Steps of random play after the challenge starts.
constexpr int32_t kPlaySteps = 36000;
// Player 1's default keys: up, down, left, right, punch, jump, skill,
// power, with the chance that each is held in a stretch of play.
constexpr std::array<int32_t, 8> kKeys = {'W', 'S', 'A', 'D', 'J', 'K', 'L', 'I'};
constexpr std::array<double, 8> kHeld = {0.25, 0.25, 0.3, 0.3, 0.6, 0.1, 0.15, 0.1};
// Keys change every few steps, so that presses and holds both happen.
constexpr int32_t kStretch = 5;

class SurvivalRunTest : public ShellRoomTest
{
protected:
    // Title, its menus and the character select, by the keys, into the
    // survival room.
    void PickSurvival()
    {
        ASSERT_TRUE(m_game.GotoRoom("r_title"));
        ASSERT_TRUE(m_game.Step(45));
        Tap({HostVk::Return}); // the prompt
        ASSERT_TRUE(m_game.Step(45));
        Tap({HostVk::Return}); // one player
        Tap({'S'});
        Tap({'S'});
        Tap({HostVk::Return}); // survival
        ASSERT_GT(StepsUntilRoomChanges(120), 0);
        ASSERT_EQ(m_game.Room(), ROOM_r_select);
        ASSERT_TRUE(m_game.Step(5));
        Tap({HostVk::Return}); // the first hero
        ASSERT_GT(StepsUntilRoomChanges(200), 0);
        ASSERT_EQ(m_game.Room(), ROOM_r_survival);
    }
};

TEST_F(SurvivalRunTest, OnePlayerOnRandomKeysClimbsPastTheFirstFloorWithoutAScriptError)
{
    PickSurvival();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Global("mode"), 2);
    EXPECT_EQ(Global("two"), 0);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> chance(0, 1);
    double highest = 0;
    for (int32_t step = 0; step < kPlaySteps; ++step) {
        if (step % kStretch == 0)
            for (size_t k = 0; k < kKeys.size(); ++k) {
                if (chance(random) < kHeld[k])
                    ASSERT_TRUE(m_game.PressKey(kKeys[k]));
                else
                    ASSERT_TRUE(m_game.ReleaseKey(kKeys[k]));
            }
        ASSERT_TRUE(m_game.Step()) << "the game ended at step " << step;
        if (m_game.Room() != ROOM_r_survival)
            break;
        const std::vector<int32_t> director = TestGame::Find("o_survival");
        ASSERT_EQ(director.size(), 1u);
        highest = std::max(highest, Var(director.front(), "step"));
    }
    EXPECT_GE(highest, 2) << "the highest floor reached";
}

} // namespace
