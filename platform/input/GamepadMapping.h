// A gamepad mapping: for one device identifier, which raw button, axis or hat
// direction plays each role of the standard pad. The text form is the public
// game-controller mapping format: "guid,name,field:value,...".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum GamepadMappingType : int32_t {
    GAMEPAD_MAPPING_UNMAPPED = 0,
    GAMEPAD_MAPPING_AXIS = 1,
    GAMEPAD_MAPPING_BUTTON = 2,
    GAMEPAD_MAPPING_HAT = 3,
};

// GamepadMappingEntry::flags.
constexpr int32_t kGamepadMappingPositiveHalf = 1; // "+": the input axis's positive half
constexpr int32_t kGamepadMappingNegativeHalf = 2; // "-": its negative half
constexpr int32_t kGamepadMappingInverted = 4;     // "~": kept, changes no value

struct GamepadMappingEntry
{
    int32_t type = GAMEPAD_MAPPING_UNMAPPED;
    int32_t index = -1;   // raw axis, button or hat number
    int32_t hatMask = -1; // hat direction bits
    int32_t flags = 0;
};

// Entry numbers: the standard pad's roles in table order.
enum GamepadMappingField : int32_t {
    GAMEPAD_FIELD_A,
    GAMEPAD_FIELD_B,
    GAMEPAD_FIELD_X,
    GAMEPAD_FIELD_Y,
    GAMEPAD_FIELD_LEFTSHOULDER,
    GAMEPAD_FIELD_RIGHTSHOULDER,
    GAMEPAD_FIELD_LEFTTRIGGER,
    GAMEPAD_FIELD_RIGHTTRIGGER,
    GAMEPAD_FIELD_GUIDE,
    GAMEPAD_FIELD_START,
    GAMEPAD_FIELD_LEFTSTICK,
    GAMEPAD_FIELD_RIGHTSTICK,
    GAMEPAD_FIELD_DPUP,
    GAMEPAD_FIELD_DPDOWN,
    GAMEPAD_FIELD_DPLEFT,
    GAMEPAD_FIELD_DPRIGHT,
    GAMEPAD_FIELD_LEFTX,
    GAMEPAD_FIELD_LEFTX_POSITIVE,
    GAMEPAD_FIELD_LEFTX_NEGATIVE,
    GAMEPAD_FIELD_LEFTY,
    GAMEPAD_FIELD_LEFTY_POSITIVE,
    GAMEPAD_FIELD_LEFTY_NEGATIVE,
    GAMEPAD_FIELD_RIGHTX,
    GAMEPAD_FIELD_RIGHTX_POSITIVE,
    GAMEPAD_FIELD_RIGHTX_NEGATIVE,
    GAMEPAD_FIELD_RIGHTY,
    GAMEPAD_FIELD_RIGHTY_POSITIVE,
    GAMEPAD_FIELD_RIGHTY_NEGATIVE,
    GAMEPAD_FIELD_BACK,
    GAMEPAD_FIELD_COUNT,
};

enum GamepadPlatform : int32_t {
    GAMEPAD_PLATFORM_WINDOWS = 0,
    GAMEPAD_PLATFORM_MACOSX = 1,
    GAMEPAD_PLATFORM_ANDROID = 4,
    GAMEPAD_PLATFORM_LINUX = 6,
};

// The platform this program runs on: records of other platforms are kept but
// never found for a device.
constexpr int32_t kGamepadThisPlatform = GAMEPAD_PLATFORM_LINUX;

struct GamepadMapping
{
    GamepadMapping* next = nullptr; // database list link
    std::string guid;               // as written in the text
    std::string name;
    int32_t platform = kGamepadThisPlatform;
    bool inDatabase = false; // owned by the database, only referenced by pads
    GamepadMappingEntry entries[GAMEPAD_FIELD_COUNT];

    // The text form: identifier, name, platform, then each mapped entry in
    // table order, every field followed by a comma. Half and inverted marks of
    // the values are not written.
    std::string ToString() const;
};

// Parses one mapping text into a new record (not in the database); null when
// the text lacks its first two commas. Values that cannot be read are
// reported to the debug console and leave their entry unmapped.
GamepadMapping* GamepadMapping_Parse(std::string_view text);
