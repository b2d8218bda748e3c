// Standard controllers (the service recognises their layout) at four fixed
// user indices: a controller keeps its index while attached, and a new one
// takes the lowest free index. State comes in one fixed record: a button word,
// trigger bytes and stick values with y pointing up.
#pragma once

#include <cstdint>

constexpr int32_t kHostControllerCount = 4;

// Bits of HostControllerState::buttons.
constexpr uint16_t kHostPadUp = 0x0001;
constexpr uint16_t kHostPadDown = 0x0002;
constexpr uint16_t kHostPadLeft = 0x0004;
constexpr uint16_t kHostPadRight = 0x0008;
constexpr uint16_t kHostPadStart = 0x0010;
constexpr uint16_t kHostPadBack = 0x0020;
constexpr uint16_t kHostPadLeftThumb = 0x0040;
constexpr uint16_t kHostPadRightThumb = 0x0080;
constexpr uint16_t kHostPadLeftShoulder = 0x0100;
constexpr uint16_t kHostPadRightShoulder = 0x0200;
constexpr uint16_t kHostPadA = 0x1000;
constexpr uint16_t kHostPadB = 0x2000;
constexpr uint16_t kHostPadX = 0x4000;
constexpr uint16_t kHostPadY = 0x8000;

struct HostControllerState
{
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0; // 0 .. 255
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0; // right positive
    int16_t thumbLY = 0; // up positive
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

// Device kinds of HostController_GetSubtype.
enum class HostControllerSubtype : int32_t {
    Unknown = 0,
    Gamepad = 1,
    Wheel = 2,
    ArcadeStick = 3,
    FlightStick = 4,
    DancePad = 5,
    Guitar = 6,
    DrumKit = 8,
    ArcadePad = 19,
};

// Gives newly attached controllers the free indices and frees the indices of
// controllers that went away.
void HostControllers_Refresh();
// False when no controller is attached at the index (the index is then free).
bool HostController_GetState(int32_t index, HostControllerState& state);
// False when no controller is attached at the index.
bool HostController_GetSubtype(int32_t index, HostControllerSubtype& subtype);
// Motor speeds 0 .. 65535 (low-frequency left, high-frequency right), held
// for about a second unless sent again.
void HostController_SetVibration(int32_t index, uint16_t left, uint16_t right);
void HostControllers_CloseAll();
