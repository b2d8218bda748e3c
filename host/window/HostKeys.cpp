/*
 * Maps SDL scancodes to key codes through one table that BuildKeyTable fills at compile time and
 * nothing changes afterwards. HostKeys_FromScancode indexes it directly, while HostKeys_ToScancode
 * searches it from the lowest scancode up, so where several scancodes share a key code the lowest
 * one wins. Entries that are not filled keep key code 0, which stands for no key.
 */
#include "host/window/HostKeys.h"

#include <SDL.h>

#include <array>

namespace {

using KeyTable = std::array<HostKeyEntry, SDL_NUM_SCANCODES>;

constexpr void Put(KeyTable& table, SDL_Scancode scancode, int vk, bool extended = false)
{
    table[scancode] = HostKeyEntry{static_cast<uint8_t>(vk), extended};
}

constexpr KeyTable BuildKeyTable()
{
    KeyTable t{};
    // Works because both numberings run from A to Z without a gap: i = 25 pairs Z with 65 + 25 =
    // 90.
    for (int i = 0; i < 26; ++i)
        Put(t, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), HostVk::A + i);
    // SDL orders the digit row 1 .. 9, 0.
    for (int i = 0; i < 9; ++i)
        Put(t, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), HostVk::Digit0 + 1 + i);
    // Outside the loop, since the key codes put 0 before 1 while SDL puts it after 9.
    Put(t, SDL_SCANCODE_0, HostVk::Digit0);
    for (int i = 0; i < 12; ++i)
        Put(t, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), HostVk::F1 + i);
    // A loop of its own, as SDL's F13 does not follow F12 directly: i = 0 gives 112 + 12 = 124 and
    // i = 11 gives 135.
    for (int i = 0; i < 12; ++i)
        Put(t, static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i), HostVk::F1 + 12 + i);
    for (int i = 0; i < 9; ++i)
        Put(t, static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i), HostVk::Numpad0 + 1 + i);
    Put(t, SDL_SCANCODE_KP_0, HostVk::Numpad0);

    Put(t, SDL_SCANCODE_RETURN, HostVk::Return);
    Put(t, SDL_SCANCODE_ESCAPE, HostVk::Escape);
    Put(t, SDL_SCANCODE_BACKSPACE, HostVk::Back);
    Put(t, SDL_SCANCODE_TAB, HostVk::Tab);
    Put(t, SDL_SCANCODE_SPACE, HostVk::Space);
    Put(t, SDL_SCANCODE_MINUS, HostVk::Minus);
    Put(t, SDL_SCANCODE_EQUALS, HostVk::Equals);
    Put(t, SDL_SCANCODE_LEFTBRACKET, HostVk::LeftBracket);
    Put(t, SDL_SCANCODE_RIGHTBRACKET, HostVk::RightBracket);
    Put(t, SDL_SCANCODE_BACKSLASH, HostVk::Backslash);
    // Shares its code with the key above; the reverse lookup gives SDL_SCANCODE_BACKSLASH, the
    // lower scancode.
    Put(t, SDL_SCANCODE_NONUSHASH, HostVk::Backslash);
    Put(t, SDL_SCANCODE_SEMICOLON, HostVk::Semicolon);
    Put(t, SDL_SCANCODE_APOSTROPHE, HostVk::Quote);
    Put(t, SDL_SCANCODE_GRAVE, HostVk::Grave);
    Put(t, SDL_SCANCODE_COMMA, HostVk::Comma);
    Put(t, SDL_SCANCODE_PERIOD, HostVk::Period);
    Put(t, SDL_SCANCODE_SLASH, HostVk::Slash);
    Put(t, SDL_SCANCODE_NONUSBACKSLASH, HostVk::IsoBackslash);
    Put(t, SDL_SCANCODE_CAPSLOCK, HostVk::CapsLock);

    Put(t, SDL_SCANCODE_PRINTSCREEN, HostVk::PrintScreen, true);
    Put(t, SDL_SCANCODE_SCROLLLOCK, HostVk::ScrollLock);
    Put(t, SDL_SCANCODE_PAUSE, HostVk::Pause);
    Put(t, SDL_SCANCODE_INSERT, HostVk::Insert, true);
    Put(t, SDL_SCANCODE_HOME, HostVk::Home, true);
    Put(t, SDL_SCANCODE_PAGEUP, HostVk::PageUp, true);
    Put(t, SDL_SCANCODE_DELETE, HostVk::Delete, true);
    Put(t, SDL_SCANCODE_END, HostVk::End, true);
    Put(t, SDL_SCANCODE_PAGEDOWN, HostVk::PageDown, true);
    Put(t, SDL_SCANCODE_RIGHT, HostVk::Right, true);
    Put(t, SDL_SCANCODE_LEFT, HostVk::Left, true);
    Put(t, SDL_SCANCODE_DOWN, HostVk::Down, true);
    Put(t, SDL_SCANCODE_UP, HostVk::Up, true);

    Put(t, SDL_SCANCODE_NUMLOCKCLEAR, HostVk::NumLock, true);
    Put(t, SDL_SCANCODE_KP_DIVIDE, HostVk::Divide, true);
    Put(t, SDL_SCANCODE_KP_MULTIPLY, HostVk::Multiply);
    Put(t, SDL_SCANCODE_KP_MINUS, HostVk::Subtract);
    Put(t, SDL_SCANCODE_KP_PLUS, HostVk::Add);
    // Only the extended flag tells this key from the main Enter, which is the one the reverse
    // lookup finds.
    Put(t, SDL_SCANCODE_KP_ENTER, HostVk::Return, true);
    Put(t, SDL_SCANCODE_KP_PERIOD, HostVk::Decimal);
    Put(t, SDL_SCANCODE_KP_CLEAR, HostVk::Clear);
    // The order of the Put calls does not matter to the reverse lookup: it finds this key, not the
    // keypad's, because its scancode is lower.
    Put(t, SDL_SCANCODE_CLEAR, HostVk::Clear);
    Put(t, SDL_SCANCODE_HELP, HostVk::Help);
    Put(t, SDL_SCANCODE_APPLICATION, HostVk::Apps, true);

    // Shift is reported only as the generic key; Ctrl and Alt carry their side
    // in the extended flag.
    Put(t, SDL_SCANCODE_LSHIFT, HostVk::Shift);
    Put(t, SDL_SCANCODE_RSHIFT, HostVk::Shift);
    Put(t, SDL_SCANCODE_LCTRL, HostVk::Control);
    Put(t, SDL_SCANCODE_RCTRL, HostVk::Control, true);
    Put(t, SDL_SCANCODE_LALT, HostVk::Alt);
    Put(t, SDL_SCANCODE_RALT, HostVk::Alt, true);
    Put(t, SDL_SCANCODE_LGUI, HostVk::LeftWin, true);
    Put(t, SDL_SCANCODE_RGUI, HostVk::RightWin, true);

    Put(t, SDL_SCANCODE_MUTE, HostVk::VolumeMute, true);
    Put(t, SDL_SCANCODE_VOLUMEDOWN, HostVk::VolumeDown, true);
    Put(t, SDL_SCANCODE_VOLUMEUP, HostVk::VolumeUp, true);
    Put(t, SDL_SCANCODE_AUDIONEXT, HostVk::MediaNext, true);
    Put(t, SDL_SCANCODE_AUDIOPREV, HostVk::MediaPrevious, true);
    Put(t, SDL_SCANCODE_AUDIOSTOP, HostVk::MediaStop, true);
    Put(t, SDL_SCANCODE_AUDIOPLAY, HostVk::MediaPlayPause, true);
    return t;
}

constexpr KeyTable kKeyTable = BuildKeyTable();

} // namespace

HostKeyEntry HostKeys_FromScancode(int scancode)
{
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return HostKeyEntry{0, false};
    return kKeyTable[static_cast<size_t>(scancode)];
}

int HostKeys_ToScancode(int vk)
{
    // The side codes 160 .. 165 are not in the table, so they end up with 0 just like codes out of
    // range.
    if (vk <= 0 || vk > 255)
        return 0;
    for (size_t i = 0; i < kKeyTable.size(); ++i) {
        if (kKeyTable[i].vk == vk)
            return static_cast<int>(i);
    }
    // 0 is SDL's unknown scancode and has no entry, so it cannot be mistaken for a found key.
    return 0;
}
