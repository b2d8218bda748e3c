/*
 * Feeds hand-made SDL events, posted messages and real signals into the host's queue and checks
 * the messages that come out. The fixture opens one window for the whole suite; a test pushes its
 * input, calls Drain to take out everything waiting, and compares number, order and fields. Each
 * fixture test starts from a drained queue, which the exact counts rely on. Quit requests get
 * their own fixture, because signal actions belong to the process and have to be put back. Nothing
 * is dispatched to the window procedure: the tests look at the messages themselves.
 */
#include "host/window/HostKeys.h"
#include "host/window/HostMessages.h"
#include "host/window/HostWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <vector>

namespace {

// Creating a window takes a procedure; this one does nothing, since the tests read messages
// straight from the queue.
int64_t IgnoreMessages(HostWindow*, const HostMessage&)
{
    return 0;
}

// The window is static because it is shared by the tests of the suite, so a test that changes its
// title or size leaves that behind for the next ones.
class HostMessages : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
        s_window = HostWindow_Create("messages", 0, 0, 320, 200, HostWindowStyle{}, IgnoreMessages);
        ASSERT_NE(s_window, nullptr) << HostVideo_LastError();
    }
    static void TearDownTestSuite()
    {
        HostWindow_Destroy(s_window);
        s_window = nullptr;
    }

    // Creating the window and running earlier tests can leave events waiting, and these would
    // upset the counts.
    void SetUp() override { Drain(); }

    // Peek takes a message out of the queue and returns false once nothing waits, which ends the
    // loop. The result is in the order of delivery.
    static std::vector<HostMessage> Drain()
    {
        std::vector<HostMessage> messages;
        HostMessage message;
        while (HostMessage_Peek(message))
            messages.push_back(message);
        return messages;
    }

    static Uint32 WindowId() { return SDL_GetWindowID(HostWindow_Sdl(s_window)); }

    // Builds the key event as SDL would deliver it. The modifiers travel inside the event, because
    // pushing an event does not change SDL's own keyboard state.
    static void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod, bool repeat = false)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }

    static HostWindow* s_window;
};

HostWindow* HostMessages::s_window = nullptr;

// Right Ctrl arrives as plain Control with the extended flag set, so the side of the key is
// carried by the flag and not by the key code.
TEST_F(HostMessages, KeysBecomeKeyMessagesWithTheirSideAndRepeat)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, KMOD_RCTRL);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z, KMOD_NONE, true);
    PushKey(SDL_KEYUP, SDL_SCANCODE_Z, KMOD_NONE);
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, HostMsg::KeyDown);
    EXPECT_EQ(messages[0].key, HostVk::Control);
    EXPECT_TRUE(messages[0].extended);
    EXPECT_EQ(messages[0].window, s_window);
    EXPECT_EQ(messages[1].key, 'Z');
    EXPECT_TRUE(messages[1].repeat);
    EXPECT_EQ(messages[2].type, HostMsg::KeyUp);
}

// One backspace event gives two messages, the key press first and then the character with code 8,
// its ASCII control code.
TEST_F(HostMessages, EditingKeysAlsoTypeTheirControlCharacter)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, KMOD_NONE);
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, HostMsg::KeyDown);
    EXPECT_EQ(messages[1].type, HostMsg::Char);
    EXPECT_EQ(messages[1].codeUnit, 8u);
}

// Alt+Enter gives two messages, the system key and the command, while Alt+F4 gives the system key
// alone. Two events therefore make three messages.
TEST_F(HostMessages, AltEnterIsASystemKeyAndTheMenuCommand)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT);
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, HostMsg::SysKeyDown);
    EXPECT_EQ(messages[1].type, HostMsg::SysCommand);
    EXPECT_EQ(messages[1].key, HostVk::Return);
    EXPECT_EQ(messages[2].type, HostMsg::SysKeyDown);
    EXPECT_EQ(messages[2].key, HostVk::F4);
}

TEST_F(HostMessages, TextBecomesUtf16CodeUnits)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = WindowId();
    // The bytes are "a", U+00E9 and U+1F600. The last lies above 0xFFFF and splits into a
    // surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give 0xD83D and lower
    // ten bits 0x200 give 0xDE00. Three characters thus arrive as four messages.
    std::strcpy(event.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");
    SDL_PushEvent(&event);
    std::vector<uint32_t> units;
    for (const HostMessage& message : Drain()) {
        EXPECT_EQ(message.type, HostMsg::Char);
        units.push_back(message.codeUnit);
    }
    EXPECT_EQ(units, (std::vector<uint32_t>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(HostMessages, MouseButtonsWheelAndTouch)
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = WindowId();
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 12;
    event.button.y = 34;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId();
    event.wheel.y = -2;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.windowID = WindowId();
    event.tfinger.fingerId = 5;
    event.tfinger.x = 0.5f;
    event.tfinger.y = 0.25f;
    SDL_PushEvent(&event);

    // Right is button 3 in SDL and 2 in the message. Two wheel steps down become -2 * 120 = -240.
    // Finger positions are fractions of the window, so 0.5 of 320 gives x 160 and 0.25 of 200
    // gives y 50.
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, HostMsg::ButtonDown);
    EXPECT_EQ(messages[0].button, 2);
    EXPECT_EQ(messages[0].x, 12);
    EXPECT_EQ(messages[0].y, 34);
    EXPECT_EQ(messages[1].type, HostMsg::MouseWheel);
    EXPECT_EQ(messages[1].wheelDelta, -240);
    EXPECT_EQ(messages[2].type, HostMsg::PointerDown);
    EXPECT_EQ(messages[2].pointerId, 5);
    EXPECT_EQ(messages[2].x, 160);
    EXPECT_EQ(messages[2].y, 50);
}

TEST_F(HostMessages, CloseDeviceChangeAndQuit)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    // The event for an added device names no window, yet the message must come addressed to the
    // open one, as checked below.
    event.type = SDL_JOYDEVICEADDED;
    SDL_PushEvent(&event);
    event = SDL_Event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, HostMsg::Close);
    EXPECT_EQ(messages[1].type, HostMsg::DeviceChange);
    EXPECT_EQ(messages[1].window, s_window);
    EXPECT_EQ(messages[2].type, HostMsg::Quit);
}

// Gaining the focus gives three messages and losing it gives three in mirrored order: the
// application becomes active first and inactive last. The size message follows with the new width
// and height in x and y.
TEST_F(HostMessages, FocusAndSizeChanges)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId();
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.data1 = 400;
    event.window.data2 = 300;
    SDL_PushEvent(&event);
    std::vector<HostMsg> types;
    std::vector<bool> active;
    HostMessage size;
    for (const HostMessage& message : Drain()) {
        types.push_back(message.type);
        if (message.type == HostMsg::ActivateApp)
            active.push_back(message.active);
        if (message.type == HostMsg::Size)
            size = message;
    }
    const std::vector<HostMsg> expected = {HostMsg::ActivateApp, HostMsg::Activate, HostMsg::SetFocus,
                                           HostMsg::KillFocus,   HostMsg::Activate, HostMsg::ActivateApp,
                                           HostMsg::Size};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(active, (std::vector<bool>{true, false}));
    EXPECT_EQ(size.x, 400);
    EXPECT_EQ(size.y, 300);
    EXPECT_EQ(size.sizeKind, HostSizeKind::Restored);
}

// The quit is posted before the other two and must still come last, so that nothing already
// waiting is lost when the loop ends at it. The posted message comes ahead of the key event.
TEST_F(HostMessages, PostedQuitComesAfterEverythingElse)
{
    HostMessage_PostQuit();
    HostMessage posted;
    posted.type = HostMsg::SetCursor;
    posted.window = s_window;
    ASSERT_TRUE(HostMessage_Post(posted));
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE);
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, HostMsg::SetCursor);
    EXPECT_EQ(messages[1].type, HostMsg::KeyDown);
    EXPECT_EQ(messages[2].type, HostMsg::Quit);
}

// The runner's quit-signal handlers for one test, starting from the default
// actions (a test run started in the background inherits SIGINT ignored);
// the process's own come back after it.
class QuitSignals : public HostMessages
{
protected:
    // The actions in force are saved before both signals are set to their defaults; the other way
    // round the defaults would be saved and later restored in their place.
    void SetUp() override
    {
        HostMessages::SetUp();
        sigaction(SIGINT, nullptr, &m_savedInt);
        sigaction(SIGTERM, nullptr, &m_savedTerm);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    // The old actions go back first. The drain after them removes what a test left waiting, so
    // that no quit request reaches the next test.
    void TearDown() override
    {
        sigaction(SIGINT, &m_savedInt, nullptr);
        sigaction(SIGTERM, &m_savedTerm, nullptr);
        Drain();
    }

private:
    struct sigaction m_savedInt{};
    struct sigaction m_savedTerm{};
};

TEST_F(QuitSignals, CtrlCAndTerminationArriveAsOneQuitAfterEverythingElse)
{
    HostMessage_CatchQuitSignals();
    // std::raise returns after the handler has run in this thread, so the request is already noted
    // when the key is pushed. The key still comes out first.
    std::raise(SIGINT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE);
    std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, HostMsg::KeyDown);
    EXPECT_EQ(messages[1].type, HostMsg::Quit);
    // Taken once, the request is gone; the next signal is a new one.
    std::raise(SIGTERM);
    messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, HostMsg::Quit);
}

// SIGINT is ignored before the handlers are set up, and the setup must respect that. If it
// installed its handler regardless, the raise would leave a quit message in the queue.
TEST_F(QuitSignals, ASignalTheParentIgnoresStaysIgnored)
{
    std::signal(SIGINT, SIG_IGN);
    HostMessage_CatchQuitSignals();
    std::raise(SIGINT);
    EXPECT_TRUE(Drain().empty());
}

// While SIGINT is blocked the raise only marks it pending, although its action is still the
// default one that ends the process. The setup has to install its handler before letting the
// signal through; in the other order the pending SIGINT would kill the test run.
TEST_F(QuitSignals, ASignalHandedOverBlockedArrivesOnceTheHandlerIsInPlace)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    std::raise(SIGINT);
    HostMessage_CatchQuitSignals();
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, HostMsg::Quit);
}

// The statement runs in a child process, because the second signal is meant to kill it. The exit
// with 0 is reached only if the process survives both signals, and it then fails the check for a
// death by SIGINT. The action is reset first because the child inherits that of the test run.
TEST(QuitSignalsDeathTest, ASecondCtrlCBeforeTheFirstWasTakenEndsTheProcess)
{
    EXPECT_EXIT(
        {
            std::signal(SIGINT, SIG_DFL);
            HostMessage_CatchQuitSignals();
            std::raise(SIGINT);
            std::raise(SIGINT);
            std::exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
}

// Both windows get a message of the same type, so the one that remains shows that messages are
// dropped by their window. A message kept for the destroyed window would carry a dangling pointer.
TEST_F(HostMessages, DestroyedWindowLosesItsQueuedMessages)
{
    HostWindow* other = HostWindow_Create("other", 0, 0, 64, 64, HostWindowStyle{}, IgnoreMessages);
    ASSERT_NE(other, nullptr);
    HostMessage posted;
    posted.type = HostMsg::SetCursor;
    posted.window = other;
    HostMessage_Post(posted);
    posted.window = s_window;
    HostMessage_Post(posted);
    HostWindow_Destroy(other);
    const std::vector<HostMessage> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].window, s_window);
}

TEST_F(HostMessages, WindowTitleAndSize)
{
    HostWindow_SetTitle(s_window, "Brawlmark Plus");
    EXPECT_STREQ(HostWindow_GetTitle(s_window), "Brawlmark Plus");
    int width = 0;
    int height = 0;
    HostWindow_GetClientSize(s_window, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    // Four pixels of four bytes each, for an icon of 2 x 2.
    const uint8_t pixel[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    EXPECT_TRUE(HostWindow_SetIcon(s_window, pixel, 2, 2));
    HostCursor* cursor = HostCursor_CreateSystem(HostSystemCursor::Hand);
    HostCursor_Apply(cursor);
    // Null takes the cursor's place before the cursor is destroyed, so a destroyed one is not left
    // applied.
    HostCursor_Apply(nullptr);
    HostCursor_Destroy(cursor);
}

} // namespace
