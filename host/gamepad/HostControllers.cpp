/*
 * Keeps up to four open SDL controllers in an array whose position is the user index.
 * HostControllers_Refresh first drops the detached ones and then opens new devices into the free
 * places. The per-index calls go through Attached, which checks the range and the connection and
 * frees the place of a controller that is gone, so even a state read can change the array. Nothing
 * is opened outside Refresh, so a new controller stays unseen until it runs.
 */
#include "host/gamepad/HostControllers.h"

#include "host/gamepad/HostGamepads.h"

#include <SDL.h>

namespace {

// Motors stop by themselves when the game stops sending (its window went to
// the background, or it hung).
constexpr Uint32 kRumbleHoldMs = 1000;

// Owns the open handles; null marks a free index. Entries never move, which keeps a controller's
// index stable when another one leaves.
SDL_GameController* s_controllers[kHostControllerCount] = {};

struct ButtonBit
{
    SDL_GameControllerButton button;
    uint16_t bit;
};

constexpr ButtonBit kButtonBits[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kHostPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kHostPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kHostPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kHostPadRight},
    {SDL_CONTROLLER_BUTTON_START, kHostPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kHostPadBack},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kHostPadLeftThumb},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kHostPadRightThumb},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kHostPadLeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kHostPadRightShoulder},
    {SDL_CONTROLLER_BUTTON_A, kHostPadA},
    {SDL_CONTROLLER_BUTTON_B, kHostPadB},
    {SDL_CONTROLLER_BUTTON_X, kHostPadX},
    {SDL_CONTROLLER_BUTTON_Y, kHostPadY},
};

void Release(int32_t index)
{
    SDL_GameControllerClose(s_controllers[index]);
    s_controllers[index] = nullptr;
}

// The controller at the index while it is attached.
SDL_GameController* Attached(int32_t index)
{
    if (index < 0 || index >= kHostControllerCount || s_controllers[index] == nullptr)
        return nullptr;
    if (SDL_GameControllerGetAttached(s_controllers[index]) != SDL_TRUE) {
        Release(index);
        return nullptr;
    }
    return s_controllers[index];
}

// Compares instance ids, because device numbers shift as devices come and go. Without this check,
// each refresh would open the same controller again at another index.
bool Held(SDL_JoystickID id)
{
    for (SDL_GameController* controller : s_controllers) {
        if (controller != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == id)
            return true;
    }
    return false;
}

int32_t FirstFree()
{
    for (int32_t i = 0; i < kHostControllerCount; ++i) {
        if (s_controllers[i] == nullptr)
            return i;
    }
    return -1;
}

// SDL reports triggers as 0 to 32767, and dropping seven bits gives 0 to 255: 16384 becomes 128
// and 32767 becomes 255.
uint8_t TriggerByte(Sint16 value)
{
    return static_cast<uint8_t>(value <= 0 ? 0 : value >> 7);
}

// The service reports y pointing down.
int16_t Upward(Sint16 value)
{
    // Negating -32768 gives 32768, which does not fit 16 bits and would turn full up into full
    // down, so that one value becomes 32767.
    return static_cast<int16_t>(value == SDL_JOYSTICK_AXIS_MIN ? SDL_JOYSTICK_AXIS_MAX : -value);
}

} // namespace

void HostControllers_Refresh()
{
    if (!HostGamepads_IsLoaded())
        return;
    // Called for its side effect: places of detached controllers are freed before new devices look
    // for one.
    for (int32_t i = 0; i < kHostControllerCount; ++i)
        Attached(i);
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (SDL_IsGameController(device) != SDL_TRUE || Held(SDL_JoystickGetDeviceInstanceID(device)))
            continue;
        const int32_t index = FirstFree();
        if (index < 0)
            return;
        // A failed open stores null, so the index stays free and the next device in this loop can
        // take it.
        s_controllers[index] = SDL_GameControllerOpen(device);
    }
}

bool HostController_GetState(int32_t index, HostControllerState& state)
{
    SDL_GameController* controller = Attached(index);
    if (controller == nullptr)
        return false;
    // Clears the caller's old record first, since the loop below only sets bits. When no
    // controller is attached, the record is left as it was.
    state = HostControllerState{};
    for (const ButtonBit& b : kButtonBits) {
        if (SDL_GameControllerGetButton(controller, b.button) != 0)
            state.buttons |= b.bit;
    }
    state.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    state.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.thumbLY = Upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    state.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state.thumbRY = Upward(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    return true;
}

bool HostController_GetSubtype(int32_t index, HostControllerSubtype& subtype)
{
    SDL_GameController* controller = Attached(index);
    if (controller == nullptr)
        return false;
    switch (SDL_JoystickGetType(SDL_GameControllerGetJoystick(controller))) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
        subtype = HostControllerSubtype::Gamepad;
        break;
    case SDL_JOYSTICK_TYPE_WHEEL:
        subtype = HostControllerSubtype::Wheel;
        break;
    case SDL_JOYSTICK_TYPE_ARCADE_STICK:
        subtype = HostControllerSubtype::ArcadeStick;
        break;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
        subtype = HostControllerSubtype::FlightStick;
        break;
    case SDL_JOYSTICK_TYPE_DANCE_PAD:
        subtype = HostControllerSubtype::DancePad;
        break;
    case SDL_JOYSTICK_TYPE_GUITAR:
        subtype = HostControllerSubtype::Guitar;
        break;
    case SDL_JOYSTICK_TYPE_DRUM_KIT:
        subtype = HostControllerSubtype::DrumKit;
        break;
    case SDL_JOYSTICK_TYPE_ARCADE_PAD:
        subtype = HostControllerSubtype::ArcadePad;
        break;
    default:
        // Kinds without a case of their own still count as success; only a missing controller
        // makes the call return false.
        subtype = HostControllerSubtype::Unknown;
        break;
    }
    return true;
}

void HostController_SetVibration(int32_t index, uint16_t left, uint16_t right)
{
    // Each call replaces the running effect and restarts its time, so steady vibration needs
    // repeated calls, and two zeros stop it at once.
    if (SDL_GameController* controller = Attached(index))
        SDL_GameControllerRumble(controller, left, right, kRumbleHoldMs);
}

void HostControllers_CloseAll()
{
    for (int32_t i = 0; i < kHostControllerCount; ++i) {
        if (s_controllers[i] != nullptr)
            Release(i);
    }
}
