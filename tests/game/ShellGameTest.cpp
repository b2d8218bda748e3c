// The persistent controllers of the demo game: the game controller with its
// new-game reset, step counter and pause menu, and the music player with its
// loop points and fades. Frames run for real, with keys pressed as a player
// presses them.
#include "base/test/TestHooks.h"
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runtime/code/RValue.h"
#include "tests/game/DemoRoom.h"
#include "tests/game/ShellRoom.h"
#include "tests/support/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTitleRoom = 2;
constexpr int32_t kPauseSound = 9;

class ShellTest : public DemoRoomTest
{
protected:
    static CInstance* Only(const char* object)
    {
        const std::vector<int32_t> ids = TestGame::Find(object);
        EXPECT_EQ(ids.size(), 1u) << object;
        return ids.empty() ? nullptr : Instance_FindById(ids.front());
    }
    static double Global(const char* name, int index = -1)
    {
        return TestGame::Real(TestGame::kGlobal, name, index).value_or(-12345);
    }
    static double Var(CInstance* o, const char* name, int index = -1)
    {
        return TestGame::Real(o->m_id, name, index).value_or(-12345);
    }
    // One press of a key: down for a frame, then up for a frame.
    void Tap(int32_t key)
    {
        ASSERT_TRUE(m_game.PressKey(key));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey(key));
        ASSERT_TRUE(m_game.Step());
    }

    // Saves land in a folder of this test's own.
    ScopedTempDir m_data;
    ScopedEnv m_xdg{"XDG_DATA_HOME", m_data.Path().c_str()};
};

using ShellGameTest = ShellTest;
using ShellMusicTest = ShellTest;

TEST_F(ShellGameTest, TheNewGameResetGivesEveryGlobalItsStartValue)
{
    for (const char* name : {"time", "play", "stage", "two", "pk", "cheat", "mode"})
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, name, 7)) << name;
    for (const char* name : {"role", "hp", "mp", "sp", "rest", "wpn"})
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, name, 7, i)) << name;
    CInstance* game = Only("o_game");
    ASSERT_NE(game, nullptr);
    tsl_Object_o_game_Other_10(game, game);

    const struct
    {
        const char* name;
        double first, second; // second: -1 for a plain number
    } expected[] = {
        {"time", 0, -1}, {"play", 0, -1},    {"stage", 0, -1},   {"two", 0, -1},   {"pk", 0, -1},
        {"cheat", 0, -1}, {"mode", 0, -1},   {"role", 0, 1},     {"hp", 125, 125}, {"mp", 60, 60},
        {"sp", 0, 0},     {"rest", 5, 0},    {"wpn", 0, 0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        if (e.second < 0) {
            EXPECT_EQ(Global(e.name), e.first);
        } else {
            EXPECT_EQ(Global(e.name, 0), e.first);
            EXPECT_EQ(Global(e.name, 1), e.second);
        }
    }
    // Created with the controller: no pause, and the menus of the modes.
    EXPECT_EQ(Var(game, "pause"), 0);
    EXPECT_EQ(Var(game, "pause_bg"), -1);
    EXPECT_EQ(TestGame::Text(game->m_id, "normal_menu", 1).value_or(""), "返回标题画面");
    EXPECT_EQ(TestGame::Text(game->m_id, "training_menu", 1).value_or(""), "重置训练");
    EXPECT_EQ(TestGame::Text(game->m_id, "survival_menu", 1).value_or(""), "重新开始");
    EXPECT_TRUE(static_cast<bool>(TestGame::Real(game->m_id, "persistent")));
}

TEST_F(ShellGameTest, StartNeverPausesOutsideAStageAndTheStepsCount)
{
    CInstance* game = Only("o_game");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(Global("play"), 0);
    const double before = Global("time");
    Tap(HostVk::Return);
    EXPECT_EQ(Var(game, "pause"), 0);
    EXPECT_EQ(Global("time"), before + 2);
}

// Story mode: a pause of 300 steps freezes the step counter and everything
// of the stage; the first item goes on where play stopped.
TEST_F(ShellGameTest, APauseFreezesTheStepCounterAndEveryGameplayInstance)
{
    NewGame(false);
    ASSERT_TRUE(m_game.GotoRoom("r_stage0a"));
    ASSERT_TRUE(m_game.Step(30));
    ASSERT_EQ(Global("play"), 1);
    CInstance* game = Only("o_game");
    ASSERT_NE(game, nullptr);

    // The freeze group as it stands before the pause.
    const std::vector<int32_t> ids = TestGame::Find(69);
    ASSERT_FALSE(ids.empty());
    ASSERT_TRUE(m_game.PressKey(HostVk::Return));
    ASSERT_TRUE(m_game.Step());
    ASSERT_TRUE(m_game.ReleaseKey(HostVk::Return));
    ASSERT_EQ(Var(game, "pause"), 1);
    EXPECT_EQ(Var(game, "sel"), 0);
    EXPECT_GE(Var(game, "pause_bg"), 0);
    EXPECT_EQ(m_game.SoundPlays().back().index, kPauseSound);
    const double time = Global("time");
    struct State
    {
        double x, y, image;
    };
    std::map<int32_t, State> frozen;
    for (int32_t id : ids) {
        CInstance* c = Instance_FindById(id);
        ASSERT_NE(c, nullptr);
        frozen[id] = {Builtin(c, g_var_x), Builtin(c, g_var_y), Builtin(c, g_var_image_index)};
    }
    EXPECT_TRUE(TestGame::Find(69).empty()) << "the freeze group is deactivated";

    ASSERT_TRUE(m_game.Step(300));
    EXPECT_EQ(Global("time"), time);

    ASSERT_TRUE(m_game.PressKey(HostVk::Return));
    ASSERT_TRUE(m_game.Step());
    ASSERT_TRUE(m_game.ReleaseKey(HostVk::Return));
    EXPECT_EQ(Var(game, "pause"), 0);
    EXPECT_EQ(Global("time"), time);
    EXPECT_EQ(TestGame::Find(69), ids);
    for (const auto& [id, state] : frozen) {
        SCOPED_TRACE(id);
        CInstance* c = Instance_FindById(id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Builtin(c, g_var_x), state.x);
        EXPECT_EQ(Builtin(c, g_var_y), state.y);
        EXPECT_EQ(Builtin(c, g_var_image_index), state.image);
    }
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(Global("time"), time + 1);
}

// The menu of each mode wraps at both ends; the last item of every mode
// stops the music, starts a new game and goes to the title.
TEST_F(ShellGameTest, TheMenuWrapsByModeAndItsLastItemReturnsToTheTitle)
{
    const struct
    {
        int mode;
        const char* room;
        std::vector<double> downs; // sel after each press of down
    } cases[] = {
        {0, "r_stage0a", {1, 0, 1}},
        {1, "r_training", {1, 2, 0, 1, 2}},
        {2, "r_survival", {1, 2, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        NewGame(false);
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "mode", c.mode));
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "stage", 3));
        ASSERT_TRUE(m_game.GotoRoom(c.room));
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "play", 1));
        ASSERT_TRUE(m_game.Step());
        CInstance* game = Only("o_game");
        ASSERT_NE(game, nullptr);
        Tap(HostVk::Return);
        ASSERT_EQ(Var(game, "pause"), 1);
        // Up from the first item selects the last; down wraps.
        Tap('W');
        EXPECT_EQ(Var(game, "sel"), c.mode > 0 ? 2 : 1);
        Tap('S');
        EXPECT_EQ(Var(game, "sel"), 0);
        for (double sel : c.downs) {
            Tap('S');
            EXPECT_EQ(Var(game, "sel"), sel);
        }
        // Up and down in the same step cancel out.
        ASSERT_TRUE(m_game.PressKey('W'));
        ASSERT_TRUE(m_game.PressKey('S'));
        ASSERT_TRUE(m_game.Step());
        ASSERT_TRUE(m_game.ReleaseKey('W'));
        ASSERT_TRUE(m_game.ReleaseKey('S'));
        EXPECT_EQ(Var(game, "sel"), c.downs.back());

        Tap(HostVk::Return);
        EXPECT_EQ(m_game.Room(), kTitleRoom);
        EXPECT_EQ(Var(game, "pause"), 0);
        EXPECT_EQ(Global("rest", 0), 5);
        EXPECT_EQ(Global("rest", 1), 0);
        EXPECT_EQ(Global("mode"), 0);
        EXPECT_EQ(Global("stage"), 0);
    }
}

// "Reset training" and "start again" enter the same room again and leave
// the globals alone.
TEST_F(ShellGameTest, TheMiddleItemOfTrainingAndSurvivalRestartsTheRoom)
{
    NewGame(false);
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "mode", 1));
    ASSERT_TRUE(m_game.GotoRoom("r_training"));
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "play", 1));
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "rest", 2, 0));
    CInstance* game = Only("o_game");
    ASSERT_NE(game, nullptr);
    Tap(HostVk::Return);
    ASSERT_EQ(Var(game, "pause"), 1);
    Tap('S');
    const size_t entered = m_game.RoomsEntered().size();
    Tap(HostVk::Return);
    ASSERT_EQ(m_game.RoomsEntered().size(), entered + 1);
    EXPECT_EQ(m_game.RoomsEntered().back().index, 11);
    EXPECT_EQ(Global("mode"), 1);
    EXPECT_EQ(Global("rest", 0), 2);
}

// While paused the GUI shows the title, the menu of the mode with the chosen
// item green, and the address line; running again, none of it.
TEST_F(ShellGameTest, ThePausedScreenShowsTheMenuOfTheMode)
{
    const struct
    {
        int mode;
        const char* room;
        std::vector<std::string> items;
    } cases[] = {
        {0, "r_stage0a", {"继续游戏", "返回标题画面"}},
        {1, "r_training", {"继续游戏", "重置训练", "返回标题画面"}},
        {2, "r_survival", {"继续游戏", "重新开始", "返回标题画面"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        NewGame(false);
        ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "mode", c.mode));
        ASSERT_TRUE(m_game.GotoRoom(c.room));
        ASSERT_TRUE(m_game.Step());
        Tap(HostVk::Return);
        Tap('S');
        std::vector<DrawnText> texts = TextsOfFrames(m_game);
        const auto at = [&texts](float x, float y) { return TextAt(texts, x, y); };
        ASSERT_NE(at(160, 64), nullptr);
        EXPECT_EQ(at(160, 64)->text, "PAUSE");
        EXPECT_EQ(at(160, 64)->colour, 4235519u);
        for (size_t i = 0; i < c.items.size(); ++i) {
            const DrawnText* item = at(136, 102 + 12.0f * i);
            ASSERT_NE(item, nullptr) << i;
            EXPECT_EQ(item->text, c.items[i]);
            EXPECT_EQ(item->colour, i == 1 ? 65280u : 16777215u) << i;
        }
        EXPECT_EQ(at(136, 102 + 12.0f * c.items.size()), nullptr);
        ASSERT_NE(at(160, 176), nullptr);
        EXPECT_EQ(at(160, 176)->colour, 65535u);

        Tap('W');
        Tap(HostVk::Return);
        texts = TextsOfFrames(m_game);
        EXPECT_EQ(at(160, 64), nullptr) << "running again";
    }
}

CInstance* Audio()
{
    const std::vector<int32_t> ids = TestGame::Find("o_audio");
    EXPECT_EQ(ids.size(), 1u);
    return ids.empty() ? nullptr : Instance_FindById(ids.front());
}

TEST_F(ShellMusicTest, ATrackPastItsLoopEndWrapsWithTheOvershoot)
{
    CInstance* audio = Audio();
    ASSERT_NE(audio, nullptr);
    Method(audio, g_var_bgm_play, {GameCall_Real(13)});
    const double voice = Var(audio, "PrimaryTrack", 1);
    ASSERT_GT(voice, 0);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 4), 13);
    // Held still, so that the mixer moves it no further meanwhile.
    RunnerBuiltin("audio_pause_sound", {voice});
    RunnerBuiltin("audio_sound_set_track_position", {voice, 14.45});
    tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_NEAR(RunnerBuiltin("audio_sound_get_track_position", {voice}), 0.08, 0.002);
    // Before the loop end nothing moves.
    RunnerBuiltin("audio_sound_set_track_position", {voice, 14.2});
    tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_NEAR(RunnerBuiltin("audio_sound_get_track_position", {voice}), 14.2, 0.002);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 1), voice);
}

TEST_F(ShellMusicTest, AStopOverTwoSecondsFadesFor120StepsThenClearsTheTrack)
{
    CInstance* audio = Audio();
    ASSERT_NE(audio, nullptr);
    Method(audio, g_var_bgm_play, {GameCall_Real(11)});
    const double voice = Var(audio, "PrimaryTrack", 1);
    ASSERT_GT(voice, 0);
    Method(audio, g_var_bgm_stop, {GameCall_Real(2)});
    EXPECT_EQ(Var(audio, "PrimaryTrack", 0), 3);
    for (int step = 1; step <= 120; ++step) {
        SCOPED_TRACE(step);
        tsl_Object_o_audio_Step_2(audio, audio);
        ASSERT_NEAR(RunnerBuiltin("audio_sound_get_gain", {voice}), 1.0 - step / 120.0, 1e-4);
        ASSERT_EQ(Var(audio, "PrimaryTrack", 1), voice);
        if (step == 60) {
            // The current track asked for again: no restart, the fade goes on.
            Method(audio, g_var_bgm_play, {GameCall_Real(11)});
            ASSERT_EQ(Var(audio, "PrimaryTrack", 1), voice);
            ASSERT_EQ(Var(audio, "PrimaryTrack", 0), 3);
            ASSERT_EQ(Var(audio, "PrimaryTrack", 2), 2);
        }
    }
    tsl_Object_o_audio_Step_2(audio, audio);
    const double cleared[] = {0, -4, 0, -4};
    const int elements[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Var(audio, "PrimaryTrack", elements[i]), cleared[i]) << elements[i];
    EXPECT_EQ(RunnerBuiltin("audio_is_playing", {voice}), 0);
    EXPECT_EQ(Method(audio, g_var_bgm_is_playing).Real(), -4);
    // After the fade-out the same track starts again.
    Method(audio, g_var_bgm_play, {GameCall_Real(11)});
    EXPECT_GT(Var(audio, "PrimaryTrack", 1), voice);
}

TEST_F(ShellMusicTest, AnotherTrackCutsTheFadeAndAStopWithoutTimeEndsInTwoSteps)
{
    CInstance* audio = Audio();
    ASSERT_NE(audio, nullptr);
    Method(audio, g_var_bgm_play, {GameCall_Real(11)});
    const double first = Var(audio, "PrimaryTrack", 1);
    Method(audio, g_var_bgm_stop, {GameCall_Real(2)});
    tsl_Object_o_audio_Step_2(audio, audio);
    Method(audio, g_var_bgm_play, {GameCall_Real(13)});
    const double second = Var(audio, "PrimaryTrack", 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(RunnerBuiltin("audio_is_playing", {first}), 0);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 0), 0);
    EXPECT_NEAR(RunnerBuiltin("audio_sound_get_gain", {second}), 1, 1e-6);

    // A mute and an unmute over a second: 1/60 a step each way.
    Method(audio, g_var_bgm_mute, {GameCall_Real(1)});
    for (int step = 0; step < 60; ++step)
        tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_NEAR(RunnerBuiltin("audio_sound_get_gain", {second}), 0, 1e-4);
    Method(audio, g_var_bgm_unmute, {GameCall_Real(1)});
    for (int step = 0; step < 60; ++step)
        tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_NEAR(RunnerBuiltin("audio_sound_get_gain", {second}), 1, 1e-4);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 0), 2);
    tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 0), 0);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 2), 0);

    Method(audio, g_var_bgm_stop);
    tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_NEAR(RunnerBuiltin("audio_sound_get_gain", {second}), 0, 1e-6);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 1), second);
    tsl_Object_o_audio_Step_2(audio, audio);
    EXPECT_EQ(Var(audio, "PrimaryTrack", 1), -4);
}

// Each track of the loop table is longer than its loop end and wraps there
// to its loop start; the tracks without loop points (the title's and the
// ending's) play through once.
TEST_F(ShellMusicTest, EveryLoopedTrackOutlastsItsLoopEndAndWrapsToItsStart)
{
    CInstance* audio = Audio();
    ASSERT_NE(audio, nullptr);
    const struct
    {
        double track, start, end;
    } loops[] = {{13, 0.02, 14.39}, {11, 0.02, 12.76}, {38, 0.76, 35.91}, {27, 0.04, 46.12}, {12, 0.88, 48.41},
                 {2, 3.35, 43.31},  {29, 12.82, 48.26}, {19, 7.2, 21.57},  {8, 1.38, 42.9}};
    for (const auto& l : loops) {
        SCOPED_TRACE(l.track);
        EXPECT_GT(RunnerBuiltin("audio_sound_length", {l.track}), l.end + 0.1);
        Method(audio, g_var_bgm_play, {GameCall_Real(l.track)});
        const double voice = Var(audio, "PrimaryTrack", 1);
        ASSERT_GT(voice, 0);
        RunnerBuiltin("audio_pause_sound", {voice});
        RunnerBuiltin("audio_sound_set_track_position", {voice, l.end + 0.05});
        tsl_Object_o_audio_Step_2(audio, audio);
        // Setting and reading each round down to a sample (1 ms here).
        EXPECT_NEAR(RunnerBuiltin("audio_sound_get_track_position", {voice}), l.start + 0.05, 0.0025);
    }
    const double map = Var(audio, "TrackLoopData");
    for (double track : {24.0, 7.0}) {
        EXPECT_EQ(RunnerBuiltin("ds_map_exists", {map, track}), 0) << track;
        EXPECT_GT(RunnerBuiltin("audio_sound_length", {track}), 0) << track;
    }
}

} // namespace
