// A virtual joystick attached through the host layer for a test, with its
// axes, buttons and hats set by hand and its rumble requests recorded.
#pragma once

#include "host/gamepad/HostVirtualJoysticks.h"
#include "host/window/HostWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

struct Rumble
{
    Uint16 low = 0;
    Uint16 high = 0;
};

inline int RecordRumble(void* userdata, uint16_t low, uint16_t high)
{
    *static_cast<Rumble*>(userdata) = Rumble{low, high};
    return 0;
}

// A virtual device attached for the test's lifetime (or until Detach).
class VirtualPad
{
public:
    VirtualPad(SDL_JoystickType type, int axes, int buttons, int hats, Rumble* rumble = nullptr)
    {
        HostVirtualJoystickDesc desc;
        desc.standardController = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.axes = axes;
        desc.buttons = buttons;
        desc.hats = hats;
        if (rumble != nullptr) {
            desc.user = rumble;
            desc.rumble = RecordRumble;
        }
        m_joystick = HostVirtualJoystick_Attach(desc);
        EXPECT_NE(m_joystick, nullptr) << HostVideo_LastError();
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Button(int button, bool down) { HostVirtualJoystick_SetButton(m_joystick, button, down); }
    void Axis(int axis, Sint16 value) { HostVirtualJoystick_SetAxis(m_joystick, axis, value); }
    void Hat(int hat, Uint8 bits) { HostVirtualJoystick_SetHat(m_joystick, hat, bits); }

    void Detach()
    {
        HostVirtualJoystick_Detach(m_joystick);
        m_joystick = nullptr;
    }

private:
    HostVirtualJoystick* m_joystick = nullptr;
};
