/*
 * Fills the input frame of a step by hand, runs the keyboard, mouse and joystick dispatchers over
 * a small world and compares the events fired, in order. Handlers append type, subtype and
 * instance id to s_log, which the table-driven cases clear before each dispatch so that a check
 * covers one dispatch. One mouse test goes through a real window with pushed SDL events instead,
 * and the joystick test uses a virtual stick. The last test queries the frame directly with
 * arguments past its ends.
 */
#include "base/gamedata/GameData_Header.h"
#include "base/support/ProcessState.h"
#include "base/window/MainWindowState.h"
#include "base/window/ProcessMessages.h"
#include "host/gamepad/HostGamepads.h"
#include "host/window/HostWindow.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_Main.h"
#include "platform/input/IO_Update.h"
#include "platform/window/Window_Visible.h"
#include "platform/window/MainWindow.h"
#include "runner/run/Run_Dispatch.h"
#include "runtime/code/CurrentEvent.h"
#include "world/input/Input_Dispatch.h"
#include "world/objects/BoundingBox.h"

#include "tests/runner/EventTestWorld.h"
#include "tests/support/VirtualPad.h"
#include "tests/world/TestMaskSprites.h"

#include <SDL.h>
#include <unistd.h>

#include <string>

namespace
{
std::vector<std::string> s_log;
// Object that LogAndSpawn creates once; -1 means that nothing is to be spawned.
int32_t s_spawnObject = -1;

class InputDispatch : public EventTestWorld
{
protected:
    // Lets the plain event handlers reach the running fixture. It is null outside SetUp and
    // TearDown, so Spawn may be called only while a test runs.
    static InputDispatch* s_pTest;
    void SetUp() override
    {
        EventTestWorld::SetUp();
        s_pTest = this;
        s_log.clear();
        s_spawnObject = -1;
        g_InputFrame = InputFrameState{};
        g_WindowVisible = 1;
        g_fFormat2 = false;
        // Sprite 0, which AddShaped gives to its instances: a 10 x 10 shape.
        m_sprites.Add(0, 0, 0, 10, 10);
    }
    void TearDown() override
    {
        g_InputFrame = InputFrameState{};
        g_WindowVisible = 1;
        g_fFormat2 = false;
        s_pTest = nullptr;
        EventTestWorld::TearDown();
    }

    // An instance with a 10 x 10 box at (x, y).
    CInstance* AddShaped(int32_t object, float x, float y)
    {
        CInstance* instance = AddInstance(object);
        PlaceWithSprite(*instance, 0, x, y);
        // The box depends on the sprite and position, so it is refreshed after both are set. At
        // (20, 20) it covers the pointer position (25, 25) used below.
        BoundingBox_Refresh(instance);
        return instance;
    }

    // Buttons are numbered from 1 and the array from 0; this reaches the buttons of device 0.
    static void SetButton(uint8_t* buttons, int32_t button) { buttons[button - 1] = 1; }

    TestMaskSprites m_sprites;

public:
    // Public because LogAndSpawn is not a member of the fixture.
    static CInstance* Spawn(int32_t object) { return s_pTest->AddInstance(object); }
};

InputDispatch* InputDispatch::s_pTest = nullptr;

// Logs "type/subtype id" of the running event.
void Log(ZqObjectBase* self, ZqObjectBase*)
{
    // Reads the event from the globals, so it records what the dispatcher set, not what the
    // handler was registered for. self must be an instance.
    s_log.push_back(std::to_string(g_EventType) + "/" + std::to_string(g_EventSubtype) + " " +
                    std::to_string(static_cast<CInstance*>(self)->m_id));
}

void LogAndSpawn(ZqObjectBase* self, ZqObjectBase* other)
{
    Log(self, other);
    if (s_spawnObject >= 0)
    {
        InputDispatch::Spawn(s_spawnObject);
        // Cleared after one use, or each later run of this handler would add another instance.
        s_spawnObject = -1;
    }
}

std::string Id(const CInstance* instance)
{
    return std::to_string(instance->m_id);
}

TEST_F(InputDispatch, KeyboardFamilyFiresPerKeyThenTheNoOrAnyKeySubtypes)
{
    const int32_t object = AddObject();
    // Subtypes 0 and 1 are the no-key and any-key events, 65 and 66 are ordinary keys, and 3 is
    // there to show that a low code fires nothing.
    for (int32_t type : {EVENT_KEYBOARD, EVENT_KEYPRESS, EVENT_KEYRELEASE})
        for (int32_t subtype : {0, 1, 3, 65, 66})
            AddEvent(object, type, subtype, Log);
    PrepareEvents();
    const std::string id = Id(AddInstance(object));

    // The no-key or any-key choice is made for each event type on its own: with key 200 held but
    // neither pressed nor released, keyboard fires subtype 1 while press and release fire subtype
    // 0.
    const struct
    {
        const char* name;
        void (*inject)(InputFrameState&);
        std::vector<std::string> expected;
    } cases[] = {
        {"no activity", [](InputFrameState&) {}, {"5/0", "9/0", "10/0"}},
        // Pressed and released within one step: the three events of the key
        // together, before the next key's.
        {"tap and hold",
         [](InputFrameState& f)
         {
             f.keyPressed[65] = f.keyReleased[65] = 1;
             f.keyDown[66] = 1;
         },
         {"5/65", "9/65", "10/65", "5/66", "5/1", "9/1", "10/1"}},
        // Codes 0 .. 7 are not keys; a key that no object has an event for
        // still counts as a key held.
        {"low and high codes",
         [](InputFrameState& f)
         {
             f.keyDown[3] = 1;
             f.keyDown[200] = 1;
         },
         {"5/1", "9/0", "10/0"}},
        {"replayed any-key flag",
         [](InputFrameState& f) { f.anyKeyPressed = 1; },
         {"5/1", "9/1", "10/0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_log.clear();
        g_InputFrame = InputFrameState{};
        // Input is injected into a fresh frame, so no key carries over from the case before.
        c.inject(g_InputFrame);
        Event_DispatchKeyboard();
        std::vector<std::string> expected;
        // Instance ids are known only at run time, so they are appended here.
        for (const std::string& e : c.expected)
            expected.push_back(e + " " + id);
        EXPECT_EQ(s_log, expected);
    }
}

TEST_F(InputDispatch, InstanceCreatedByAKeyEventJoinsTheLaterPassesOfTheStep)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_KEYBOARD, 65, LogAndSpawn);
    AddEvent(object, EVENT_KEYBOARD, 66, Log);
    PrepareEvents();
    CInstance* first = AddInstance(object);
    // Key 65 spawns a second instance of the same object. It misses the 5/65 pass already running
    // but takes part in the 5/66 pass, after the first instance.
    s_spawnObject = object;
    g_InputFrame.keyDown[65] = g_InputFrame.keyDown[66] = 1;

    Event_DispatchKeyboard();

    ASSERT_EQ(m_instances.size(), 2u);
    EXPECT_EQ(s_log, (std::vector<std::string>{"5/65 " + Id(first), "5/66 " + Id(first),
                                               "5/66 " + Id(m_instances[1])}));
}

TEST_F(InputDispatch, MouseEventsFollowTheButtonsAndThePosition)
{
    const int32_t object = AddObject();
    for (int32_t subtype : {0, 1, 3, 4, 5, 7, 12, 13, 50, 51, 53, 54, 56, 60, 61})
        AddEvent(object, EVENT_MOUSE, subtype, Log);
    PrepareEvents();
    const std::string under = Id(AddShaped(object, 20, 20));
    const std::string away = Id(AddShaped(object, 60, 60));

    // In the expected lists U stands for the instance under the pointer and A for the one away
    // from it. Subtypes such as 0, 3, 4 and 7 need the pointer over the box, while 12, 13 and
    // those from 50 up reach both instances.
    const struct
    {
        const char* name;
        // Selects the order: when false, the button's 0 and 50 events come before 4, 12 and 53;
        // when true, they come after.
        bool format2;
        void (*inject)(InputFrameState&);
        std::vector<std::string> expected;
    } cases[] = {
        // Clicked and released between two steps: released only.
        {"click between steps", false,
         [](InputFrameState& f) { SetButton(f.buttonReleased, 1); },
         {"6/3 U", "6/7 U", "6/13 U", "6/13 A", "6/56 U", "6/56 A"}},
        {"left pressed, older order", false,
         [](InputFrameState& f) { SetButton(f.buttonPressed, 1); },
         {"6/0 U", "6/50 U", "6/50 A", "6/4 U", "6/12 U", "6/12 A", "6/53 U", "6/53 A"}},
        {"left pressed, newer order", true,
         [](InputFrameState& f) { SetButton(f.buttonPressed, 1); },
         {"6/4 U", "6/12 U", "6/12 A", "6/53 U", "6/53 A", "6/0 U", "6/50 U", "6/50 A"}},
        {"two buttons pressed fire Mouse/12 twice", true,
         [](InputFrameState& f)
         {
             // Press events run button by button, 4, 12, 53 and then 5, 12, 54, so subtype 12
             // comes up once for each button. The 0, 50 and 1, 51 events follow.
             SetButton(f.buttonPressed, 1);
             SetButton(f.buttonPressed, 2);
         },
         {"6/4 U", "6/12 U", "6/12 A", "6/53 U", "6/53 A", "6/5 U", "6/12 U", "6/12 A", "6/54 U", "6/54 A",
          "6/0 U", "6/50 U", "6/50 A", "6/1 U", "6/51 U", "6/51 A"}},
        {"wheel", false,
         [](InputFrameState& f) { f.wheelUp[0] = f.wheelDown[0] = 1; },
         {"6/3 U", "6/60 U", "6/60 A", "6/61 U", "6/61 A"}},
        // Another device's buttons fire nothing.
        {"other device", false,
         [](InputFrameState& f) { f.buttonPressed[5] = 1; },
         {"6/3 U"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_log.clear();
        g_InputFrame = InputFrameState{};
        // Set again in each case because the reset above also clears the pointer position.
        g_InputFrame.deviceX[0] = 25;
        g_InputFrame.deviceY[0] = 25;
        g_fFormat2 = c.format2;
        c.inject(g_InputFrame);
        Event_DispatchMouse();
        std::vector<std::string> expected;
        for (std::string e : c.expected)
            expected.push_back(e.substr(0, e.size() - 1) + (e.back() == 'U' ? under : away));
        EXPECT_EQ(s_log, expected);
    }
}

TEST_F(InputDispatch, AButtonPressedInTheWindowFiresTheLocalAndTheGlobalEvents)
{
    const int32_t object = AddObject();
    for (int32_t subtype : {4, 53, 60, 61})
        AddEvent(object, EVENT_MOUSE, subtype, Log);
    PrepareEvents();
    const std::string under = Id(AddShaped(object, 20, 20));
    const std::string away = Id(AddShaped(object, 60, 60));

    // Uses a real window so that the path from SDL event to message, input frame and dispatch is
    // covered, not just the dispatcher.
    ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
    g_RunnerProcess.mainThreadId = static_cast<int32_t>(gettid());
    g_MainWindow.handle = HostWindow_Create("mouse", 0, 0, 100, 100, HostWindowStyle{}, WindowProc);
    ASSERT_NE(g_MainWindow.handle, nullptr) << HostVideo_LastError();
    IO_Init();
    // The first step's update; the window side starts from it.
    ProcessMessages();
    IO_Update();
    // The pushed events carry this id, which ties them to the test's window.
    const Uint32 windowId = SDL_GetWindowID(HostWindow_Sdl(g_MainWindow.handle));
    SDL_Event events[3] = {};
    // The motion comes first so that the pointer is already over the first box when the button
    // goes down.
    events[0].type = SDL_MOUSEMOTION;
    events[0].motion = {SDL_MOUSEMOTION, 0, windowId, 0, 0, 25, 25, 0, 0};
    events[1].type = SDL_MOUSEBUTTONDOWN;
    events[1].button = {SDL_MOUSEBUTTONDOWN, 0, windowId, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 25, 25};
    events[2].type = SDL_MOUSEWHEEL;
    events[2].wheel.type = SDL_MOUSEWHEEL;
    events[2].wheel.windowID = windowId;
    // A positive y is a turn away from the user, which arrives as wheel up: subtype 60 fires and
    // 61 stays silent.
    events[2].wheel.y = 1;
    for (SDL_Event& event : events)
        SDL_PushEvent(&event);
    // Messages are processed before IO_Update, and the dispatcher runs last on the frame that
    // results.
    ProcessMessages();
    IO_Update();
    Event_DispatchMouse();

    EXPECT_EQ(s_log, (std::vector<std::string>{"6/4 " + under, "6/53 " + under, "6/53 " + away,
                                               "6/60 " + under, "6/60 " + away}));
    IO_Init();
    Window_Destroy(g_MainWindow.handle);
    // Leaves no handle to the destroyed window in the global state.
    g_MainWindow = MainWindowState{};
}

TEST_F(InputDispatch, HiddenWindowDispatchesNoMouseEvent)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_MOUSE, 3, Log);
    AddEvent(object, EVENT_MOUSE, 60, Log);
    AddEvent(object, EVENT_KEYBOARD, 0, Log);
    PrepareEvents();
    AddShaped(object, 0, 0);
    g_WindowVisible = 0;
    // With a visible window this would fire subtype 60 for the instance. The keyboard dispatch
    // afterwards shows that hiding the window stops mouse events but not keyboard ones.
    g_InputFrame.wheelUp[0] = 1;

    Event_DispatchMouse();
    EXPECT_TRUE(s_log.empty());
    Event_DispatchKeyboard();
    EXPECT_EQ(s_log.size(), 1u);
}

TEST_F(InputDispatch, EnterAndLeaveFireOncePerCrossing)
{
    const int32_t object = AddObject();
    AddEvent(object, EVENT_MOUSE, 10, Log);
    AddEvent(object, EVENT_MOUSE, 11, Log);
    PrepareEvents();
    const std::string id = Id(AddShaped(object, 20, 20));

    // Outside, inside, inside, outside, outside.
    const std::pair<int32_t, std::vector<std::string>> steps[] = {
        {50, {}}, {25, {"6/10 " + id}}, {26, {}}, {50, {"6/11 " + id}}, {51, {}}};
    // The steps depend on each other: whether the pointer was inside is remembered from the
    // previous dispatch, so 25 to 26 fires nothing and 26 to 50 fires a leave.
    for (const auto& [position, expected] : steps)
    {
        SCOPED_TRACE(position);
        s_log.clear();
        g_InputFrame.deviceX[0] = g_InputFrame.deviceY[0] = position;
        Event_DispatchMouse();
        EXPECT_EQ(s_log, expected);
    }
}

TEST_F(InputDispatch, AHeldStickFiresTheLegacyJoystickEvents)
{
    ASSERT_TRUE(HostGamepads_Load());
    TestHooks_ResetJoystickEvents();
    const int32_t object = AddObject();
    // Joystick 1 left, right, up, down, buttons 1 to 3; joystick 2 left.
    for (int32_t subtype : {16, 17, 18, 19, 21, 22, 23, 31})
        AddEvent(object, EVENT_MOUSE, subtype, Log);
    PrepareEvents();
    // The instance has no sprite or box, since joystick events do not depend on a position.
    const std::string id = Id(AddInstance(object));
    // A stick with two axes and four buttons, matching the indices used in the loop.
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);

    const struct
    {
        const char* name;
        // Raw SDL axis values: 10000 out of 32768 is about 0.3 of the full travel and still counts
        // as centred, while full travel fires the direction events.
        Sint16 x, y;
        std::vector<int> buttons;
        std::vector<std::string> expected;
    } cases[] = {
        {"centred", 0, 0, {}, {}},
        {"inside the dead band", -10000, 10000, {}, {}},
        {"left and up", -32768, -32768, {}, {"6/16 ", "6/18 "}},
        {"right and down", 32767, 32767, {}, {"6/17 ", "6/19 "}},
        {"buttons 1 and 3", 0, 0, {0, 2}, {"6/21 ", "6/23 "}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_log.clear();
        stick.Axis(0, c.x);
        stick.Axis(1, c.y);
        // Each button is set in each case, pressed or not, because the stick keeps its state
        // between cases. SDL counts from 0, so button 0 fires subtype 21 and button 2 fires 23.
        for (int b = 0; b < 4; ++b)
            stick.Button(b, std::find(c.buttons.begin(), c.buttons.end(), b) != c.buttons.end());
        HostGamepads_Update();
        Event_DispatchJoystick();
        std::vector<std::string> expected;
        for (const std::string& e : c.expected)
            expected.push_back(e + id);
        EXPECT_EQ(s_log, expected);
    }

    // Gone and detected again on the device change: nothing more fires.
    stick.Detach();
    Joystick_DetectPresence();
    s_log.clear();
    Event_DispatchJoystick();
    EXPECT_TRUE(s_log.empty());
    TestHooks_ResetJoystickEvents();
}

TEST(InputFrameQueries, OutOfRangeArgumentsAnswerNothingPressed)
{
    g_InputFrame = InputFrameState{};
    g_InputFrame.keyDown[255] = 1;
    // Each device has five buttons, so slot 49 is 9 * 5 + 4: the fifth button of device 9.
    g_InputFrame.buttonPressed[49] = 1;
    EXPECT_TRUE(IO_Key_Down(255));
    EXPECT_FALSE(IO_Key_Down(256));
    EXPECT_FALSE(IO_Key_Down(-1));
    EXPECT_TRUE(IO_Button_Pressed(5, 9));
    EXPECT_FALSE(IO_Button_Pressed(6, 9));
    // Button 0 would fall just before the array, and device 10 below would need slot 54. Both must
    // answer false without reading there.
    EXPECT_FALSE(IO_Button_Pressed(0, 0));
    EXPECT_FALSE(IO_Button_Pressed(5, 10));
    EXPECT_FALSE(IO_Wheel_Up(-1));
    EXPECT_EQ(IO_DeviceMouseX(10), 0);
    g_InputFrame = InputFrameState{};
}
} // namespace
