// Virtual pads attached through SDL reach the gamepad builtins through the
// window's device-change messages and the step's input update: connection
// events, the per-step button edges, dead zones, vibration, raw joysticks in
// the further slots and their mappings.
#include "base/options/RunnerSettings.h"
#include "host/gamepad/HostGamepads.h"
#include "platform/input/CGamepad.h"
#include "platform/input/Builtins_Gamepad.h"
#include "platform/input/Gamepad_Devices.h"
#include "platform/input/Gamepad_Joysticks.h"
#include "platform/input/Gamepad_Slots.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/async/HttpRequestList.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/objects/Event.h"

#include "tests/library/LibraryTestSupport.h"
#include "tests/platform/InputWindowFixture.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/VirtualPad.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Codes from 0x8001 are standard names that each pad translates to its own layout. kA reads button
// 12 on a controller but button 0 on a raw joystick.
constexpr double kA = 0x8001;
constexpr double kB = 0x8002;
constexpr double kLeftTrigger = 0x8007;
constexpr double kStart = 0x800A;
constexpr double kLeftX = 0x8011;
constexpr double kLeftY = 0x8012;

// Axis and button numbers of SDL's layout for virtual controllers.
constexpr int kVirtualLeftX = 0;
constexpr int kVirtualLeftY = 1;
constexpr int kVirtualLeftTrigger = 4;
constexpr int kVirtualA = 0;
constexpr int kVirtualStart = 6;

// One connection event in a form that can be compared and sorted. The defaulted comparison and the
// stream operator below let the test macros compare events and print them when they differ.
struct Posted
{
    std::string type;
    int pad;
    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    return out << p.type << " " << p.pad;
}

// Reads one entry of a map, or gives an untouched TestValue when the map or the key is missing.
// The value is assigned to the result while the lock is held, so the caller can use it after the
// map is gone.
TestValue MapValue(int32_t map, const char* key)
{
    DsLock lock;
    CDS_Map* found = DsMap_Get(map);
    TestValue k = Str(key);
    DsMapEntry* entry = found != nullptr ? found->Find(k.get()) : nullptr;
    TestValue value;
    if (entry != nullptr)
        RValue_Assign(value.get(), &entry->value);
    return value;
}

// The asynchronous events posted since the last call, taken off the pending
// list without delivering them.
std::vector<Posted> TakePosted()
{
    // The loop takes the head until the list is empty, so each record has to be unlinked or it
    // would never end. The cast holds because the tests here leave nothing but posted map events
    // pending.
    std::vector<Posted> out;
    while (HTTP_REQ_CONTEXT* record = HttpRequestList_Head()) {
        const auto* post = static_cast<const AsyncPostRecord*>(record->userData);
        EXPECT_EQ(post->subtype, EVENT_OTHER_SYSTEM_EVENT);
        // Both values are read before the clean-up receives the record, and the type is copied
        // into a std::string, so the result does not depend on the map.
        TestValue type = MapValue(post->map, "event_type");
        TestValue pad = MapValue(post->map, "pad_index");
        out.push_back({RValue_GetStringText(type.get()), static_cast<int>(pad->real)});
        // The record leaves the list first, then its own clean-up releases the user data, and the
        // record itself is deleted last because the clean-up still takes it as an argument.
        HttpRequestList_Unlink(record);
        record->cleanup(record, record->userData);
        delete record;
    }
    return out;
}

// Asks one of the button checks and also insists that the answer is a bool, not just a number that
// happens to be 0 or 1.
bool Check(const char* name, int pad, double code)
{
    TestValue r = CallBuiltin(name, {Num(pad), Num(code)});
    EXPECT_EQ(RValue_GetKind(r.get()), VALUE_BOOL) << name;
    return r->real != 0.0;
}

double Value(const char* name, int pad, double code)
{
    return CallBuiltin(name, {Num(pad), Num(code)})->real;
}

double Count(const char* name, int pad)
{
    return CallBuiltin(name, {Num(pad)})->real;
}

// The text is copied into a std::string before the TestValue that holds it is destroyed.
std::string TextOf(const char* name, int pad)
{
    TestValue r = CallBuiltin(name, {Num(pad)});
    return RValue_GetStringText(r.get());
}

// The main window in the foreground, the builtins registered, and the pad
// slots built as window creation builds them.
class Gamepads : public InputWindowFixture
{
protected:
    // Focus comes first, since pads are not updated in the background. The builtin table is
    // emptied before the pad functions are registered, and the pads start last.
    void SetUp() override
    {
        InputWindowFixture::SetUp();
        Focus(true);
        Turn();
        Function_Clear();
        Gamepad_RegisterBuiltins();
        // If this fails, the pads are never started and the test body is skipped, but TearDown()
        // still runs.
        ASSERT_TRUE(HostGamepads_IsLoaded());
        StartPads();
    }

    void TearDown() override
    {
        // Events still pending are drained after the shutdown so that the next test does not count
        // them. The setting is global and goes back to 0 for the same reason.
        Gamepad_Shutdown();
        TakePosted();
        Function_Clear();
        g_RunnerSettings.noDirectInput = 0;
        InputWindowFixture::TearDown();
    }

    static void StartPads()
    {
        // The pool has to exist before the devices are set up in it. Events posted during the
        // start are thrown away, so the first event a test sees comes from its own pad.
        DInput_CreatePadPool();
        DInput_Init();
        TakePosted();
    }

    // The one event that the turn posted, or a failure.
    static Posted OnePosted()
    {
        // The count check does not stop the test. With no event the result has an empty type and
        // pad 0, so callers that need a valid slot check the type or the range too.
        const std::vector<Posted> posted = TakePosted();
        EXPECT_EQ(posted.size(), 1u);
        return posted.empty() ? Posted{} : posted[0];
    }

    ConsoleCapture m_debug{g_pDebugConsole};
};

} // namespace

TEST_F(Gamepads, AControllerIsDiscoveredPressesForOneStepAndIsLost)
{
    // Six axes, fifteen buttons and no hats. The pointer lets the test unplug the pad halfway
    // through by destroying it.
    auto pad = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    Turn();
    const Posted discovered = OnePosted();
    EXPECT_EQ(discovered.type, "gamepad discovered");
    const int slot = discovered.pad;
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 4);
    EXPECT_TRUE(CallBuiltin("gamepad_is_connected", {Num(slot)})->real != 0.0);
    EXPECT_EQ(TextOf("gamepad_get_description", slot), "XInput STANDARD GAMEPAD");
    // The counts belong to the fixed controller layout, not to the device: 16 buttons although it
    // has 15, and 4 axes of its 6, since the triggers read as buttons.
    EXPECT_EQ(Count("gamepad_button_count", slot), 16);
    EXPECT_EQ(Count("gamepad_axis_count", slot), 4);
    EXPECT_EQ(TextOf("gamepad_get_guid", slot), "none");

    pad->Button(kVirtualA, true);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, kA));
    EXPECT_TRUE(Check("gamepad_button_check", slot, kA));
    EXPECT_TRUE(Check("gamepad_button_check", slot, 12)); // A's bit in the button word
    EXPECT_FALSE(Check("gamepad_button_check", slot, kB));
    // A turn without a change ends the pressed edge, while the button itself still reads as down.
    Turn();
    EXPECT_FALSE(Check("gamepad_button_check_pressed", slot, kA));
    EXPECT_TRUE(Check("gamepad_button_check", slot, kA));
    pad->Button(kVirtualA, false);
    // One button goes up and another goes down in the same step, and both edges have to show after
    // a single turn.
    pad->Button(kVirtualStart, true);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check_released", slot, kA));
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, kStart));
    Turn();
    EXPECT_FALSE(Check("gamepad_button_check_released", slot, kA));

    // The axis is moved and start stays held, so the zeros checked after the loss are values that
    // were really cleared.
    pad->Axis(kVirtualLeftX, 16384);
    Turn();
    pad.reset();
    Turn();
    EXPECT_EQ(OnePosted(), (Posted{"gamepad lost", slot}));
    EXPECT_FALSE(CallBuiltin("gamepad_is_connected", {Num(slot)})->real != 0.0);
    EXPECT_FALSE(Check("gamepad_button_check", slot, kStart));
    EXPECT_EQ(Value("gamepad_axis_value", slot, kLeftX), 0.0);
    EXPECT_EQ(Count("gamepad_button_count", slot), 0);
    EXPECT_EQ(TextOf("gamepad_get_description", slot), "");
}

TEST_F(Gamepads, AxesReadThroughTheDeadZone)
{
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    Turn();
    const int slot = OnePosted().pad;
    struct Case
    {
        double deadzone;
        Sint16 raw;
        double expected;
    };
    // Readings are raw / 32768, and what lies past the dead zone is stretched to the full range:
    // 20480 gives 0.625, and (0.625 - 0.25) / 0.75 = 0.5. A value at the edge, 8192 or 0.25, is
    // still 0. With a dead zone of 1.0 a full -32768 gives -1 instead of dividing zero by zero.
    const Case cases[] = {
        {0.25, 6554, 0.0},   {0.25, 8192, 0.0},   {0.25, 20480, 0.5}, {0.25, -32768, -1.0},
        {1.0, 32767, 0.0},   {1.0, -32768, -1.0}, {0.0, 16384, 0.5},  {0.0, -8192, -0.25},
    };
    for (const Case& c : cases) {
        // The dead zone stays with the slot, so each case sets its own before it moves the axis
        // and takes a turn.
        CallBuiltin("gamepad_set_axis_deadzone", {Num(slot), Num(c.deadzone)});
        pad.Axis(kVirtualLeftX, c.raw);
        Turn();
        EXPECT_DOUBLE_EQ(Value("gamepad_axis_value", slot, kLeftX), c.expected) << c.deadzone << " " << c.raw;
    }
}

TEST_F(Gamepads, TheLeftStickPushedDownReadsPositiveThroughItsStandardCode)
{
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    Turn();
    const int slot = OnePosted().pad;
    pad.Axis(kVirtualLeftY, 32767);
    Turn();
    // SDL counts down as positive, while axis 1 of the controller layout counts up as positive.
    // The standard code inverts that axis, so the same push reads near 1 here and near -1 through
    // the plain number.
    EXPECT_GT(Value("gamepad_axis_value", slot, kLeftY), 0.99);
    EXPECT_LT(Value("gamepad_axis_value", slot, 1), -0.99);
    // As a button: the negative half of axis 1, past the threshold.
    EXPECT_TRUE(Check("gamepad_button_check", slot, 0x1000 | 0x2000 | 1));
    // Without 0x2000 the code means the positive half of the axis, which this push does not touch.
    EXPECT_FALSE(Check("gamepad_button_check", slot, 0x1000 | 1));
}

TEST_F(Gamepads, TriggersReadAsButtonsThatNeverReachOne)
{
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    Turn();
    const int slot = OnePosted().pad;
    EXPECT_EQ(Value("gamepad_button_value", slot, kLeftTrigger), 0.0);
    pad.Axis(kVirtualLeftTrigger, 32767);
    Turn();
    // A fully pulled trigger is a byte of 255 divided by 256, which is 0.99609375. That is past
    // the default threshold of 0.5, so it also counts as a press.
    EXPECT_DOUBLE_EQ(Value("gamepad_button_value", slot, kLeftTrigger), 255.0 / 256.0);
    EXPECT_DOUBLE_EQ(Value("gamepad_button_value", slot, 10), 255.0 / 256.0);
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, kLeftTrigger));
}

TEST_F(Gamepads, VibrationReachesTheMotorsOnTheNextStep)
{
    // The pad holds a pointer to this record, so it is declared first and destroyed last.
    Rumble rumble;
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0, &rumble);
    Turn();
    const int slot = OnePosted().pad;
    CallBuiltin("gamepad_set_vibration", {Num(slot), Num(0.5), Num(2.0)});
    // The builtin just stores the strengths. The motors are driven by the next turn.
    EXPECT_EQ(rumble.high, 0);
    Turn();
    // 0.5 * 65535 is 32767.5 and is cut to 32767. The 2.0 is limited to 1 and gives the full
    // 65535.
    EXPECT_EQ(rumble.low, 32767);
    EXPECT_EQ(rumble.high, 65535);
    // A negative strength and NaN both end as 0. The motors were running before, so the zeros show
    // that a new value was sent.
    CallBuiltin("gamepad_set_vibration", {Num(slot), Num(-1.0), Num(std::nan(""))});
    Turn();
    EXPECT_EQ(rumble.low, 0);
    EXPECT_EQ(rumble.high, 0);
}

TEST_F(Gamepads, InTheBackgroundPadsKeepTheirLastValues)
{
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    Turn();
    const int slot = OnePosted().pad;
    pad.Button(kVirtualA, true);
    Turn();
    Focus(false);
    Turn();
    // The pressed edge would normally last one step. It is still there because no update ran while
    // the window was in the background.
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, kA));
    pad.Button(kVirtualA, false);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check", slot, kA));
    // The first update after the return compares the pad with the kept state, so the release that
    // happened in between appears as an edge now.
    Focus(true);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check_released", slot, kA));
}

TEST_F(Gamepads, AJoystickTakesAFurtherSlotWithItsRawLayout)
{
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 2);
    Turn();
    const Posted discovered = OnePosted();
    EXPECT_EQ(discovered.type, "gamepad discovered");
    const int slot = discovered.pad;
    // Slots 0 to 3 belong to controllers, so a raw joystick starts at 4 or later.
    EXPECT_GE(slot, 4);
    EXPECT_EQ(TextOf("gamepad_get_description", slot), "Virtual Joystick");
    EXPECT_EQ(TextOf("gamepad_get_guid", slot).size(), 32u);
    EXPECT_EQ(TextOf("gamepad_get_mapping", slot), "no mapping");
    EXPECT_EQ(Count("gamepad_button_count", slot), 5);
    EXPECT_EQ(Count("gamepad_axis_count", slot), 3);
    EXPECT_EQ(Count("gamepad_hat_count", slot), 2);

    // A hat reads as SDL's direction bits: up is 1 and right is 2, so right-up gives 3. Hat 0 is
    // left alone and has to stay 0.
    stick.Hat(1, SDL_HAT_RIGHTUP);
    stick.Button(2, true);
    stick.Axis(2, -16384);
    Turn();
    EXPECT_EQ(Value("gamepad_hat_value", slot, 1), 3);
    EXPECT_EQ(Value("gamepad_hat_value", slot, 0), 0);
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, 2));
    EXPECT_DOUBLE_EQ(Value("gamepad_axis_value", slot, 2), -0.5);
    // Standard codes pick the mapped layout's numbers, which a raw device
    // reads as its own: a is raw button 0.
    EXPECT_FALSE(Check("gamepad_button_check", slot, kA));
    // kA + 2 is 0x8003, which lands on raw button 2, the one that is held.
    EXPECT_TRUE(Check("gamepad_button_check", slot, kA + 2));
}

TEST_F(Gamepads, AMappingReachesAJoystickOnArrivalAndTheFreedSlotIsReused)
{
    auto stick = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 2);
    Turn();
    const int slot = OnePosted().pad;
    // A mapping is matched by the device's guid, so the stick is attached once to learn it and
    // removed before the mapping is added.
    const std::string guid = TextOf("gamepad_get_guid", slot);
    stick.reset();
    Turn();
    EXPECT_EQ(OnePosted(), (Posted{"gamepad lost", slot}));

    const std::string mapping = guid + ",Mapped Stick,a:b2,b:b0,leftx:a1,dpup:h1.1,platform:Linux";
    CallBuiltin("gamepad_add_hardware_mapping_from_string", {Str(mapping.c_str())});
    // The mapping is rewritten when it is stored: the platform is in lower case and moves up
    // behind the name. A position of 0 means that this mapping leads the list.
    EXPECT_EQ(TextOf("gamepad_get_hardware_mappings", 0).find(guid + ",Mapped Stick,platform:linux,"), 0u);
    stick = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 5, 2);
    Turn();
    EXPECT_EQ(OnePosted(), (Posted{"gamepad discovered", slot}));
    EXPECT_EQ(TextOf("gamepad_get_description", slot), "Mapped Stick");
    EXPECT_EQ(TextOf("gamepad_get_mapping", slot), guid + ",Mapped Stick,platform:linux,a:b2,b:b0,dpup:h1.1,leftx:a1,");
    // The added parts match the raw inputs that the mapping leaves over: 5 buttons without b2 and
    // b0 are 3, and 3 axes without a1 are 2. Hats are no longer counted once the pad is mapped.
    EXPECT_EQ(Count("gamepad_button_count", slot), 17 + 3);
    EXPECT_EQ(Count("gamepad_axis_count", slot), 4 + 2);
    EXPECT_EQ(Count("gamepad_hat_count", slot), 0);

    // These are the raw inputs behind a, dpup and leftx in the mapping: button 2, the up bit of
    // hat 1 and axis 1.
    stick->Button(2, true);
    stick->Hat(1, SDL_HAT_UP);
    stick->Axis(1, -32768);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, kA));
    EXPECT_TRUE(Check("gamepad_button_check", slot, 0x800D)); // dpup
    EXPECT_DOUBLE_EQ(Value("gamepad_axis_value", slot, kLeftX), -1.0);

    // A second joystick takes the next free slot; removing the mapping makes
    // the first read raw again.
    VirtualPad second(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    Turn();
    const Posted next = OnePosted();
    EXPECT_EQ(next.type, "gamepad discovered");
    EXPECT_NE(next.pad, slot);
    // The builtin takes the slot, not the guid. After the next turn the count is back to the five
    // raw buttons.
    CallBuiltin("gamepad_remove_mapping", {Num(slot)});
    Turn();
    EXPECT_EQ(TextOf("gamepad_get_mapping", slot), "no mapping");
    EXPECT_EQ(Count("gamepad_button_count", slot), 5);
}

TEST_F(Gamepads, TestMappingGivesAPadItsOwnMapping)
{
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    Turn();
    const int slot = OnePosted().pad;
    // The guid field "own" does not match the device. It works because the mapping is given to the
    // slot directly.
    CallBuiltin("gamepad_test_mapping", {Num(slot), Str("own,Own Pad,start:b3")});
    stick.Button(3, true);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check_pressed", slot, kStart));
    EXPECT_EQ(TextOf("gamepad_get_mapping", slot), "own,Own Pad,platform:linux,start:b3,");
    // Text that cannot be parsed does not keep the earlier mapping; the pad is left without one.
    CallBuiltin("gamepad_test_mapping", {Num(slot), Str("unparsable")});
    EXPECT_EQ(TextOf("gamepad_get_mapping", slot), "no mapping");
}

TEST_F(Gamepads, WithoutJoysticksOnlyTheControllerSlotsExist)
{
    // Twelve slots are four for controllers and eight for joysticks.
    EXPECT_EQ(CallBuiltin("gamepad_get_device_count", {})->real, 12);
    Gamepad_Shutdown();
    EXPECT_EQ(Gamepad_Count(), 0);
    // The setting takes effect when the pads are started, so they are shut down first and started
    // again after it is set.
    g_RunnerSettings.noDirectInput = 1;
    StartPads();
    EXPECT_EQ(CallBuiltin("gamepad_get_device_count", {})->real, 4);
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    Turn();
    // With no slot to take, the attached stick posts no event at all.
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(Gamepads, ARestartedGameHearsOfEveryConnectedPad)
{
    VirtualPad controller(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
    Turn();
    std::vector<Posted> first = TakePosted();
    ASSERT_EQ(first.size(), 2u);
    // The two pads may be discovered in either order, while the report goes through the slots in
    // ascending order. Sorting by slot makes the lists comparable.
    std::sort(first.begin(), first.end(), [](const Posted& a, const Posted& b) { return a.pad < b.pad; });
    Gamepad_ReportAllConnected();
    EXPECT_EQ(TakePosted(), first);
}

TEST_F(Gamepads, SettingsDefaultsAndRefusedValues)
{
    VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    Turn();
    const int slot = OnePosted().pad;
    // The helper passes a code to builtins that need only the pad, so the 0 here is just an extra
    // argument.
    EXPECT_EQ(Value("gamepad_get_button_threshold", slot, 0), 0.5);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("gamepad_set_button_threshold", {Num(slot), Num(1.5)}); }),
              "gamepad_set_button_threshold() - Button threshold is outside the accepted range");
    EXPECT_EQ(ReportedError([&] { CallBuiltin("gamepad_set_axis_deadzone", {Num(slot), Num(std::nan(""))}); }),
              "gamepad_set_axis_deadzone() - Axis dead zone is outside the accepted range");
    // The refused NaN has changed nothing: the dead zone is still its default of 0.
    EXPECT_EQ(Value("gamepad_get_axis_deadzone", slot, 0), 0.0);

    // A threshold of 0 makes every button down; a value exactly at the
    // threshold counts as down.
    CallBuiltin("gamepad_set_button_threshold", {Num(slot), Num(0.0)});
    EXPECT_TRUE(Check("gamepad_button_check", slot, kB));
    // A code outside the layout stays up even when the threshold is 0.
    EXPECT_FALSE(Check("gamepad_button_check", slot, -1));
    CallBuiltin("gamepad_set_button_threshold", {Num(slot), Num(1.0)});
    pad.Button(kVirtualA, true);
    Turn();
    EXPECT_TRUE(Check("gamepad_button_check", slot, kA));

    EXPECT_EQ(CallBuiltin("gamepad_set_colour", {Num(slot), Num(0xff)})->real, 0.0);
    EXPECT_EQ(CallBuiltin("gamepad_set_color", {Num(slot), Num(0xff)})->real, 0.0);
    // A refused option is not an error. The builtin returns false or undefined and writes a line
    // to the debug console, which is searched because other text may stand around it.
    EXPECT_FALSE(CallBuiltin("gamepad_set_option", {Num(slot), Str("light"), Num(1)})->real != 0.0);
    EXPECT_EQ(RValue_GetKind(CallBuiltin("gamepad_get_option", {Num(slot), Str("light")}).get()), VALUE_UNDEFINED);
    EXPECT_NE(m_debug.Text().find("Failed to set option 'light' for gamepad " + std::to_string(slot) + ".\n"),
              std::string::npos);
    EXPECT_NE(m_debug.Text().find("Could not get option 'light' for gamepad " + std::to_string(slot) + ".\n"),
              std::string::npos);
}

TEST_F(Gamepads, PadsOutsideTheTableGiveTheDefaults)
{
    // With slots 0 to 11, these are one below the table, the first one past it and one far
    // outside.
    for (int pad : {-1, 12, 1000}) {
        EXPECT_FALSE(CallBuiltin("gamepad_is_connected", {Num(pad)})->real != 0.0);
        EXPECT_FALSE(Check("gamepad_button_check", pad, kA));
        EXPECT_EQ(Value("gamepad_axis_value", pad, kLeftX), 0.0);
        EXPECT_EQ(Value("gamepad_button_value", pad, kA), 0.0);
        EXPECT_EQ(Value("gamepad_hat_value", pad, 0), 0.0);
        EXPECT_EQ(Count("gamepad_button_count", pad), 0.0);
        // A pad outside the table has a threshold of 0, not the default of 0.5 that a real slot
        // starts with. The guid and mapping texts below name the problem, while the description is
        // just empty.
        EXPECT_EQ(Count("gamepad_get_button_threshold", pad), 0.0);
        EXPECT_EQ(TextOf("gamepad_get_description", pad), "");
        EXPECT_EQ(TextOf("gamepad_get_guid", pad), "device index out of range");
        EXPECT_EQ(TextOf("gamepad_get_mapping", pad), "device index out of range");
    }
    EXPECT_TRUE(CallBuiltin("gamepad_is_supported", {})->real != 0.0);
}

TEST(GamepadRecord, ButtonAndAxisCodes)
{
    // The record is tested alone, without a device or a window. Its sizes, 4 buttons and 3 axes,
    // match the two arrays that Update() reads.
    CGamepad pad(4, 3);
    const float buttons[] = {0.0f, 1.0f, 0.5f, 0.25f};
    const float axes[] = {-0.75f, 0.3f, 0.1f};
    pad.m_axisDeadzone = 0.2f;
    pad.Update(buttons, axes);
    struct Case
    {
        int32_t code;
        float button;
        float axis;
    };
    // The same code is read both ways. 0x1000 switches to the other kind of input, so a button
    // read looks at an axis and the reverse. An axis read as a button skips the dead zone: axis 1
    // gives its plain 0.3 there and 0.125 as an axis. Codes past both arrays and negative ones
    // give 0.
    const Case cases[] = {
        {1, 1.0f, 0.125f},                  // axis 1 after the dead zone: (0.3 - 0.2) / 0.8
        {0x4000 | 1, 1.0f, 0.125f},         // 0x4000 is ignored
        {0x8000 | 1, 0.0f, -0.125f},        // the inverted axis
        {0x1000 | 1, 0.3f, 1.0f},           // buttons: positive half of axis 1; axes: button 1
        {0x1000 | 0x2000 | 0, 0.75f, 0.0f}, // negative half of axis 0; no button 0x2000
        {0x1000 | 0, 0.0f, 0.0f},           // positive half of an axis below -deadzone
        {0x1000 | 2, 0.1f, 0.5f},           // the positive half reads v inside the dead zone too
        {7, 0.0f, 0.0f},
        {-1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(pad.GetButtonValue(c.code), c.button) << std::hex << c.code;
        EXPECT_FLOAT_EQ(pad.GetAxisValue(c.code), c.axis) << std::hex << c.code;
    }
}
