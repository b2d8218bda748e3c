// The interaction group: its registration order, the key and mouse tests
// and their clearing, the key map, the high-score table and the builtins
// this platform answers with a console line.
#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "library/highscore/HighScore_Table.h"
#include "platform/input/Builtins_IO.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_WindowState.h"
#include "runtime/registry/Code_Function.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/RegisteredBuiltin.h"
#include "tests/support/ValueTestSupport.h"
#include "world/builtins/Builtins_Interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tests here run the interaction builtins by name against state they set by hand. The fixture
// empties the function table, registers the group and resets the input frame. A test then writes
// into g_InputFrame, which stands in for real key and mouse events, and compares what the builtins
// return or clear. The table, the format flag, the key map and the high scores are globals, so
// TearDown puts them back before the next test.
struct Registered
{
    const char* name;
    int32_t argumentCount;
};

// Expected contents of the table when g_fFormat2 is false. The position in this list is the
// expected index in g_pBuiltinFunctions, so a new builtin has to be entered at the place where it
// registers, not at the end.
const Registered kWithoutLayers[] = {
    {"show_message", 1},
    {"show_question", 1},
    {"show_message_async", 1},
    {"show_question_async", 1},
    {"show_error", 2},
    {"show_info", 0},
    {"load_info", 1},
    {"highscore_clear", 0},
    {"highscore_add", 2},
    {"highscore_value", 1},
    {"highscore_name", 1},
    {"draw_highscore", 4},
    {"get_integer", 2},
    {"get_integer_async", 2},
    {"get_string", 2},
    {"get_string_async", 2},
    {"get_login_async", 2},
    {"get_open_filename", 2},
    {"get_save_filename", 2},
    {"get_open_filename_ext", 4},
    {"get_save_filename_ext", 4},
    {"keyboard_get_numlock", 0},
    {"keyboard_set_numlock", 1},
    {"keyboard_key_press", 1},
    {"keyboard_key_release", 1},
    {"keyboard_set_map", 2},
    {"keyboard_get_map", 1},
    {"keyboard_unset_map", 0},
    {"keyboard_check", 1},
    {"keyboard_check_pressed", 1},
    {"keyboard_check_released", 1},
    {"keyboard_check_direct", 1},
    {"mouse_check_button", 1},
    {"mouse_check_button_pressed", 1},
    {"mouse_check_button_released", 1},
    {"mouse_wheel_up", 0},
    {"mouse_wheel_down", 0},
    {"keyboard_clear", 1},
    {"mouse_clear", 1},
    {"io_clear", 0},
    {"device_mouse_dbclick_enable", 0},
    {"browser_input_capture", 1},
};

// Registers the group (with or without the layer system) and calls its
// builtins by name.
class InteractionBuiltinsTest : public ::testing::Test
{
protected:
    // Saves the format flag before Register overwrites it, and starts from an empty input frame
    // and the group without layers.
    void SetUp() override
    {
        m_format2 = g_fFormat2;
        g_InputFrame = InputFrameState{};
        Register(false);
    }
    // Undoes what the tests change in global state. The key map and the high-score table lie
    // outside g_InputFrame, so resetting the frame does not cover them.
    void TearDown() override
    {
        Function_Clear();
        g_fFormat2 = m_format2;
        g_InputFrame = InputFrameState{};
        IO_ResetKeyMap();
        HighScore_Clear();
        HighScore_SetChanged(false);
    }

    // Can be called again within a test. Clearing first makes indices start at 0 again, and the
    // flag has to be set before registration because it decides which builtins join the group.
    void Register(bool layers)
    {
        Function_Clear();
        g_fFormat2 = layers;
        Interaction_RegisterBuiltins();
    }

    // Passes null for the two pointers before the arguments. The TestValues in args live until the
    // call has returned, so what the copied RValues refer to outlives the call.
    RValue Call(const char* name, std::vector<TestValue> args = {})
    {
        std::vector<RValue> values;
        for (const TestValue& a : args)
            values.push_back(*a.get());
        return CallRegistered(name, nullptr, nullptr, std::move(values));
    }

    double Number(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }

    // Takes the text into a std::string before the returned value is destroyed, since the string
    // result has to be released by hand here.
    std::string HighscoreName(double position)
    {
        RValue name = Call("highscore_name", {Num(position)});
        std::string text = RValue_GetStringText(&name);
        RValue_Destroy(&name);
        return text;
    }

    bool m_format2 = false;
};
} // namespace

TEST_F(InteractionBuiltinsTest, RegistersTheGroupInItsOrderWithTheOnScreenKeyboardOnlyWithLayers)
{
    // Fatal on purpose: the loop below indexes kWithoutLayers by the registry's count and would
    // read past its end if the registry were longer.
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(std::size(kWithoutLayers)));
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
    {
        SCOPED_TRACE(kWithoutLayers[i].name);
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, kWithoutLayers[i].name);
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, kWithoutLayers[i].argumentCount);
        EXPECT_NE(g_pBuiltinFunctions[i].function, nullptr);
    }

    Register(true);
    std::vector<std::string> names;
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
        names.emplace_back(g_pBuiltinFunctions[i].name);
    // Guards the iterator range below. The table above has 42 entries and the layer system adds
    // four, so 46 names are enough for begin() + 42.
    ASSERT_GE(names.size(), std::size(kWithoutLayers) + 4);
    // The wheel test keeps index 36 in both modes. The four on-screen keyboard builtins take 37 to
    // 40 and push keyboard_clear from 37 to 41.
    EXPECT_EQ(names[36], "mouse_wheel_down");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 37, names.begin() + 42),
              (std::vector<std::string>{"keyboard_virtual_show", "keyboard_virtual_hide", "keyboard_virtual_status",
                                        "keyboard_virtual_height", "keyboard_clear"}));
}

TEST_F(InteractionBuiltinsTest, KeyTestsTreatZeroAsNoKeyOneAsAnyAndOutOfRangeAsFalse)
{
    // With an empty frame, key 0 (no key) is true and key 1 (any key) is false. The cases below
    // check the reverse once a key is down.
    EXPECT_TRUE(Call("keyboard_check", {Num(0)}).real != 0);
    EXPECT_FALSE(Call("keyboard_check", {Num(1)}).real != 0);
    // Different keys are used for down and pressed so that a test reading the wrong array fails:
    // 65 is down but not pressed, 66 is pressed but not down. The released state stays empty, so
    // there key 0 is true and key 1 false.
    g_InputFrame.keyDown[65] = 1;
    g_InputFrame.keyPressed[66] = 1;
    struct Case
    {
        const char* name;
        double key;
        bool expected;
    } const cases[] = {
        {"keyboard_check", 0, false},          {"keyboard_check", 1, true},
        {"keyboard_check", 65, true},          {"keyboard_check", 66, false},
        {"keyboard_check", 256, false},        {"keyboard_check", -5, false},
        {"keyboard_check_pressed", 66, true},  {"keyboard_check_pressed", 0, false},
        {"keyboard_check_released", 0, true},  {"keyboard_check_released", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.name, {Num(c.key)}) != 0, c.expected) << c.name << " " << c.key;
    // The direct function takes the same key codes and also answers false out of range.
    EXPECT_TRUE(TSL_KeyboardCheck(65));
    EXPECT_FALSE(TSL_KeyboardCheck(300));
}

TEST_F(InteractionBuiltinsTest, MouseTestsAndTheWheel)
{
    // Buttons use other special values than keys: 0 means no button and -1 means any button.
    EXPECT_TRUE(Number("mouse_check_button", {Num(0)}) != 0);
    EXPECT_FALSE(Number("mouse_check_button", {Num(-1)}) != 0);
    // The array holds five buttons per device, so the index is device * 5 + button - 1. Button 3
    // of device 0 is 0 + 3 - 1 = 2.
    g_InputFrame.buttonDown[2] = 1; // device 0, button 3
    g_InputFrame.buttonDown[5 + 0] = 1; // device 1, button 1: not the mouse
    g_InputFrame.wheelUp[0] = 1;
    EXPECT_TRUE(Number("mouse_check_button", {Num(-1)}) != 0);
    EXPECT_TRUE(Number("mouse_check_button", {Num(3)}) != 0);
    EXPECT_FALSE(Number("mouse_check_button", {Num(1)}) != 0);
    // Button 6 would compute to index 5, which is set for device 1. The false answer shows that
    // the builtin stays within the mouse's own five buttons.
    EXPECT_FALSE(Number("mouse_check_button", {Num(6)}) != 0);
    EXPECT_FALSE(Number("mouse_check_button", {Num(0)}) != 0);
    EXPECT_EQ(Number("mouse_wheel_up"), 1.0);
    EXPECT_EQ(Number("mouse_wheel_down"), 0.0);

    RValue result;
    // The arguments are the button and then the device, so this reads index 5 and finds the button
    // the mouse test above ignored.
    Mouse_CheckButton(result, 1, 1);
    EXPECT_TRUE(result.real != 0);
    Mouse_CheckButton(result, 1, 10);
    EXPECT_FALSE(result.real != 0) << "no device 10";
}

TEST_F(InteractionBuiltinsTest, ClearingForgetsOneKeyOneButtonOrEverything)
{
    g_InputFrame.keyDown[65] = 1;
    g_InputFrame.keyDown[66] = 1;
    Call("keyboard_clear", {Num(65)});
    EXPECT_EQ(g_InputFrame.keyDown[65], 0);
    EXPECT_EQ(g_InputFrame.keyDown[66], 1);
    // An out-of-range key has to be accepted without harm; the test simply goes on.
    Call("keyboard_clear", {Num(400)});

    g_InputFrame.buttonDown[0] = 1;
    g_InputFrame.buttonDown[1] = 1;
    // Button 1 is stored at index 0, so index 1 has to stay set.
    Call("mouse_clear", {Num(1)});
    EXPECT_EQ(g_InputFrame.buttonDown[0], 0);
    EXPECT_EQ(g_InputFrame.buttonDown[1], 1);
    // As in the check, -1 stands for all buttons.
    Call("mouse_clear", {Num(-1)});
    EXPECT_EQ(g_InputFrame.buttonDown[1], 0);

    // A pressed flag instead of a down flag, to show that io_clear empties more than one of the
    // frame's arrays, along with the keys.
    g_InputFrame.buttonPressed[4] = 1;
    Call("io_clear");
    EXPECT_EQ(g_InputFrame.keyDown[66], 0);
    EXPECT_EQ(g_InputFrame.buttonPressed[4], 0);
}

TEST_F(InteractionBuiltinsTest, KeyMapAndDoubleClickFlag)
{
    // A key without a mapping maps to itself, and so does a code outside the map.
    EXPECT_EQ(Number("keyboard_get_map", {Num(300)}), 300.0);
    Call("keyboard_set_map", {Num(65), Num(37)});
    EXPECT_EQ(Number("keyboard_get_map", {Num(65)}), 37.0);
    // Setting a map for key 300 is ignored, so reading it still gives 300.
    Call("keyboard_set_map", {Num(300), Num(37)});
    EXPECT_EQ(Number("keyboard_get_map", {Num(300)}), 300.0);
    // Unsetting returns the map to identity: 65 gives 65 again, not 37.
    Call("keyboard_unset_map");
    EXPECT_EQ(Number("keyboard_get_map", {Num(65)}), 65.0);

    Call("device_mouse_dbclick_enable", {Num(1)});
    EXPECT_TRUE(IO_DoubleClickEnabled);
    Call("device_mouse_dbclick_enable", {Num(0)});
    EXPECT_FALSE(IO_DoubleClickEnabled);
}

TEST_F(InteractionBuiltinsTest, HighScoresKeepTheBestTenFirst)
{
    Call("highscore_clear");
    Call("highscore_add", {Str("ann"), Num(50)});
    Call("highscore_add", {Str("bob"), Num(80)});
    // Scores are kept as whole numbers: 20.7 is read back as 20.
    Call("highscore_add", {Str("cy"), Num(20.7)});
    EXPECT_EQ(HighscoreName(1), std::string("bob"));
    EXPECT_EQ(Number("highscore_value", {Num(1)}), 80.0);
    EXPECT_EQ(Number("highscore_value", {Num(3)}), 20.0);
    // Positions run from 1 to 10. An unfilled place has the name <nobody>, while a position
    // outside the table gives an empty name or the value 0.
    EXPECT_EQ(HighscoreName(10), std::string("<nobody>"));
    EXPECT_EQ(HighscoreName(11), std::string(""));
    EXPECT_EQ(Number("highscore_value", {Num(0)}), 0.0);
}

TEST_F(InteractionBuiltinsTest, InfoBuiltinsSayTheyAreNotSupportedAndShowErrorReportsTheTextAsItIs)
{
    // Collects what is written to the main console, so the two unsupported builtins can be checked
    // by their lines.
    ConsoleCapture console(g_pMainConsole);
    g_InputFrame.keyDown[65] = 1;
    Call("show_info");
    EXPECT_EQ(g_InputFrame.keyDown[65], 0) << "input is cleared";
    EXPECT_EQ(Number("load_info", {Str("x")}), 0.0);
    EXPECT_EQ(console.Text(), "show_info(str) not supported\nload_info(str) not supported\n");

    // The text holds percent signs to show that it is not used as a format string; %s would
    // otherwise ask for an argument that was not passed.
    EXPECT_EQ(ReportedError([&] { Call("show_error", {Str("100% %s broken"), Num(1)}); }), "100% %s broken");
}
