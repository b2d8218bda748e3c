/*
 * Turns key and button names into codes and feeds presses, releases and stick positions to the
 * host's keyboard and virtual joysticks. The name lookups give -1 for what they don't know, and
 * the input methods give false for a code out of range or a device that refuses. A pad is plugged
 * in on its first use and stays in its slot, while two lists remember which keys and buttons are
 * down. ReleaseAll works from those lists and then unplugs the pads.
 */
#include "runner/run/TestInput.h"

#include "base/window/ProcessMessages.h"
#include "host/gamepad/HostControllers.h"
#include "host/gamepad/HostVirtualJoysticks.h"
#include "host/window/HostKeyboard.h"
#include "host/window/HostKeys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

struct NamedKey
{
    std::string_view name;
    int32_t code;
};

// Names here must be lower case, because TestInput_KeyCode lowers its input before comparing.
constexpr NamedKey kKeys[] = {
    {"left", HostVk::Left},
    {"up", HostVk::Up},
    {"right", HostVk::Right},
    {"down", HostVk::Down},
    {"space", HostVk::Space},
    {"enter", HostVk::Return},
    {"escape", HostVk::Escape},
    {"tab", HostVk::Tab},
    {"backspace", HostVk::Back},
    {"shift", HostVk::Shift},
    {"control", HostVk::Control},
    {"alt", HostVk::Alt},
    {"lshift", HostVk::LeftShift},
    {"rshift", HostVk::RightShift},
    {"lcontrol", HostVk::LeftControl},
    {"rcontrol", HostVk::RightControl},
    {"lalt", HostVk::LeftAlt},
    {"ralt", HostVk::RightAlt},
    {"home", HostVk::Home},
    {"end", HostVk::End},
    {"pageup", HostVk::PageUp},
    {"pagedown", HostVk::PageDown},
    {"insert", HostVk::Insert},
    {"delete", HostVk::Delete},
    {"pause", HostVk::Pause},
    {"multiply", HostVk::Multiply},
    {"add", HostVk::Add},
    {"subtract", HostVk::Subtract},
    {"decimal", HostVk::Decimal},
    {"divide", HostVk::Divide},
};

// With the sixteen buttons below, the codes run from 0x8001 ("a") to 0x8010 ("right").
constexpr int32_t kFirstButtonCode = 0x8001;

// The names and the controller's buttons in the order of the standard
// codes.
constexpr std::string_view kButtonNames[] = {"a",    "b",     "x",      "y",      "lb", "rb",   "lt",   "rt",
                                             "back", "start", "lstick", "rstick", "up", "down", "left", "right"};
// Entry i belongs to kButtonNames[i] and to code kFirstButtonCode + i, so both tables must change
// together; the assertion below checks their lengths, not their order.
constexpr uint32_t kButtonBits[] = {
    kHostPadA,       kHostPadB,     kHostPadX,         kHostPadY,          kHostPadLeftShoulder,
    kHostPadRightShoulder, kHostVirtualLeftTrigger, kHostVirtualRightTrigger, kHostPadBack, kHostPadStart,
    kHostPadLeftThumb, kHostPadRightThumb, kHostPadUp, kHostPadDown,       kHostPadLeft,
    kHostPadRight,
};
constexpr int32_t kButtonCount = static_cast<int32_t>(std::size(kButtonNames));
static_assert(std::size(kButtonBits) == std::size(kButtonNames));

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The whole text as a number, or -1.
int32_t Number(std::string_view text)
{
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the digits fails the whole, so "12a" and "0x10" give -1. A negative
    // number such as "-5" comes back as it is, and the callers' range checks turn it away.
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

// "f1" .. "f24" and "numpad0" .. "numpad9".
int32_t NumberedKey(std::string_view name)
{
    if (name.size() >= 2 && name[0] == 'f') {
        // "f5" gives F1 + 4; "f0", "f25" and words such as "foo" fall through to -1.
        const int32_t n = Number(name.substr(1));
        if (n >= 1 && n <= 24)
            return HostVk::F1 + n - 1;
    }
    constexpr std::string_view kNumpad = "numpad";
    // Exactly one character may follow the prefix, so "numpad10" is no key.
    if (name.size() == kNumpad.size() + 1 && name.substr(0, kNumpad.size()) == kNumpad) {
        const char digit = name.back();
        if (digit >= '0' && digit <= '9')
            return HostVk::Numpad0 + (digit - '0');
    }
    return -1;
}

// Adds to or takes from the list of what is held.
template <typename T>
void Hold(std::vector<T>& held, const T& item, bool down)
{
    // An item is held at most once: a repeated press adds nothing, and releasing what isn't held
    // changes nothing.
    const auto found = std::find(held.begin(), held.end(), item);
    if (down && found == held.end())
        held.push_back(item);
    else if (!down && found != held.end())
        held.erase(found);
}

} // namespace

int32_t TestInput_KeyCode(std::string_view name)
{
    std::string lower = Lower(name);
    if (lower.rfind("vk_", 0) == 0)
        lower.erase(0, 3);
    // Letters and digits have their upper-case character as key code: "vk_a" and "A" both give 65.
    // A lone digit is therefore the digit key, "5" giving 53 and not code 5.
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0])))
        return std::toupper(static_cast<unsigned char>(lower[0]));
    for (const NamedKey& key : kKeys) {
        if (key.name == lower)
            return key.code;
    }
    if (const int32_t numbered = NumberedKey(lower); numbered >= 0)
        return numbered;
    // Last resort, a decimal code: "13" gives 13, while "05" is below the range and gives -1.
    const int32_t code = Number(lower);
    return code >= 10 && code <= 255 ? code : -1;
}

int32_t TestInput_ButtonCode(std::string_view name)
{
    const std::string lower = Lower(name);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        if (kButtonNames[i] == lower)
            return kFirstButtonCode + i;
    }
    // Number reads decimal only, so the first button's code is written "32769", not "0x8001".
    const int32_t code = Number(lower);
    return code >= kFirstButtonCode && code < kFirstButtonCode + kButtonCount ? code : -1;
}

bool TestInput::Key(int32_t key, bool down)
{
    if (key < 2 || key > 255 || !HostKeyboard_Inject(key, down))
        return false;
    // The main loop drains the window's messages between frames: the key
    // reaches the window procedure before the next frame's input update.
    ProcessMessages();
    // Recorded only once the host took the key, so that ReleaseAll lets go of nothing that was
    // refused.
    Hold(m_keysHeld, key, down);
    return true;
}

HostVirtualJoystick* TestInput::Pad(int32_t pad)
{
    if (pad < 0 || pad >= kTestInputPads)
        return nullptr;
    // A reference to the slot, so that the attached device is stored for later calls. If attaching
    // fails the slot stays null and the next call tries again.
    HostVirtualJoystick*& joystick = m_pads[pad];
    if (joystick == nullptr) {
        joystick = HostVirtualJoystick_Attach(HostVirtualJoystickDesc{});
        if (joystick == nullptr)
            return nullptr;
        // The window hears of the new device and the runner gives it a slot.
        ProcessMessages();
    }
    return joystick;
}

bool TestInput::Button(int32_t pad, int32_t code, bool down)
{
    // Checked before Pad, so that a wrong code plugs in no device; it also keeps the index into
    // kButtonBits within the table.
    if (code < kFirstButtonCode || code >= kFirstButtonCode + kButtonCount)
        return false;
    HostVirtualJoystick* joystick = Pad(pad);
    if (joystick == nullptr)
        return false;
    // The service takes the new state at the next step's pad poll.
    HostVirtualController_Press(joystick, kButtonBits[code - kFirstButtonCode], down);
    Hold(m_buttonsHeld, HeldButton{pad, code}, down);
    return true;
}

bool TestInput::Stick(int32_t pad, int32_t axis, double value)
{
    if (axis != kStickHorizontal && axis != kStickVertical)
        return false;
    HostVirtualJoystick* joystick = Pad(pad);
    if (joystick == nullptr)
        return false;
    // The standard layout's left stick is its axes 0 (x) and 1 (y).
    const double clamped = std::clamp(value, -1.0, 1.0);
    // Full deflection is 32767 either way and 0.5 gives 16384; the clamp keeps the product within
    // int16_t.
    HostVirtualJoystick_SetAxis(joystick, axis - kStickHorizontal, static_cast<int16_t>(std::lround(clamped * 32767.0)));
    return true;
}

void TestInput::ReleaseAll()
{
    // The list is moved out first because Key, through Hold, erases from m_keysHeld, which would
    // invalidate a loop running over it.
    for (const int32_t key : std::exchange(m_keysHeld, {}))
        Key(key, false);
    // Buttons go up before the pads are detached: on an empty slot, Button would plug in a new
    // device just to release it.
    for (const HeldButton& button : std::exchange(m_buttonsHeld, {}))
        Button(button.pad, button.code, false);
    bool unplugged = false;
    for (HostVirtualJoystick*& joystick : m_pads) {
        unplugged = unplugged || joystick != nullptr;
        HostVirtualJoystick_Detach(joystick);
        // An emptied slot lets the next use of this pad attach a fresh device.
        joystick = nullptr;
    }
    if (unplugged)
        ProcessMessages();
}
