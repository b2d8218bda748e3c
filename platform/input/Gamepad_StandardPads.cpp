/*
 * Connects the first four slots to the host's standard controllers. XInput_Rescan is where a pad
 * becomes connected; StandardPads_Poll reads only connected pads, sends their motor levels back,
 * and marks a pad lost when its state cannot be read. Both need XInput_Load to have succeeded and
 * the game's option flag to be set, and both find their pads through the slot table, so it must be
 * filled first.
 */
#include "platform/input/Gamepad_StandardPads.h"

#include "base/gamedata/GameData_Header.h"
#include "host/gamepad/HostControllers.h"
#include "host/gamepad/HostGamepads.h"
#include "platform/input/CGamepad.h"
#include "platform/input/Gamepad_Slots.h"

namespace {

constexpr uint64_t kFeatureStandardControllers = 4;
constexpr int32_t kControllerButtons = 16;
constexpr int32_t kLeftTriggerButton = 10;
constexpr int32_t kRightTriggerButton = 11;
// A trigger of 128 reads as 0.5 and one of 255 as about 0.996.
constexpr float kTriggerScale = 256.0f;
constexpr float kThumbScale = 32768.0f;
constexpr float kMotorScale = 65535.0f;

bool s_loaded = false;

const char* DescriptionOf(HostControllerSubtype subtype)
{
    switch (subtype) {
    case HostControllerSubtype::Gamepad:
        return "XInput STANDARD GAMEPAD";
    case HostControllerSubtype::Wheel:
        return "XInput WHEEL";
    case HostControllerSubtype::ArcadeStick:
        return "XInput ARCADE STICK";
    case HostControllerSubtype::FlightStick:
        return "XInput FLIGHT STICK";
    case HostControllerSubtype::DancePad:
        return "XInput DANCE PAD";
    case HostControllerSubtype::Guitar:
        return "XInput GUITAR";
    case HostControllerSubtype::DrumKit:
        return "XInput DRUM KIT";
    case HostControllerSubtype::ArcadePad:
        return "XInput ARCADE PAD";
    case HostControllerSubtype::Unknown:
        break;
    }
    return "XInput device";
}

void Lose(CGamepad& pad)
{
    pad.SetDescription("");
    pad.SetConnected(false);
}

void Read(CGamepad& pad, const HostControllerState& state)
{
    float buttons[kControllerButtons];
    // Button numbers are bit numbers: a word of 0x1001 presses buttons 0 and 12.
    for (int32_t j = 0; j < kControllerButtons; ++j)
        buttons[j] = (state.buttons & (1u << j)) != 0 ? 1.0f : 0.0f;
    // Bits 10 and 11 of the word carry no button.
    buttons[kLeftTriggerButton] = static_cast<float>(state.leftTrigger) / kTriggerScale;
    buttons[kRightTriggerButton] = static_cast<float>(state.rightTrigger) / kTriggerScale;
    const float axes[] = {
        static_cast<float>(state.thumbLX) / kThumbScale,
        static_cast<float>(state.thumbLY) / kThumbScale,
        static_cast<float>(state.thumbRX) / kThumbScale,
        static_cast<float>(state.thumbRY) / kThumbScale,
    };
    pad.Update(buttons, axes);
}

} // namespace

void XInput_Load()
{
    s_loaded = HostGamepads_Load();
}

bool StandardPads_IsLoaded()
{
    return s_loaded;
}

bool StandardPads_IsUsable()
{
    return s_loaded && (g_GameHeader.optionFlags & kFeatureStandardControllers) != 0;
}

void XInput_Rescan()
{
    if (!StandardPads_IsUsable())
        return;
    HostControllers_Refresh();
    for (int32_t slot = 0; slot < kGamepadControllerSlots; ++slot) {
        CGamepad* pad = Gamepad_Get(slot);
        if (pad == nullptr)
            continue;
        HostControllerState state;
        if (!HostController_GetState(slot, state)) {
            // Only a pad marked connected is treated as lost; a slot that was already without a
            // controller stays as it is.
            if (pad->m_connected)
                Lose(*pad);
            continue;
        }
        // A pad already connected keeps its description; only a new arrival is asked for its
        // subtype.
        if (pad->m_connected)
            continue;
        pad->SetConnected(true);
        HostControllerSubtype subtype = HostControllerSubtype::Unknown;
        if (HostController_GetSubtype(slot, subtype))
            pad->SetDescription(DescriptionOf(subtype));
    }
}

void StandardPads_Poll()
{
    if (!StandardPads_IsUsable())
        return;
    for (int32_t slot = 0; slot < kGamepadControllerSlots; ++slot) {
        CGamepad* pad = Gamepad_Get(slot);
        if (pad == nullptr || !pad->m_connected)
            continue;
        HostControllerState state;
        // Catches a controller that goes away between rescans; it takes XInput_Rescan to bring the
        // slot back.
        if (!HostController_GetState(slot, state)) {
            Lose(*pad);
            continue;
        }
        Read(*pad, state);
        // The levels must lie in 0 .. 1 to fit 16 bits: 1.0 gives 65535, and 0.5 gives 32767
        // because the fraction is cut off. They are sent again on each poll.
        HostController_SetVibration(slot, static_cast<uint16_t>(pad->m_vibrationLeft * kMotorScale),
                                    static_cast<uint16_t>(pad->m_vibrationRight * kMotorScale));
    }
}
