// A virtual joystick attached through SDL for a test, with its axes,
// buttons and hats set by hand and its rumble requests recorded.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

struct Rumble
{
    Uint16 low = 0;
    Uint16 high = 0;
};

inline int RecordRumble(void* userdata, Uint16 low, Uint16 high)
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
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        if (rumble != nullptr) {
            desc.userdata = rumble;
            desc.Rumble = RecordRumble;
        }
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(device);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0); }
    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    void Hat(int hat, Uint8 bits) { SDL_JoystickSetVirtualHat(m_joystick, hat, bits); }

    void Detach()
    {
        if (m_joystick == nullptr)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id)
                SDL_JoystickDetachVirtual(device);
        }
    }

private:
    SDL_Joystick* m_joystick = nullptr;
};
