// A long scripted run of the survival challenge: one player picks it from
// the title's menus and the character select with the keys, then plays on
// random keys drawn from a fixed seed.
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "tests/game/ShellRoom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

namespace {

// Steps of random play after the challenge starts: two minutes of play, as
// a step costs about 20 ms here and the test should end within about three
// minutes. BRAWLMARK_SURVIVAL_STEPS=36000 runs the full ten minutes, long
// enough to climb past the first floor.
constexpr int32_t kPlaySteps = 7200;
constexpr int32_t kFullRun = 36000;

int32_t PlaySteps()
{
    const char* steps = std::getenv("BRAWLMARK_SURVIVAL_STEPS");
    return steps != nullptr ? std::atoi(steps) : kPlaySteps;
}
// Player 1's default keys. The direction held changes every so many steps,
// so that the hero gets somewhere; punch goes down in about a third of the
// steps and up again, the other buttons now and then.
constexpr int32_t kUp = 'W', kDown = 'S', kLeft = 'A', kRight = 'D';
constexpr std::array<int32_t, 4> kButtons = {'J', 'K', 'L', 'I'};
constexpr std::array<double, 4> kPressed = {0.35, 0.01, 0.02, 0.01};
constexpr int32_t kStretch = 20;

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
    // The key goes down or up where it is not already.
    void Hold(int32_t key, bool down)
    {
        if (m_held[key] == down)
            return;
        m_held[key] = down;
        ASSERT_TRUE(down ? m_game.PressKey(key) : m_game.ReleaseKey(key));
    }

    std::map<int32_t, bool> m_held;
};

TEST_F(SurvivalRunTest, OnePlayerOnRandomKeysFightsOnWithoutAScriptError)
{
    PickSurvival();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Global("mode"), 2);
    EXPECT_EQ(Global("two"), 0);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> way(-1, 1);
    // Minutes of play that look at no picture.
    m_game.DiscardPixels(true);
    double highest = 0, fewestLeft = 1e9, surtime = 0;
    const int32_t steps = PlaySteps();
    for (int32_t step = 0; step < steps; ++step) {
        if (step % kStretch == 0) {
            const int h = way(random), v = way(random);
            Hold(kLeft, h < 0);
            Hold(kRight, h > 0);
            Hold(kUp, v < 0);
            Hold(kDown, v > 0);
        }
        for (size_t k = 0; k < kButtons.size(); ++k)
            Hold(kButtons[k], chance(random) < kPressed[k]);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_game.Step()) << "the game ended at step " << step << " on floor " << highest;
        if (m_game.Room() != ROOM_r_survival) {
            std::printf("left the survival room at step %d for room %d on floor %g\n", step, m_game.Room(), highest);
            break;
        }
        const std::vector<int32_t> director = TestGame::Find("o_survival");
        ASSERT_EQ(director.size(), 1u);
        const double floor = Var(director.front(), "step");
        if (floor > highest)
            std::printf("floor %g at step %d\n", floor, step);
        highest = std::max(highest, floor);
        if (floor == 1)
            fewestLeft = std::min(fewestLeft, Var(director.front(), "last"));
        surtime = Global("surtime");
    }
    // The clock runs until the last player is out.
    EXPECT_GT(surtime, 0);
    // Floor 1 needs four kills: the short run shows them coming, the full
    // run the floor cleared.
    // A shorter run (the sanitizer build's) shows only play without error.
    if (steps >= kPlaySteps) {
        EXPECT_TRUE(highest >= 2 || fewestLeft < 4) << "no enemy fell";
    }
    if (steps >= kFullRun) {
        EXPECT_GE(highest, 2) << "the highest floor reached";
    }
}

} // namespace
