// A long scripted run of the survival challenge: one player picks it from
// the title's menus and the character select with the keys, then plays ten
// minutes on random keys drawn from a fixed seed, starting the challenge
// again from the pause menu whenever the hero is out.
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "tests/game/ShellRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

namespace {

// Ten minutes of play at 60 steps a second. BRAWLMARK_SURVIVAL_STEPS
// shortens the run (the sanitizer build's play is several times slower),
// which then shows play without error only.
constexpr int32_t kFullRun = 36000;

int32_t PlaySteps()
{
    const char* steps = std::getenv("BRAWLMARK_SURVIVAL_STEPS");
    return steps != nullptr ? std::atoi(steps) : kFullRun;
}
// Player 1's default keys. The direction held changes every so many steps,
// so that the hero gets somewhere; punch is held in about a third of the
// steps, the special (whose magic refills within a second) now and then,
// jump and power seldom.
constexpr int32_t kUp = 'W', kDown = 'S', kLeft = 'A', kRight = 'D';
constexpr std::array<int32_t, 4> kButtons = {'J', 'K', 'L', 'I'};
constexpr std::array<double, 4> kPressed = {0.35, 0.01, 0.05, 0.01};
constexpr int32_t kStretch = 20;
constexpr uint32_t kSeed = 1;
// `over` once the last player is out.
constexpr double kFailed = 2;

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
    // The pause menu's second item, "start again": the room starts afresh.
    void StartAgain()
    {
        for (auto& [key, down] : m_held)
            Hold(key, false);
        Tap({HostVk::Return});
        Tap({'S'});
        Tap({HostVk::Return});
        ASSERT_TRUE(m_game.Step());
        ASSERT_EQ(m_game.Room(), ROOM_r_survival);
        ASSERT_EQ(Var(Director(), "over"), 0) << "a fresh challenge";
    }
    // The key goes down or up where it is not already.
    void Hold(int32_t key, bool down)
    {
        if (m_held[key] == down)
            return;
        m_held[key] = down;
        ASSERT_TRUE(down ? m_game.PressKey(key) : m_game.ReleaseKey(key));
    }
    static int32_t Director()
    {
        const std::vector<int32_t> director = TestGame::Find("o_survival");
        EXPECT_EQ(director.size(), 1u);
        return director.empty() ? -1 : director.front();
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
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> chance(0, 1);
    std::uniform_int_distribution<int> way(-1, 1);
    // Minutes of play that look at no picture.
    m_game.DiscardPixels(true);
    double highest = 1, floor = 1, longest = 0;
    int32_t tries = 1;
    const int32_t end = m_game.Frame() + PlaySteps();
    for (int32_t step = 0; m_game.Frame() < end; ++step) {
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
        ASSERT_TRUE(m_game.Step()) << "the game stopped at step " << step << " on floor " << floor << ": "
                                   << m_game.StopReason();
        ASSERT_EQ(m_game.Room(), ROOM_r_survival) << "at step " << step;
        const int32_t director = Director();
        ASSERT_GE(director, 0);
        floor = Var(director, "step");
        if (floor > highest)
            std::printf("floor %g at step %d, try %d\n", floor, step, tries);
        highest = std::max(highest, floor);
        // The clock runs until the last player is out.
        longest = std::max(longest, Global("surtime"));
        if (Var(director, "over") == kFailed && m_game.Frame() < end) {
            std::printf("out on floor %g at step %d, try %d\n", floor, step, tries);
            StartAgain();
            if (HasFatalFailure())
                return;
            ++tries;
        }
    }
    EXPECT_EQ(m_game.StopReason(), "");
    EXPECT_GT(longest, 0);
    if (PlaySteps() >= kFullRun) {
        EXPECT_GE(highest, 2) << "the highest floor reached in " << tries << " tries";
    }
}

} // namespace
