// A main window on the offscreen video driver whose messages go through the
// runner's window procedure into the input state, with helpers that push
// SDL events and run the part of a main-loop turn that input sees: drain
// the messages, then the step's input update.
#pragma once

#include "base/support/ProcessState.h"
#include "base/window/MainWindowState.h"
#include "base/window/ProcessMessages.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/input/IO_FrameState.h"
#include "platform/input/IO_Main.h"
#include "platform/input/IO_Update.h"
#include "platform/input/IO_WindowState.h"
#include "platform/window/MainWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

// A key's three states in the step's frame record.
struct KeyState
{
    // The members are filled by position in StateOf and in the tests' brace lists: {true, true,
    // false} is a key that went down in this step and is held. The comparison covers all three.
    bool down;
    bool pressed;
    bool released;
    bool operator==(const KeyState&) const = default;
};

inline KeyState StateOf(int key)
{
    return {IO_Key_Down(key), IO_Key_Pressed(key), IO_Key_Released(key)};
}

// The helpers only queue events; nothing reaches the input state until Turn runs. They take the
// window from g_MainWindow, so a derived SetUp must run this one first.
class InputWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
        // The test's thread takes the place of the runner's main thread.
        g_RunnerProcess.mainThreadId = static_cast<int32_t>(gettid());
        g_MainWindow.handle = HostWindow_Create("input", 0, 0, 320, 240, HostWindowStyle{true, false}, WindowProc);
        ASSERT_NE(g_MainWindow.handle, nullptr) << HostVideo_LastError();
        WindowState_Reset();
        g_InputSyncPending = true;
        IO_Init();
        // Drains what creating the window put in the queue, so that a test's first Turn sees its
        // own events.
        Turn();
    }

    void TearDown() override
    {
        // Events a test left queued are drained while their window still exists; IO_Init then
        // clears what they changed.
        ProcessMessages();
        IO_Init();
        Window_Destroy(g_MainWindow.handle);
        g_MainWindow = MainWindowState{};
        WindowState_Reset();
    }

    static Uint32 WindowId() { return SDL_GetWindowID(HostWindow_Sdl(g_MainWindow.handle)); }

    static void Key(bool down, SDL_Scancode scancode, bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = WindowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        // The scancode alone identifies the key; the key symbol and the modifiers stay zero.
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    static void Text(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        // Cuts a text that does not fit SDL's fixed buffer, so long texts need several calls.
        SDL_strlcpy(event.text.text, text, sizeof event.text.text);
        SDL_PushEvent(&event);
    }

    static void Button(bool down, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    static void Motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }

    static void Wheel(int notches)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = WindowId();
        // A positive number is a turn upwards, away from the user.
        event.wheel.y = notches;
        SDL_PushEvent(&event);
    }

    // Goes through the host window instead of the SDL queue used by the other helpers.
    static void Focus(bool gained) { HostWindow_InjectFocus(g_MainWindow.handle, gained); }

    // The messages waiting, then the next step's input update.
    static void Turn()
    {
        // Messages come first; the other way round, an event would show up one step late.
        ProcessMessages();
        IO_Update();
    }
};
