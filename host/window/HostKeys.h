// Key codes of the runner (the virtual-key numbering that games and their
// saved key bindings use) and the one fixed table that turns SDL scancodes
// into them. Keys are mapped by position, so bindings do not move with the
// keyboard layout.
#pragma once

#include <cstdint>

namespace HostVk {
enum : int
{
    Back = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Pause = 19,
    CapsLock = 20,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    PrintScreen = 44,
    Insert = 45,
    Delete = 46,
    Help = 47,
    Digit0 = 48, // '0' .. '9' are 48 .. 57
    A = 65,      // 'A' .. 'Z' are 65 .. 90
    LeftWin = 91,
    RightWin = 92,
    Apps = 93,
    Numpad0 = 96, // numpad 0 .. 9 are 96 .. 105
    Multiply = 106,
    Add = 107,
    Subtract = 109,
    Decimal = 110,
    Divide = 111,
    F1 = 112, // F1 .. F24 are 112 .. 135
    F4 = 115,
    F10 = 121,
    NumLock = 144,
    ScrollLock = 145,
    LeftShift = 160,
    RightShift = 161,
    LeftControl = 162,
    RightControl = 163,
    LeftAlt = 164,
    RightAlt = 165,
    VolumeMute = 173,
    VolumeDown = 174,
    VolumeUp = 175,
    MediaNext = 176,
    MediaPrevious = 177,
    MediaStop = 178,
    MediaPlayPause = 179,
    Semicolon = 186,
    Equals = 187,
    Comma = 188,
    Minus = 189,
    Period = 190,
    Slash = 191,
    Grave = 192,
    LeftBracket = 219,
    Backslash = 220,
    RightBracket = 221,
    Quote = 222,
    IsoBackslash = 226,
};
} // namespace HostVk

struct HostKeyEntry
{
    uint8_t vk;    // 0 when the scancode has no key code
    bool extended; // right-hand Ctrl/Alt, navigation cluster, numpad Enter and '/'
};

// The entry for an SDL scancode; out-of-range scancodes give {0, false}.
HostKeyEntry HostKeys_FromScancode(int scancode);
// The first SDL scancode whose entry has this key code, or 0 when none does.
int HostKeys_ToScancode(int vk);
