/*
 * Lists, opens and reads the joysticks that SDL does not treat as game controllers. Callers name a
 * device by its instance id, which is translated to SDL's current device number only at the moment
 * of opening. An opened joystick is a small heap object that owns the SDL handle until
 * HostJoystick_Close releases both; the reading calls use it without a null check.
 */
#include "host/gamepad/HostJoysticks.h"

#include "host/gamepad/HostGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

static_assert(sizeof(SDL_JoystickGUID::data) == sizeof(HostJoystickInfo::guid));
// HostJoystick_GetHat returns SDL's bits unchanged, so they must equal the values promised to
// callers.
static_assert(SDL_HAT_UP == 1 && SDL_HAT_RIGHT == 2 && SDL_HAT_DOWN == 4 && SDL_HAT_LEFT == 8);

struct HostJoystick
{
    SDL_Joystick* sdl;
};

namespace {

// Bytes 2 and 3 of the service's identifier hold a checksum of the device
// name, which mapping lists leave at zero.
constexpr int kNameChecksumOffset = 2;
constexpr int kNameChecksumSize = 2;

// Searched afresh on each call, because device numbers change whenever a device comes or goes.
int DeviceIndexOf(int32_t instanceId)
{
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == instanceId)
            return device;
    }
    return -1;
}

} // namespace

void HostJoysticks_Enumerate(std::vector<HostJoystickInfo>& out)
{
    out.clear();
    if (!HostGamepads_IsLoaded())
        return;
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (SDL_IsGameController(device) == SDL_TRUE)
            continue;
        HostJoystickInfo info;
        info.instanceId = SDL_JoystickGetDeviceInstanceID(device);
        const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(device);
        std::memcpy(info.guid, guid.data, sizeof info.guid);
        // With the checksum left in, an identifier would not equal its entry in a mapping list.
        std::memset(info.guid + kNameChecksumOffset, 0, kNameChecksumSize);
        const char* name = SDL_JoystickNameForIndex(device);
        info.name = name != nullptr ? name : "";
        out.push_back(std::move(info));
    }
}

// Places here count standard controllers too, so they can differ from positions in the enumerated
// list: with a controller first and a joystick second, the joystick is out[0] there but index 1
// here.
int32_t HostJoysticks_InstanceIdAt(int32_t index)
{
    if (!HostGamepads_IsLoaded() || index < 0 || index >= SDL_NumJoysticks())
        return -1;
    return SDL_JoystickGetDeviceInstanceID(index);
}

HostJoystick* HostJoystick_Open(int32_t instanceId)
{
    const int device = DeviceIndexOf(instanceId);
    SDL_Joystick* sdl = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    return sdl != nullptr ? new HostJoystick{sdl} : nullptr;
}

void HostJoystick_Close(HostJoystick* joystick)
{
    if (joystick == nullptr)
        return;
    SDL_JoystickClose(joystick->sdl);
    delete joystick;
}

bool HostJoystick_IsAttached(HostJoystick* joystick)
{
    return SDL_JoystickGetAttached(joystick->sdl) == SDL_TRUE;
}

HostJoystickCounts HostJoystick_GetCounts(HostJoystick* joystick)
{
    HostJoystickCounts counts;
    // SDL answers a negative number on failure, which becomes 0 so that loops over the counts
    // simply do not run.
    counts.axes = std::max(0, SDL_JoystickNumAxes(joystick->sdl));
    counts.buttons = std::max(0, SDL_JoystickNumButtons(joystick->sdl));
    counts.hats = std::max(0, SDL_JoystickNumHats(joystick->sdl));
    return counts;
}

int16_t HostJoystick_GetAxis(HostJoystick* joystick, int32_t axis)
{
    return SDL_JoystickGetAxis(joystick->sdl, axis);
}

bool HostJoystick_GetButton(HostJoystick* joystick, int32_t button)
{
    return SDL_JoystickGetButton(joystick->sdl, button) != 0;
}

uint8_t HostJoystick_GetHat(HostJoystick* joystick, int32_t hat)
{
    return SDL_JoystickGetHat(joystick->sdl, hat);
}
