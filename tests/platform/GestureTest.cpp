// Gestures recognised from button 1 of the mouse and touch devices: taps,
// double taps, drags and flicks, pinches and rotations, delivered to the
// instance under the gesture and to global listeners, with their data maps;
// and the settings builtins.
#include "world/input/Gesture.h"
#include "platform/input/GestureSettings.h"
#include "world/input/Builtins_Gesture.h"
#include "world/input/Gesture_Process.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/TouchHistory.h"
#include "platform/system/Os_Queries.h"
#include "platform/system/Platform_Startup.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/async/AsyncEventMaps.h"
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/runner/EventTestWorld.h"
#include "tests/world/TestMaskSprites.h"
#include "world/objects/Event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// The clock of all tests here, in nanoseconds. It moves when a step adds to it, so durations are
// exact and do not depend on how fast the tests run.
int64_t s_nowNs = 0;
int64_t FakeCounter() { return s_nowNs; }
// The same clock in whole milliseconds: 1016000000 ns reads as 1016.
int64_t FakeTicks() { return s_nowNs / 1000000; }
void NoSleep(int64_t) {}
void NoPump() {}
const TimingSource kFakeTime = {FakeCounter, 1000000000, FakeTicks, NoSleep, NoPump};

// One delivered event: its subtype, the instance and the map values read.
struct Heard
{
    int32_t subtype;
    int32_t instance;
    std::map<std::string, double> values;
};
// Events in order of delivery. Tests compare the sequence as well as the contents, so handlers
// append and do nothing else.
std::vector<Heard> s_heard;

// Reads the data map of the event being delivered, so it has to be called from inside a handler:
// by the end of the step the map id is back at -1. A missing map or key gives NaN, which equals
// nothing, so an equality check on an absent value fails instead of passing by chance.
double MapValue(const char* key)
{
    const CDS_Map* map = DsMap_Get(g_EventDataMapId);
    if (map == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    RValue name{};
    RValue_InitString(&name, key);
    const DsMapEntry* entry = map->Find(&name);
    // The key string belongs to this function and is released before the entry is read. The entry
    // found lives in the map, so it is unaffected.
    RValue_Destroy(&name);
    return entry != nullptr ? entry->value.real : std::numeric_limits<double>::quiet_NaN();
}

// Handlers are not told which event they run for, so the subtype is compiled in and each event is
// given its own instantiation.
template <int32_t Subtype>
void Hear(ZqObjectBase* self, ZqObjectBase*)
{
    Heard h{Subtype, static_cast<CInstance*>(self)->m_id, {}};
    // Reads the whole set of keys for every event. Those an event does not supply are stored as
    // NaN, so at() finds each key for any subtype.
    for (const char* key : {"tapcount", "isflick", "rawposX", "rawposY", "touch", "relativescale", "absolutescale",
                            "relativeangle", "absoluteangle", "gesture"})
        h.values[key] = MapValue(key);
    s_heard.push_back(h);
}

class GestureTest : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        s_heard.clear();
        s_nowNs = 1000000000;
        // Installed before any gesture is processed and removed in TearDown, so later tests do not
        // run on a stopped clock.
        TestHooks_SetTimingSource(&kFakeTime);
        m_format2 = g_fFormat2;
        g_fFormat2 = true;
        // Gesture settings and input state are global. Starting from defaults keeps one test's
        // settings, such as tapCount off, or a button still held from reaching the next.
        g_GestureSettings = GestureSettings{};
        g_InputFrame = InputFrameState{};
        m_dpiX = Os_GetDpiX();
        m_dpiY = Os_GetDpiY();
        // Sprite 1, which Listener gives its instance, has a mask of 200 by 200 pixels. It decides
        // which presses count as on the instance.
        m_masks.Add(1, 0.0f, 0.0f, 200.0f, 200.0f);
    }

    void TearDown() override
    {
        // Takes the instances out of the id table while they still exist, before the base
        // fixture's own teardown.
        for (CInstance* instance : m_instances)
            Instance_IdTable().Delete(instance->m_id, instance);
        Gesture_Clear();
        g_InputFrame = InputFrameState{};
        g_GestureSettings = GestureSettings{};
        g_fFormat2 = m_format2;
        TestHooks_SetTimingSource(nullptr);
        EventTestWorld::TearDown();
    }

    // An object with every local Gesture event and, when asked, every
    // global one; one instance of it covering the window's top-left 200
    // pixels.
    CInstance* Listener(bool global)
    {
        const int32_t object = AddObject();
        AddKinds(object, 0);
        if (global)
            AddKinds(object, kGestureGlobalSubtypes);
        // Called once the handlers are attached and before the instance is made. Events added
        // after it would not be part of what was prepared.
        PrepareEvents();
        CInstance* instance = AddInstance(object);
        instance->m_spriteIndex = 1;
        // The sprite was set directly on the field, so the bounding box is marked stale to be
        // worked out again from the new mask.
        instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        // The table maps ids to instances, so the listener can be found again by its id. TearDown
        // removes the entry.
        Instance_IdTable().Insert(instance->m_id, instance);
        return instance;
    }

    // A base of 0 attaches the local handlers and any other base the global ones. The global table
    // is written out for 64 to 76, so base has to be 64 for a recorded subtype to match the event
    // that fired.
    void AddKinds(int32_t object, int32_t base)
    {
        static constexpr EventFunction local[] = {Hear<0>, Hear<1>, Hear<2>, Hear<3>, Hear<4>, Hear<5>, Hear<6>,
                                                  Hear<7>, Hear<8>, Hear<9>, Hear<10>, Hear<11>, Hear<12>};
        static constexpr EventFunction global[] = {Hear<64>, Hear<65>, Hear<66>, Hear<67>, Hear<68>,
                                                   Hear<69>, Hear<70>, Hear<71>, Hear<72>, Hear<73>,
                                                   Hear<74>, Hear<75>, Hear<76>};
        // Runs over kinds 0 to 12, which is thirteen events, the length of both tables. A new kind
        // needs a handler in each.
        for (int32_t k = 0; k <= GESTURE_ROTATE_END; ++k)
            AddEvent(object, EVENT_GESTURE, base + k, base == 0 ? local[k] : global[k]);
    }

    // Also serves to move a finger: calling it again while the button is held changes just the
    // position. Nothing is noticed until the next Step.
    static void Press(int32_t device, int32_t x, int32_t y)
    {
        g_InputFrame.buttonDown[device * kInputButtonsPerDevice] = 1;
        g_InputFrame.deviceX[device] = x;
        g_InputFrame.deviceY[device] = y;
    }
    // Leaves the position where it was, so a finger lifts at its last place.
    static void Release(int32_t device) { g_InputFrame.buttonDown[device * kInputButtonsPerDevice] = 0; }

    // One step, ms milliseconds after the last.
    static void Step(int32_t ms = 16)
    {
        // Time advances before processing, so the gesture code sees the input as it stands at the
        // end of the interval.
        s_nowNs += static_cast<int64_t>(ms) * 1000000;
        Gesture_Process();
    }

    static std::vector<int32_t> Subtypes()
    {
        std::vector<int32_t> out;
        for (const Heard& h : s_heard)
            out.push_back(h.subtype);
        return out;
    }

    // Gives the first event of a subtype, or null. The pointer goes into s_heard and may dangle
    // once another event is recorded, so use it before the next Step.
    const Heard* Find(int32_t subtype) const
    {
        for (const Heard& h : s_heard)
            if (h.subtype == subtype)
                return &h;
        return nullptr;
    }

    // Gesture distances are set in inches, so tests convert with the real screen resolution. At 96
    // dpi, 0.2 inch is 19.2, rounded to 19 pixels.
    int32_t Inches(double inches, double dpi) const { return static_cast<int32_t>(std::lround(inches * dpi)); }

    TestMaskSprites m_masks;
    bool m_format2 = false;
    double m_dpiX = 96.0;
    double m_dpiY = 96.0;
};

TEST(GestureSubtypes, LocalIsTheKindGlobalIsSixtyFourOnAndOthersAreNone)
{
    // Kinds 0 to 12 are valid. A global subtype is the kind plus 64, so flick, kind 5, gives 69. A
    // kind outside the range gives -1, and -1 is not shifted to 63 for the global case.
    EXPECT_EQ(Gesture_EventSubtype(GESTURE_TAP, false), 0);
    EXPECT_EQ(Gesture_EventSubtype(GESTURE_ROTATE_END, false), 12);
    EXPECT_EQ(Gesture_EventSubtype(GESTURE_FLICK, true), 69);
    EXPECT_EQ(Gesture_EventSubtype(13, false), -1);
    EXPECT_EQ(Gesture_EventSubtype(-1, true), -1);
}

TEST_F(GestureTest, AQuickPressAndReleaseIsOneTapInTheStepOfTheRelease)
{
    const CInstance* listener = Listener(true);
    Press(0, 40, 50);
    Step();
    Step();
    EXPECT_TRUE(s_heard.empty());
    Release(0);
    Step();
    // The object handles both forms, so one tap is heard twice, the local event first.
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_TAP, 64 + GESTURE_TAP}));
    const Heard& tap = s_heard[0];
    EXPECT_EQ(tap.instance, listener->m_id);
    EXPECT_EQ(tap.values.at("tapcount"), 1);
    EXPECT_EQ(tap.values.at("rawposX"), 40);
    EXPECT_EQ(tap.values.at("rawposY"), 50);
    EXPECT_EQ(tap.values.at("touch"), 0);
    // The map lives until the next step; none is left over afterwards.
    EXPECT_EQ(g_EventDataMapId, -1);
}

TEST_F(GestureTest, APressOutsideTheInstanceReachesOnlyGlobalListeners)
{
    Listener(true);
    // The point 300, 300 lies outside the 200-pixel mask, so no local event comes. Device 3 also
    // shows that the touch value is the device number.
    Press(3, 300, 300);
    Step();
    Release(3);
    Step();
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{64 + GESTURE_TAP}));
    EXPECT_EQ(s_heard[0].values.at("touch"), 3);
}

TEST_F(GestureTest, HoldingStillPastTheDragTimeStartsADragAtTheTouchDownPoint)
{
    Listener(false);
    Press(0, 20, 30);
    Step(); // the undecided gesture starts
    for (int i = 0; i < 9; ++i)
        Step(16); // 144 ms held
    EXPECT_TRUE(s_heard.empty());
    // Now 164 ms held without moving. The drag time therefore lies between the 144 ms that gave
    // nothing and this.
    Step(20);
    ASSERT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_DRAG_START}));
    EXPECT_EQ(s_heard[0].values.at("rawposX"), 20);
    EXPECT_EQ(s_heard[0].values.at("rawposY"), 30);
}

TEST_F(GestureTest, MovingFarWithinOneStepStartsADragAtOnceAndDraggingFollows)
{
    Listener(false);
    Press(0, 20, 30);
    Step();
    // 0.2 inch in a single 16 ms step: the distance alone starts the drag, long before the hold
    // time is up. The later move of 5 pixels is then reported as dragging.
    Press(0, 20 + Inches(0.2, m_dpiX), 30);
    Step();
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_DRAG_START}));
    Press(0, 25 + Inches(0.2, m_dpiX), 30);
    Step();
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_DRAG_START, GESTURE_DRAGGING}));
    Step(); // no movement, no event
    EXPECT_EQ(s_heard.size(), 2u);
}

TEST_F(GestureTest, TwoQuickTapsCountTwoAndMakeADoubleTapWithTapCountOn)
{
    Listener(false);
    Press(0, 40, 40);
    Step();
    Release(0);
    Step();
    ASSERT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_TAP}));
    // One pixel away and within 60 ms of the first tap, so both taps belong to one gesture and the
    // second counts 2. The press itself reports nothing.
    Press(0, 41, 40);
    Step(30);
    Release(0);
    EXPECT_EQ(s_heard.size(), 1u);
    // The second tap and the double tap come in the step of the release.
    Step(30);
    ASSERT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_TAP, GESTURE_TAP, GESTURE_DOUBLE_TAP}));
    EXPECT_EQ(s_heard[0].values.at("tapcount"), 1);
    EXPECT_EQ(s_heard[1].values.at("tapcount"), 2);
}

TEST_F(GestureTest, WithTapCountOffATapWaitsOutTheDoubleTapTime)
{
    Listener(false);
    // With counting off, a tap is held back until a second one can no longer follow. Nothing has
    // come 50 ms after the step of the release, and the single tap arrives by 110 ms.
    g_GestureSettings.tapCount = false;
    Press(0, 40, 40);
    Step();
    Release(0);
    Step();
    Step(50);
    EXPECT_TRUE(s_heard.empty());
    Step(60);
    ASSERT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_TAP}));
    EXPECT_EQ(s_heard[0].values.at("tapcount"), 1);
}

TEST_F(GestureTest, AFastReleaseEndsTheDragAsAFlick)
{
    Listener(false);
    Press(0, 10, 10);
    Step();
    Press(0, 10 + Inches(0.2, m_dpiX), 10);
    Step();
    Press(0, 10 + Inches(0.6, m_dpiX), 10); // 0.4 inch in 16 ms
    Step();
    Release(0);
    Step();
    ASSERT_EQ(Subtypes(),
              (std::vector<int32_t>{GESTURE_DRAG_START, GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK}));
    // The drag end comes before the flick and already says that one follows, so a handler of the
    // drag end can tell the two endings apart.
    EXPECT_EQ(s_heard[2].values.at("isflick"), 1);
}

TEST_F(GestureTest, ASlowReleaseEndsTheDragWithoutAFlick)
{
    Listener(false);
    Press(0, 10, 10);
    Step();
    Press(0, 10 + Inches(0.2, m_dpiX), 10);
    Step();
    // One pixel in 100 ms is enough to count as dragging but far too slow for a flick, so the drag
    // end carries isflick 0 and no flick event comes after it.
    Press(0, 11 + Inches(0.2, m_dpiX), 10);
    Step(100);
    Release(0);
    Step(100);
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{GESTURE_DRAG_START, GESTURE_DRAGGING, GESTURE_DRAG_END}));
    EXPECT_EQ(s_heard.back().values.at("isflick"), 0);
}

TEST_F(GestureTest, TwoFingersMovingApartPinchOut)
{
    Listener(false);
    // At 96 dpi this is 14 pixels. Each finger moves by it, so the gap grows from 20 to 48 and
    // then to 76 pixels, and both fingers stay on the instance.
    const int32_t step = Inches(0.15, m_dpiX);
    Press(1, 80, 60);
    Press(2, 100, 60);
    Step();
    Press(1, 80 - step, 60);
    Press(2, 100 + step, 60);
    Step(); // detected
    Step(); // the pinch starts
    Press(1, 80 - 2 * step, 60);
    Press(2, 100 + 2 * step, 60);
    Step();
    const Heard* start = Find(GESTURE_PINCH_START);
    const Heard* out = Find(GESTURE_PINCH_OUT);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(out, nullptr);
    // The start has nothing earlier to compare with, so its scale is 1. The values above 1 come
    // with the later movement.
    EXPECT_EQ(start->values.at("relativescale"), 1);
    EXPECT_GT(out->values.at("relativescale"), 1.0);
    EXPECT_GT(out->values.at("absolutescale"), 1.0);
    EXPECT_EQ(Find(GESTURE_PINCH_IN), nullptr);
    Release(2);
    // The end is looked for after two steps, since a change found in one step may be reported in
    // the next.
    Step();
    Step();
    EXPECT_NE(Find(GESTURE_PINCH_END), nullptr);
}

// Two fingers 120 pixels apart turning about their midpoint: 3 degrees is
// not yet a rotation, 7 degrees within the rotate time is.
TEST_F(GestureTest, TurningPastFiveDegreesStartsARotation)
{
    Listener(false);
    auto place = [&](double degrees) {
        // Degrees are measured from straight down, because screen y grows downward: at 0 finger 2
        // is right below finger 1, and at 90 it is to the right of it.
        const double r = degrees * 3.14159265358979 / 180.0;
        const auto dx = static_cast<int32_t>(std::lround(60.0 * std::sin(r)));
        const auto dy = static_cast<int32_t>(std::lround(60.0 * std::cos(r)));
        Press(1, 100 - dx, 100 - dy);
        Press(2, 100 + dx, 100 + dy);
    };
    // The turn counts over the rotate time (160 ms), so the fingers rest
    // that long first; a rotation found in one step reports in the next.
    place(90.0);
    Step();
    Step(200);
    // Whole pixels change the angle a little. 93 degrees becomes an offset of 60 by 3, a turn of
    // about 2.9 degrees, and 97 becomes 60 by 7, about 6.7. Both stay on their intended side of
    // the 5-degree limit.
    place(93.0);
    Step();
    Step();
    EXPECT_EQ(Find(GESTURE_ROTATE_START), nullptr);
    place(97.0);
    Step();
    Step();
    EXPECT_NE(Find(GESTURE_ROTATE_START), nullptr);
}

// Two fingers turning about their midpoint, across the downward direction:
// the angles add up smoothly instead of jumping by a whole turn.
TEST_F(GestureTest, TwoFingersTurningRotateWithoutAJumpAcrossDownward)
{
    Listener(false);
    const double radius = 60.0;
    auto place = [&](double degrees) {
        const double r = degrees * 3.14159265358979 / 180.0;
        const auto dx = static_cast<int32_t>(std::lround(radius * std::sin(r)));
        const auto dy = static_cast<int32_t>(std::lround(radius * std::cos(r)));
        Press(1, 100 - dx, 100 - dy);
        Press(2, 100 + dx, 100 + dy);
    };
    double angle = -20.0;
    place(angle);
    Step();
    for (int i = 0; i < 12; ++i) {
        // Twelve turns of 4 degrees lead from -20 to 28, passing 0, straight down, at the fifth.
        // That is where an angle taken from two points would wrap.
        angle += 4.0;
        place(angle);
        Step();
    }
    const Heard* start = Find(GESTURE_ROTATE_START);
    ASSERT_NE(start, nullptr);
    // Each step turns the line between the fingers by 4 degrees the same way.
    std::vector<double> turns;
    double total = 0.0;
    for (const Heard& h : s_heard) {
        if (h.subtype != GESTURE_ROTATING)
            continue;
        // Collects the turn of each rotating event and keeps the last running total, which the
        // checks below compare with the number of turns.
        turns.push_back(h.values.at("relativeangle"));
        total = h.values.at("absoluteangle");
    }
    ASSERT_FALSE(turns.empty());
    // Rounding to pixels shifts a finger by up to half a pixel, so single turns get 1.5 degrees of
    // slack. A wrap would show as a value near 360. Only the size is checked, not the sign.
    for (const double turn : turns)
        EXPECT_NEAR(std::fabs(turn), 4.0, 1.5);
    // Turns add up from the start of the rotation, so the rounding errors between steps cancel out
    // and a fixed 2 degrees is enough however many turns there were.
    EXPECT_NEAR(std::fabs(total), 4.0 * static_cast<double>(turns.size()), 2.0);
}

TEST_F(GestureTest, WithoutGestureEventsNoStateIsEverBuilt)
{
    // The object has no gesture handler, so two held fingers should build neither gestures nor
    // touch histories. Every test that expects events goes through Listener instead.
    const int32_t object = AddObject();
    PrepareEvents();
    AddInstance(object);
    Press(0, 10, 10);
    Press(1, 50, 10);
    Step();
    Release(0);
    Step();
    EXPECT_TRUE(Gesture_Active().empty());
    EXPECT_TRUE(TouchHistories().empty());
    EXPECT_TRUE(s_heard.empty());
}

TEST_F(GestureTest, ShutdownFreesEveryGestureAndTouchHistory)
{
    Listener(true);
    Press(0, 20, 30);
    Press(1, 60, 30);
    Step();
    // Makes sure there is something to free, otherwise the empty lists below would prove nothing.
    ASSERT_FALSE(Gesture_Active().empty());
    Gestures_FreeAll();
    EXPECT_TRUE(Gesture_Active().empty());
    EXPECT_TRUE(TouchHistories().empty());
    EXPECT_TRUE(Gesture_Queue().empty());
}

TEST_F(GestureTest, SettingsBuiltinsSetAndReadBackInTheirUnits)
{
    // Registering appends to a global table, so the count is kept here to check what was added and
    // to put it back at the end.
    const int32_t before = g_BuiltinFunctionCount;
    Gesture_RegisterBuiltins();
    // Calls a builtin through the table as a script would, with the argument count it was
    // registered with. It returns a value, so it uses EXPECT: the ASSERT macros need a void
    // function.
    auto call = [](const char* name, double value) {
        int32_t id = -1;
        EXPECT_TRUE(Function_Find(name, id)) << name;
        const char* found = nullptr;
        TSLBuiltinFunction function = nullptr;
        int32_t argc = 0;
        Function_GetEntry(id, found, function, argc);
        RValue arg{};
        RValue_FromReal(&arg, value);
        RValue result{};
        function(result, nullptr, nullptr, argc, &arg);
        return result.real;
    };
    struct Case
    {
        const char* set;
        const char* get;
        double value;
    };
    // Eleven settings with a setter and a getter each, which gives the 22 functions counted below.
    // The values are exact in binary, so storing them in a narrower type would not change what is
    // read back.
    const Case cases[] = {
        {"gesture_drag_time", "gesture_get_drag_time", 0.25},
        {"gesture_drag_distance", "gesture_get_drag_distance", 0.5},
        {"gesture_flick_speed", "gesture_get_flick_speed", 3.0},
        {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.125},
        {"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.25},
        {"gesture_pinch_distance", "gesture_get_pinch_distance", 0.75},
        {"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 30.0},
        {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 60.0},
        {"gesture_rotate_time", "gesture_get_rotate_time", 0.5},
        {"gesture_rotate_angle", "gesture_get_rotate_angle", 12.0},
        {"gesture_tap_count", "gesture_get_tap_count", 0.0},
    };
    for (const Case& c : cases) {
        call(c.set, c.value);
        EXPECT_DOUBLE_EQ(call(c.get, 0.0), c.value) << c.set;
    }
    // Scripts give times in seconds while the setting holds microseconds: 0.25 becomes 250000. The
    // round trip above would not notice a wrong unit used in both directions.
    EXPECT_EQ(g_GestureSettings.dragTime, 250000);
    EXPECT_EQ(g_BuiltinFunctionCount, before + 22);
    g_BuiltinFunctionCount = before;
}

} // namespace
