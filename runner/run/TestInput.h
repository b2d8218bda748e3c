// The input of a game under test, fed as a player's: keys through the
// window's event queue (as keyboard_key_press does), pad buttons through
// virtual standard controllers attached to the game controller service, so
// that both take the live path of the window procedure and the step's input
// update, and a playback file or input recording sees them as live input.
// Also the names tests and scripts give keys and buttons.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct HostVirtualJoystick;

// The key code of a name, any case, with or without "vk_": "left", "up",
// "right", "down", "space", "enter", "escape", "tab", "backspace", "shift",
// "control", "alt", "lshift", "rshift", "lcontrol", "rcontrol", "lalt",
// "ralt", "home", "end", "pageup", "pagedown", "insert", "delete", "pause",
// "f1"-"f24", "numpad0"-"numpad9", "multiply", "add", "subtract",
// "decimal", "divide"; a single letter or digit is its key; a number of two
// or more digits is a key code (10-255). -1 when none of these.
int32_t TestInput_KeyCode(std::string_view name);

// The standard button code (0x8001 .. 0x8010) of a name, any case: "a",
// "b", "x", "y", "lb", "rb", "lt", "rt", "back", "start", "lstick",
// "rstick", "up", "down", "left", "right", in code order; the code itself
// as a number. -1 when none of these.
int32_t TestInput_ButtonCode(std::string_view name);

constexpr int32_t kTestInputPads = 4;
// The left stick's horizontal and vertical axis codes (up is negative).
constexpr int32_t kStickHorizontal = 0x8011;
constexpr int32_t kStickVertical = 0x8012;

class TestInput
{
public:
    TestInput() = default;
    ~TestInput() { ReleaseAll(); }
    TestInput(const TestInput&) = delete;
    TestInput& operator=(const TestInput&) = delete;

    // A key (2-255) goes down or up; false when it cannot be sent.
    bool Key(int32_t key, bool down);
    // A standard button of virtual controller pad (0-3) goes down or up; the
    // controller is plugged in at its first use. False when it cannot be.
    bool Button(int32_t pad, int32_t code, bool down);
    // The left stick of virtual controller pad along one of its axes (the
    // codes above) to value (-1 .. 1), plugged in at its first use.
    bool Stick(int32_t pad, int32_t axis, double value);
    // Lets go of every key and button still held and unplugs the
    // controllers, as a player leaving the game would.
    void ReleaseAll();

private:
    // The controller of the pad, plugged in when it is not yet; null when
    // it cannot be.
    HostVirtualJoystick* Pad(int32_t pad);

    std::vector<int32_t> m_keysHeld;
    struct HeldButton
    {
        int32_t pad;
        int32_t code;
        bool operator==(const HeldButton&) const = default;
    };
    std::vector<HeldButton> m_buttonsHeld;
    HostVirtualJoystick* m_pads[kTestInputPads] = {};
};
