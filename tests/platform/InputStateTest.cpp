// Keyboard and mouse events pushed into SDL reach the step's input record
// through the window procedure and the input update, with the per-step
// pressed and released rules.
#include "host/window/HostKeys.h"
#include "platform/input/Builtins_IO.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/IO_Variables.h"

#include "tests/platform/InputWindowFixture.h"

#include <string>

namespace {

using InputState = InputWindowFixture;

// Calls a builtin directly and reads its answer as true or false. The tests push events, run Turn
// so that the input record changes, and then ask through this helper or, for the built-in
// variables, through TextOf and Number. Two arguments are always passed: the second stays 0 unless
// a device call needs a button, and the setters that make up key presses go through here too, with
// the answer ignored.
bool Call(void (*builtin)(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*), double a, double b = 0.0)
{
    RValue args[2];
    RValue_FromReal(&args[0], a);
    RValue_FromReal(&args[1], b);
    RValue result;
    RValue_InitUnset(&result);
    result.flags = 0;
    builtin(result, nullptr, nullptr, 2, args);
    // The kind decides which member of the value holds the answer: a boolean is read from v64,
    // anything else as a real.
    return result.kind == VALUE_BOOL ? result.v64 != 0 : result.real != 0.0;
}

std::string TextOf(bool (*getter)(ZqObjectBase*, int32_t, RValue*))
{
    RValue value;
    RValue_InitUnset(&value);
    value.flags = 0;
    getter(nullptr, 0, &value);
    // Copied into a std::string first, because the text belongs to the value that is destroyed on
    // the next line.
    std::string text = RValue_GetStringText(&value);
    RValue_Destroy(&value);
    return text;
}

// For variables that hold a number; a getter that gives a string belongs in TextOf, which also
// destroys the value.
double Number(bool (*getter)(ZqObjectBase*, int32_t, RValue*))
{
    RValue value;
    RValue_InitUnset(&value);
    value.flags = 0;
    getter(nullptr, 0, &value);
    return value.real;
}

// Hides the fixture header's KeyState inside this namespace. The order here is pressed, held,
// released, whereas the other starts with down, so brace lists cannot be moved between the two.
struct KeyState
{
    bool pressed;
    bool held;
    bool released;
};

// Asks the three keyboard builtins, so the checks include their handling of codes and not just the
// frame record.
KeyState StateOf(int32_t key)
{
    return KeyState{Call(F_KeyboardCheckPressed, key), Call(F_KeyboardCheck, key), Call(F_KeyboardCheckReleased, key)};
}

// Compares the members one by one, so a failure shows which of the three states is wrong.
void ExpectState(int32_t key, KeyState expected)
{
    const KeyState state = StateOf(key);
    EXPECT_EQ(state.pressed, expected.pressed);
    EXPECT_EQ(state.held, expected.held);
    EXPECT_EQ(state.released, expected.released);
}

TEST_F(InputState, APressedKeyIsPressedForOneStepHeldUntilReleasedAndReleasedOnce)
{
    // Nothing yet: the no-key code is true for every test.
    ExpectState(0, {true, true, true});
    Key(true, SDL_SCANCODE_LEFT);
    Turn();
    ExpectState(HostVk::Left, {true, true, false});
    // Code 1 stands for any key, so it follows the one key that is down.
    ExpectState(1, {true, true, false});
    EXPECT_EQ(Number(IO_GetLastKey), HostVk::Left);
    EXPECT_EQ(Number(IO_GetCurrentKey), HostVk::Left);
    // Auto-repeat keeps it held without a second press.
    Key(true, SDL_SCANCODE_LEFT, true);
    Turn();
    ExpectState(HostVk::Left, {false, true, false});
    Turn();
    ExpectState(HostVk::Left, {false, true, false});
    Key(false, SDL_SCANCODE_LEFT);
    Turn();
    ExpectState(HostVk::Left, {false, false, true});
    // The current key returns to 0 in the step of the release, as no other key is held.
    EXPECT_EQ(Number(IO_GetCurrentKey), 0);
    Turn();
    ExpectState(HostVk::Left, {false, false, false});
    // Codes outside 0 to 255 answer false instead of reading past the key table.
    EXPECT_FALSE(Call(F_KeyboardCheck, 256));
    EXPECT_FALSE(Call(F_KeyboardCheck, -1));
}

TEST_F(InputState, AKeyTappedBetweenStepsIsPressedAndReleasedInTheNextStep)
{
    Key(true, SDL_SCANCODE_Z);
    Key(false, SDL_SCANCODE_Z);
    // Both events fall into one update. The press is still reported, together with the release,
    // but the key does not count as held.
    Turn();
    ExpectState('Z', {true, false, true});
    Turn();
    ExpectState('Z', {false, false, false});
}

TEST_F(InputState, ModifierKeysReportTheGenericAndTheSideCodes)
{
    // Each row pairs a physical key with the generic code, its own side's code and the code of the
    // side that must stay up.
    const struct
    {
        SDL_Scancode scancode;
        int generic;
        int side;
        int otherSide;
    } cases[] = {
        {SDL_SCANCODE_LCTRL, HostVk::Control, HostVk::LeftControl, HostVk::RightControl},
        {SDL_SCANCODE_RCTRL, HostVk::Control, HostVk::RightControl, HostVk::LeftControl},
        {SDL_SCANCODE_LALT, HostVk::Alt, HostVk::LeftAlt, HostVk::RightAlt},
        {SDL_SCANCODE_RALT, HostVk::Alt, HostVk::RightAlt, HostVk::LeftAlt},
        {SDL_SCANCODE_LSHIFT, HostVk::Shift, HostVk::LeftShift, HostVk::RightShift},
        {SDL_SCANCODE_RSHIFT, HostVk::Shift, HostVk::RightShift, HostVk::LeftShift},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        Key(true, c.scancode);
        Turn();
        ExpectState(c.generic, {true, true, false});
        ExpectState(c.side, {true, true, false});
        EXPECT_FALSE(Call(F_KeyboardCheck, c.otherSide));
        Key(false, c.scancode);
        Turn();
        ExpectState(c.generic, {false, false, true});
        ExpectState(c.side, {false, false, true});
    }
}

TEST_F(InputState, ReleasingOneOfTwoShiftKeysReleasesOnlyThatSide)
{
    Key(true, SDL_SCANCODE_LSHIFT);
    Key(true, SDL_SCANCODE_RSHIFT);
    Turn();
    Key(false, SDL_SCANCODE_RSHIFT);
    Turn();
    ExpectState(HostVk::RightShift, {false, false, true});
    // The left key shows neither a new press nor a release when its partner goes up.
    ExpectState(HostVk::LeftShift, {false, true, false});
    Key(false, SDL_SCANCODE_LSHIFT);
    Turn();
    ExpectState(HostVk::LeftShift, {false, false, true});
}

TEST_F(InputState, TheCurrentKeyFallsBackToTheKeyHeldBefore)
{
    Key(true, SDL_SCANCODE_A);
    Key(true, SDL_SCANCODE_B);
    Turn();
    // With two keys down, the one pressed last is the current key.
    EXPECT_EQ(Number(IO_GetCurrentKey), 'B');
    Key(false, SDL_SCANCODE_B);
    Turn();
    EXPECT_EQ(Number(IO_GetCurrentKey), 'A');
    // B goes down before A goes up, so releasing the older key must leave B as the current one.
    Key(true, SDL_SCANCODE_B);
    Key(false, SDL_SCANCODE_A);
    Turn();
    EXPECT_EQ(Number(IO_GetCurrentKey), 'B');
    EXPECT_EQ(Number(IO_GetLastKey), 'B');
    Key(false, SDL_SCANCODE_B);
    Turn();
    EXPECT_EQ(Number(IO_GetCurrentKey), 0);
}

TEST_F(InputState, TypedTextBuildsKeyboardStringWithBackspace)
{
    // The two bytes C3 A9 are one UTF-8 character. The events keep their order in the queue: the
    // backspace removes the y, then the exclamation mark is added.
    Text("h\xC3\xA9y");
    Key(true, SDL_SCANCODE_BACKSPACE);
    Key(false, SDL_SCANCODE_BACKSPACE);
    Text("!");
    Turn();
    EXPECT_EQ(TextOf(IO_GetKeyboardString), "h\xC3\xA9!");
    EXPECT_EQ(TextOf(IO_GetLastChar), "!");
    // Backspace on an empty text changes nothing but the last character.
    IO_Clear();
    // Character 8 is the backspace, handed straight to the input layer without an SDL event.
    IO_OnChar(8);
    Turn();
    EXPECT_EQ(TextOf(IO_GetKeyboardString), "");
    EXPECT_EQ(TextOf(IO_GetLastChar), "\b");
}

TEST_F(InputState, AFullTextKeepsItsLastCharacterAndTheNewOne)
{
    // 1022 letters and the b make 1023 characters, which is full. The c then finds no room, and
    // the text starts again with the last character and the new one.
    for (int i = 0; i < 1022; ++i)
        IO_OnChar('a');
    IO_OnChar('b');
    IO_OnChar('c');
    Turn();
    EXPECT_EQ(TextOf(IO_GetKeyboardString), "bc");
}

TEST_F(InputState, KeyboardStringAssignmentReachesBothRecords)
{
    RValue value;
    // The literal is split because a 5 directly after \xAC would be read as part of the
    // hexadecimal escape.
    RValue_InitString(&value, "\xE2\x82\xAC" "5");
    IO_SetKeyboardString(nullptr, 0, &value);
    RValue_Destroy(&value);
    // Typed before the update, so the assigned text must already be in the record that typed
    // characters are added to as well as in the one read afterwards.
    IO_OnChar('x');
    Turn();
    EXPECT_EQ(TextOf(IO_GetKeyboardString), "\xE2\x82\xAC" "5x");
}

TEST_F(InputState, AssignedKeyAndButtonLastOnlyUntilTheNextUpdate)
{
    RValue value;
    RValue_FromReal(&value, 65);
    IO_SetCurrentKey(nullptr, 0, &value);
    EXPECT_EQ(Number(IO_GetCurrentKey), 65);
    RValue_FromReal(&value, 0);
    // The 0 assigned first must not block the assignment of 2 that follows in the same step.
    IO_SetMouseButton(nullptr, 0, &value);
    RValue_FromReal(&value, 2);
    IO_SetMouseButton(nullptr, 0, &value);
    EXPECT_EQ(Number(IO_GetMouseButtonVariable), 2);
    Turn();
    EXPECT_EQ(Number(IO_GetCurrentKey), 0);
    EXPECT_EQ(Number(IO_GetMouseButtonVariable), 0);
}

TEST_F(InputState, TheKeyMapRenamesKeysAndDropsCodesBeyondTheTable)
{
    IO_SetKeyMap('A', 'B');
    // 300 lies beyond the 256 key codes, so a press of C has nowhere to go and is dropped.
    IO_SetKeyMap('C', 300);
    Key(true, SDL_SCANCODE_A);
    Key(true, SDL_SCANCODE_C);
    Turn();
    EXPECT_TRUE(Call(F_KeyboardCheck, 'B'));
    EXPECT_FALSE(Call(F_KeyboardCheck, 'A'));
    EXPECT_FALSE(Call(F_KeyboardCheck, 'C'));
    EXPECT_EQ(IO_GetKeyMap('A'), 'B');
    // A code outside the map is answered with itself.
    EXPECT_EQ(IO_GetKeyMap(400), 400);
    Key(false, SDL_SCANCODE_A);
    Key(false, SDL_SCANCODE_C);
    Turn();
}

TEST_F(InputState, MouseButtonsWheelAndPosition)
{
    Motion(30, 40);
    Button(true, SDL_BUTTON_X2, 30, 40);
    Wheel(1);
    Turn();
    EXPECT_TRUE(Call(F_MouseCheckButtonPressed, 5));
    // -1 asks for any button and 0 for none, so with one button down the first is true and the
    // second false.
    EXPECT_TRUE(Call(F_MouseCheckButton, -1));
    EXPECT_FALSE(Call(F_MouseCheckButton, 0));
    EXPECT_TRUE(IO_Wheel_Up(0));
    EXPECT_EQ(Number(IO_GetMouseLastButtonVariable), 5);
    EXPECT_EQ(Number(IO_GetMouseX), 30);
    EXPECT_EQ(Number(IO_GetMouseY), 40);
    EXPECT_EQ(Window_GetMouseX(), 30);
    Button(false, SDL_BUTTON_X2, 30, 40);
    Turn();
    EXPECT_TRUE(Call(F_MouseCheckButtonReleased, 5));
    // The wheel has no release event; its state lasts for one step and clears by itself.
    EXPECT_FALSE(IO_Wheel_Up(0));
    // A click within one step is a release only.
    Button(true, SDL_BUTTON_LEFT, 30, 40);
    Button(false, SDL_BUTTON_LEFT, 30, 40);
    Turn();
    EXPECT_FALSE(Call(F_MouseCheckButtonPressed, 1));
    EXPECT_TRUE(Call(F_MouseCheckButtonReleased, 1));
    EXPECT_TRUE(Call(F_DeviceMouseCheckButtonReleased, 0, 1));
    // Device 10 and, below, button 6 are out of range and answer false even though the left button
    // was just released.
    EXPECT_FALSE(Call(F_DeviceMouseCheckButtonReleased, 10, 1));
    EXPECT_FALSE(Call(F_MouseCheckButton, 6));
}

TEST_F(InputState, LosingTheFocusLeavesNoKeyOrButtonDown)
{
    Key(true, SDL_SCANCODE_A);
    Button(true, SDL_BUTTON_RIGHT, 5, 5);
    Turn();
    // Asserted first, because the checks after the focus loss would prove nothing if the key had
    // never been down.
    ASSERT_TRUE(Call(F_KeyboardCheck, 'A'));
    Focus(false);
    Turn();
    EXPECT_FALSE(Call(F_KeyboardCheck, 'A'));
    EXPECT_FALSE(Call(F_KeyboardCheckDirect, 'A'));
    EXPECT_FALSE(Call(F_MouseCheckButton, 2));
    // The key-up arrives after the focus was lost and the key already cleared, so it is drained
    // here as a late event.
    Key(false, SDL_SCANCODE_A);
    Turn();
}

TEST_F(InputState, MadeUpKeysGoThroughTheProgramsOwnQueue)
{
    Call(F_KeyboardKeyPress, 'Q');
    // The press is only queued at this point; it reaches the key state when Turn drains the
    // messages.
    EXPECT_FALSE(Call(F_KeyboardCheck, 'Q'));
    Turn();
    EXPECT_TRUE(Call(F_KeyboardCheckPressed, 'Q'));
    EXPECT_TRUE(Call(F_KeyboardCheckDirect, 'Q'));
    EXPECT_TRUE(Call(F_KeyboardCheckDirect, 1));
    Call(F_KeyboardKeyRelease, 'Q');
    Turn();
    EXPECT_TRUE(Call(F_KeyboardCheckReleased, 'Q'));
    EXPECT_FALSE(Call(F_KeyboardCheckDirect, 'Q'));
    EXPECT_FALSE(Call(F_KeyboardCheckDirect, 1));
}

TEST_F(InputState, NumLockFollowsTheRequestedState)
{
    // Asking for off twice tells a set state from a toggle, which would switch the lock on again
    // at the third round.
    for (bool on : {true, false, false}) {
        RValue args[1];
        RValue_FromBool(&args[0], on);
        RValue result;
        RValue_InitUnset(&result);
        F_KeyboardSetNumlock(result, nullptr, nullptr, 1, args);
        Turn();
        EXPECT_EQ(Call(F_KeyboardGetNumlock, 0), on);
    }
}

TEST_F(InputState, DevicePositionsOutsideTheDevicesAnswerNothing)
{
    Motion(12, 34);
    Turn();
    RValue args[1];
    RValue_FromReal(&args[0], 10);
    RValue result;
    RValue_InitUnset(&result);
    result.flags = 0;
    F_DeviceMouseXToGui(result, nullptr, nullptr, 1, args);
    // Left as the call prepared it.
    EXPECT_EQ(RValue_GetKind(&result), static_cast<uint32_t>(VALUE_UNSET));
    // For the same device number this builtin writes 0, while the GUI one above leaves the result
    // untouched.
    F_DeviceMouseRawX(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.real, 0.0);
    RValue_FromReal(&args[0], 0);
    F_DeviceMouseRawX(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.real, 12.0);
    // The GUI position equals the window position here, 34, as the test sets no GUI size or scale.
    F_DeviceMouseYToGui(result, nullptr, nullptr, 1, args);
    EXPECT_EQ(result.real, 34.0);
}

} // namespace
