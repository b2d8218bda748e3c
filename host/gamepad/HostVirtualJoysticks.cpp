/*
 * Creates joysticks that exist only in software and feeds them input, so they appear among SDL's
 * devices like attached hardware. Attaching registers the device and opens it, since the setters
 * need an open handle; detaching undoes both and frees the object. HostVirtualController_Press
 * sits on top and translates the button bits of HostControllers into SDL's buttons or trigger
 * axes. Values set here show up with the next joystick update.
 */
#include "host/gamepad/HostVirtualJoysticks.h"

#include "host/gamepad/HostControllers.h"
#include "host/gamepad/HostGamepads.h"

#include <SDL.h>

struct HostVirtualJoystick
{
    SDL_Joystick* joystick = nullptr;
};

namespace {

struct ButtonOf
{
    uint32_t bit;
    SDL_GameControllerButton button;
};

// The service gives a virtual standard controller its buttons in its own
// button order and its triggers as axes 4 and 5.
constexpr ButtonOf kButtons[] = {
    {kHostPadA, SDL_CONTROLLER_BUTTON_A},
    {kHostPadB, SDL_CONTROLLER_BUTTON_B},
    {kHostPadX, SDL_CONTROLLER_BUTTON_X},
    {kHostPadY, SDL_CONTROLLER_BUTTON_Y},
    {kHostPadBack, SDL_CONTROLLER_BUTTON_BACK},
    {kHostPadStart, SDL_CONTROLLER_BUTTON_START},
    {kHostPadLeftThumb, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {kHostPadRightThumb, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {kHostPadLeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {kHostPadRightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {kHostPadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {kHostPadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {kHostPadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {kHostPadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

} // namespace

HostVirtualJoystick* HostVirtualJoystick_Attach(const HostVirtualJoystickDesc& desc)
{
    if (!HostGamepads_Load())
        return nullptr;
    SDL_VirtualJoystickDesc sdl{};
    sdl.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // The type makes SDL treat the device as a game controller, so it can be picked up by
    // HostControllers instead of being listed as a plain joystick.
    sdl.type = static_cast<Uint16>(desc.standardController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                                           : SDL_JOYSTICK_TYPE_UNKNOWN);
    sdl.naxes = static_cast<Uint16>(desc.axes);
    sdl.nbuttons = static_cast<Uint16>(desc.buttons);
    sdl.nhats = static_cast<Uint16>(desc.hats);
    // SDL hands this pointer to the rumble callback, so what it points to must live until the
    // joystick is detached.
    sdl.userdata = desc.user;
    sdl.Rumble = desc.rumble;
    const int device = SDL_JoystickAttachVirtualEx(&sdl);
    if (device < 0)
        return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (joystick == nullptr) {
        // Without a handle nobody could detach the device later, so it is removed again at once.
        SDL_JoystickDetachVirtual(device);
        return nullptr;
    }
    return new HostVirtualJoystick{joystick};
}

void HostVirtualJoystick_Detach(HostVirtualJoystick* joystick)
{
    if (joystick == nullptr)
        return;
    // Read before closing, because the handle is not usable afterwards and the id is the way to
    // find the device again.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick->joystick);
    SDL_JoystickClose(joystick->joystick);
    // The device number from attaching may have shifted since, hence the search. The count is
    // asked again on each round because detaching shortens the list.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == id)
            SDL_JoystickDetachVirtual(device);
    }
    delete joystick;
}

void HostVirtualJoystick_SetButton(HostVirtualJoystick* joystick, int32_t button, bool down)
{
    SDL_JoystickSetVirtualButton(joystick->joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void HostVirtualJoystick_SetAxis(HostVirtualJoystick* joystick, int32_t axis, int16_t value)
{
    SDL_JoystickSetVirtualAxis(joystick->joystick, axis, value);
}

void HostVirtualJoystick_SetHat(HostVirtualJoystick* joystick, int32_t hat, uint8_t bits)
{
    SDL_JoystickSetVirtualHat(joystick->joystick, hat, bits);
}

// Takes one button per call. The bit must equal a table entry exactly, so a combination such as
// 0x3000 (A and B together) matches nothing and is ignored.
void HostVirtualController_Press(HostVirtualJoystick* joystick, uint32_t button, bool down)
{
    // The triggers are axes in SDL and have no entry in the button table, so they are handled
    // before the search.
    if (button == kHostVirtualLeftTrigger || button == kHostVirtualRightTrigger) {
        const SDL_GameControllerAxis axis =
            button == kHostVirtualLeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        HostVirtualJoystick_SetAxis(joystick, axis, down ? SDL_JOYSTICK_AXIS_MAX : 0);
        return;
    }
    for (const ButtonOf& b : kButtons) {
        if (b.bit == button)
            HostVirtualJoystick_SetButton(joystick, b.button, down);
    }
}
