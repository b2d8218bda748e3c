// The test interface's game under test on the demo game: scripted keys and
// pad buttons reach the game through the live input path, rooms are entered
// by name, instances found by object name, variables read and written by
// name, and sounds and rooms recorded; test scripts drive the same from
// text.
#include "game/Module/GameAssets.h"
#include "host/window/HostKeys.h"
#include "runner/run/TestScript.h"
#include "tests/game/DemoRoom.h"
#include "tests/support/RegisteredBuiltin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPadA = 0x8001;
constexpr int32_t kGamepadSlots = 12;

class DemoScriptedInputTest : public DemoRoomTest
{
protected:
    // A check builtin as game code calls it, with its arguments.
    bool Check(const char* builtin, std::vector<double> numbers)
    {
        std::vector<RValue> args;
        for (double n : numbers)
            args.push_back(GameCall_Real(n));
        RValue result = CallRegistered(builtin, m_spawner, m_spawner, args);
        return RValue_ToBool(&result);
    }

    // The one instance of the object in the current room.
    static int32_t Only(const char* object)
    {
        const std::vector<int32_t> ids = TestGame::Find(object);
        EXPECT_EQ(ids.size(), 1u) << object;
        return ids.empty() ? -1 : ids.front();
    }

    std::string Script(const std::string& script)
    {
        std::string output, error;
        EXPECT_TRUE(TestScript_Run(m_game, script, output, error)) << error;
        return output;
    }
};

// A hero in a stage room walks on player one's right key (D without a
// configuration file) as the input object reads it: each held step moves it
// by its walking speed.
TEST_F(DemoScriptedInputTest, TheHeroWalksRightWhileDIsHeldInAStageRoom)
{
    ASSERT_TRUE(m_game.GotoRoom("r_stage0a"));
    NewGame(false);
    // The hero the room's director made gives way to the test's.
    for (int32_t id : TestGame::Find(OBJ_o_player))
        RunnerBuiltin("instance_destroy", {static_cast<double>(id)});
    CInstance* hero = Spawn(OBJ_o_tarren, 120, 180);
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(TestGame::Set(hero->m_id, "n", 0));
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(TestGame::Text(hero->m_id, "anim"), "stand");
    const double start = *TestGame::Real(hero->m_id, "x");

    ASSERT_TRUE(m_game.PressKey(HostVk::A + ('D' - 'A')));
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(m_game.Step());
        EXPECT_EQ(TestGame::Text(hero->m_id, "anim"), "walk");
        EXPECT_NEAR(*TestGame::Real(hero->m_id, "x"), start + 1.4 * frame, 1e-4);
    }
    ASSERT_TRUE(m_game.ReleaseKey(HostVk::A + ('D' - 'A')));
    ASSERT_TRUE(m_game.Step());
    EXPECT_EQ(TestGame::Text(hero->m_id, "anim"), "stand");
    EXPECT_NEAR(*TestGame::Real(hero->m_id, "x"), start + 1.4 * 3, 1e-4);
}

// The stage's director stands still until given a speed; the keyboard's
// state is read as game code reads it, through its builtins and variables.
TEST_F(DemoScriptedInputTest, RightHeldForThreeFramesInAStageRoom)
{
    ASSERT_TRUE(m_game.GotoRoom("r_stage3b"));
    EXPECT_EQ(m_game.Room(), ROOM_r_stage3b);
    const int32_t director = Only("o_stage3b");
    const int32_t view = Only("o_view");
    EXPECT_EQ(TestGame::Real(director, "x"), 0.0);
    ASSERT_TRUE(TestGame::Set(director, "hspeed", 2.0));

    ASSERT_TRUE(m_game.PressKey(HostVk::Right));
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(m_game.Step());
        EXPECT_TRUE(Check("keyboard_check", {HostVk::Right}));
        EXPECT_EQ(Check("keyboard_check_pressed", {HostVk::Right}), frame == 1);
        EXPECT_FALSE(Check("keyboard_check", {HostVk::Left}));
        EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "keyboard_key"), HostVk::Right);
        EXPECT_EQ(TestGame::Real(director, "x"), 2.0 * frame);
    }
    ASSERT_TRUE(m_game.ReleaseKey(HostVk::Right));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Check("keyboard_check_released", {HostVk::Right}));
    EXPECT_FALSE(Check("keyboard_check", {HostVk::Right}));
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "keyboard_key"), 0.0);
    EXPECT_EQ(TestGame::Real(TestGame::kGlobal, "keyboard_lastkey"), HostVk::Right);
    // The persistent view object came along with its fonts.
    EXPECT_EQ(TestGame::Real(view, "en"), Own(Instance_FindById(view), g_var_en));
    EXPECT_EQ(m_game.Frame(), 5);
}

TEST_F(DemoScriptedInputTest, APadButtonReachesTheGameThroughAVirtualController)
{
    ASSERT_TRUE(m_game.PressButton(0, kPadA));
    ASSERT_TRUE(m_game.Step());
    int slot = -1;
    for (int s = 0; s < kGamepadSlots && slot < 0; ++s)
        if (Check("gamepad_is_connected", {static_cast<double>(s)}))
            slot = s;
    ASSERT_GE(slot, 0) << "the virtual controller was plugged in";
    EXPECT_TRUE(Check("gamepad_button_check_pressed", {static_cast<double>(slot), kPadA}));
    EXPECT_TRUE(Check("gamepad_button_check", {static_cast<double>(slot), kPadA}));
    ASSERT_TRUE(m_game.Step());
    EXPECT_FALSE(Check("gamepad_button_check_pressed", {static_cast<double>(slot), kPadA}));
    EXPECT_TRUE(Check("gamepad_button_check", {static_cast<double>(slot), kPadA}));
    ASSERT_TRUE(m_game.ReleaseButton(0, kPadA));
    ASSERT_TRUE(m_game.Step());
    EXPECT_TRUE(Check("gamepad_button_check_released", {static_cast<double>(slot), kPadA}));
    EXPECT_FALSE(Check("gamepad_button_check", {static_cast<double>(slot), kPadA}));
    // Stopping the game unplugs it.
    m_game.Stop();
    ASSERT_TRUE(m_game.Start((m_dir.Path() / "data.win").string(), 0));
    ASSERT_TRUE(m_game.Step());
    m_spawner = Instance_FindById(100001);
    for (int s = 0; s < kGamepadSlots; ++s)
        EXPECT_FALSE(Check("gamepad_is_connected", {static_cast<double>(s)})) << s;
}

TEST_F(DemoScriptedInputTest, VariablesReadAndWriteByNameOnAnyTarget)
{
    const int32_t view = Only("o_view");
    ASSERT_TRUE(TestGame::Set(view, "x", 12.5));
    ASSERT_TRUE(TestGame::Set(OBJ_o_view, "y", 3.0));
    ASSERT_TRUE(TestGame::Set(view, "en", std::string("latin")));
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "stage", 2.0));
    ASSERT_TRUE(TestGame::Set(TestGame::kGlobal, "hp", 7.0, 1));
    const struct
    {
        int32_t target;
        const char* name;
        int32_t index;
        std::optional<std::string> text;
    } cases[] = {
        {view, "x", -1, "12.50"},
        {OBJ_o_view, "y", -1, "3"},       // the object's first instance
        {view, "en", -1, "latin"},        // an own variable
        {view, "persistent", -1, "1"},    // a builtin of the instance
        {TestGame::kGlobal, "stage", -1, "2"},
        {TestGame::kGlobal, "hp", 1, "7"}, // an element of a global array
        {TestGame::kGlobal, "room", -1, std::to_string(ROOM_r_logo)},
        {view, "no_such_variable_name", -1, std::nullopt},
        {99999999, "x", -1, std::nullopt}, // no such instance
        {OBJ_o_title, "x", -1, std::nullopt}, // no instance in this room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TestGame::Text(c.target, c.name, c.index), c.text) << c.target;
    }
    EXPECT_EQ(TestGame::Real(view, "en"), std::nullopt) << "text is not a number";
    EXPECT_EQ(TestGame::Real(view, "persistent"), 1.0);
    EXPECT_FALSE(TestGame::Set(99999999, "x", 1.0));
    EXPECT_FALSE(TestGame::Set(TestGame::kGlobal, "fps", 1.0)) << "read-only";
    EXPECT_EQ(TestGame::Find("o_view"), std::vector<int32_t>{view});
    EXPECT_TRUE(TestGame::Find("o_no_such_object").empty());
}

TEST_F(DemoScriptedInputTest, SoundsStartedAndRoomsEnteredAreRecordedWithTheirFrames)
{
    // The start-up entered the first room.
    ASSERT_EQ(m_game.RoomsEntered().size(), 1u);
    EXPECT_EQ(m_game.RoomsEntered()[0].frame, 0);
    EXPECT_EQ(m_game.RoomsEntered()[0].index, ROOM_r_logo);
    EXPECT_EQ(m_game.RoomsEntered()[0].name, "r_logo");

    ASSERT_TRUE(m_game.GotoRoom("r_title"));
    // room_goto from game code takes effect at the end of the next frame.
    // (a room without music, so that only the sounds below are recorded)
    CallRegistered("room_goto", m_spawner, m_spawner, {GameCall_Real(ROOM_r_between)});
    ASSERT_TRUE(m_game.Step());
    CallRegistered("audio_play_sound", m_spawner, m_spawner,
                   {GameCall_Real(4), GameCall_Real(1), GameCall_Bool(false)});
    ASSERT_TRUE(m_game.Step(2));
    CallRegistered("audio_play_sound", m_spawner, m_spawner,
                   {GameCall_Real(7), GameCall_Real(1), GameCall_Bool(false)});

    ASSERT_EQ(m_game.RoomsEntered().size(), 3u);
    EXPECT_EQ(m_game.RoomsEntered()[1].frame, 1);
    EXPECT_EQ(m_game.RoomsEntered()[1].name, "r_title");
    EXPECT_EQ(m_game.RoomsEntered()[2].frame, 2);
    EXPECT_EQ(m_game.RoomsEntered()[2].index, ROOM_r_between);
    ASSERT_EQ(m_game.SoundPlays().size(), 2u);
    EXPECT_EQ(m_game.SoundPlays()[0].frame, 2);
    EXPECT_EQ(m_game.SoundPlays()[0].index, 4);
    EXPECT_EQ(m_game.SoundPlays()[0].name, "snd_4");
    EXPECT_EQ(m_game.SoundPlays()[1].frame, 4);
    EXPECT_EQ(m_game.SoundPlays()[1].index, 7);
}

TEST_F(DemoScriptedInputTest, AScriptDrivesTheGameAndPrintsWhatItReads)
{
    const std::string output = Script(R"(# into a stage, then Right for three frames
room r_stage3b
set o_stage3b hspeed 1.5   # the director moves on its own
press vk_right
step 3
get global keyboard_key
release right
step
get o_stage3b x hspeed
get global keyboard_key keyboard_lastkey
set global stage 4
set global hp[1] 9
set 100001 en "two words"
get global stage hp[1]
get 100001 en
find o_view
rooms
sounds
)");
    const std::string director = std::to_string(Only("o_stage3b"));
    EXPECT_EQ(output, "4 global keyboard_key=39\n"
                      "5 " + director + " " + std::to_string(OBJ_o_stage3b) + " x=6 hspeed=1.50\n"
                      "5 global keyboard_key=0 keyboard_lastkey=39\n"
                      "5 global stage=4 hp[1]=9\n"
                      "5 100001 " + std::to_string(OBJ_o_view) + " en=two words\n"
                      "find o_view 100001\n"
                      "room 0 0 r_logo\n"
                      "room 1 " + std::to_string(ROOM_r_stage3b) + " r_stage3b\n");
}

// create makes an instance in the current room as game code would, its
// Create event run, and names its id.
TEST_F(DemoScriptedInputTest, AScriptCreatesAnInstanceWithItsCreateEvent)
{
    const std::string output = Script("room r_stage3b\nstep\ncreate o_enemy08a 150.5 170\n");
    const int32_t made = Only("o_enemy08a");
    EXPECT_EQ(output, "create o_enemy08a " + std::to_string(made) + "\n");
    EXPECT_EQ(TestGame::Text(made, "name"), "Ombrel");
    EXPECT_EQ(TestGame::Real(made, "x"), 150.5);
    EXPECT_EQ(TestGame::Real(made, "by"), 170);
}

TEST_F(DemoScriptedInputTest, AFaultyLineStopsTheScriptAndIsNamed)
{
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"step\njump 3\nstep", "script line 2: unknown command \"jump\""},
        {"press rihgt", "script line 1: unknown key \"rihgt\""},
        {"press pad 4 a", "script line 1: no virtual controller \"4\" (0-3)"},
        {"release pad 0 z", "script line 1: unknown button \"z\""},
        {"room r_nowhere", "script line 1: no room \"r_nowhere\" was entered"},
        {"find o_nothing", "script line 1: no object \"o_nothing\""},
        {"create o_nothing 1 2", "script line 1: no object \"o_nothing\""},
        {"create o_view 1", "script line 1: create takes an object name and a position"},
        {"get o_title x", "script line 1: no instance of \"o_title\""},
        {"set o_view x fast", "script line 1: the value fast is no number; text goes in double quotes"},
        {"set o_view x \"open", "script line 1: a quote is not closed"},
        {"\n# nothing\nstep -2", "script line 3: step takes a number of frames"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const int32_t frames = m_game.Frame();
        std::string output, error;
        EXPECT_FALSE(TestScript_Run(m_game, c.script, output, error));
        EXPECT_EQ(error, c.error);
        EXPECT_LE(m_game.Frame(), frames + 1) << "the script stopped at the faulty line";
    }
}

} // namespace
