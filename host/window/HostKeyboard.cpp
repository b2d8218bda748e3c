/*
 * Keeps track of held keys and feeds made-up ones into the program. HostKeyboard_Note turns each
 * change of a scancode into a count per key code, which HostKeyboard_IsDown reads and
 * HostKeyboard_Reset clears. HostKeyboard_Inject does not touch the counts itself: its SDL events
 * reach Note only when the message translation takes them from the queue.
 */
#include "host/window/HostKeyboard.h"

#include "host/window/HostKeys.h"
#include "host/window/HostMessages.h"
#include "host/window/HostWindow.h"

#include <SDL.h>

namespace {

bool s_scancodeDown[SDL_NUM_SCANCODES] = {};
// Held scancodes per key code, the side codes included.
int s_heldCount[256] = {};

int SideKeyOf(int scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        return HostVk::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return HostVk::RightShift;
    case SDL_SCANCODE_LCTRL:
        return HostVk::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return HostVk::RightControl;
    case SDL_SCANCODE_LALT:
        return HostVk::LeftAlt;
    case SDL_SCANCODE_RALT:
        return HostVk::RightAlt;
    default:
        return 0;
    }
}

} // namespace

void HostKeyboard_Note(int scancode, bool down)
{
    // Dropping events that change nothing keeps auto-repeat from counting a key twice and a
    // release after a reset from going below zero.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES || s_scancodeDown[scancode] == down)
        return;
    s_scancodeDown[scancode] = down;
    const int step = down ? 1 : -1;
    // Counts, because two keys can share a code: with both Shifts held, 16 stands at 2 and 160 and
    // 161 at 1, so letting go of one leaves Shift down.
    if (const int vk = HostKeys_FromScancode(scancode).vk; vk != 0)
        s_heldCount[vk] += step;
    if (const int side = SideKeyOf(scancode); side != 0)
        s_heldCount[side] += step;
}

void HostKeyboard_Reset()
{
    for (bool& down : s_scancodeDown)
        down = false;
    for (int& count : s_heldCount)
        count = 0;
}

bool HostKeyboard_IsDown(int vk)
{
    return vk > 0 && vk < 256 && s_heldCount[vk] > 0;
}

bool HostKeyboard_NumLockOn()
{
    return (SDL_GetModState() & KMOD_NUM) != 0 && !HostKeyboard_IsDown(HostVk::NumLock);
}

void HostKeyboard_ToggleNumLock()
{
    // Both events carry the modifier state from before the change, since Inject reads it at once
    // and the lock flips only afterwards.
    HostKeyboard_Inject(HostVk::NumLock, true);
    HostKeyboard_Inject(HostVk::NumLock, false);
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
}

bool HostKeyboard_Inject(int vk, bool down)
{
    if (vk <= 0 || vk > 255 || SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    HostWindow* window = HostWindow_Primary();
    const int scancode = HostKeys_ToScancode(vk);
    if (scancode == 0) {
        // A code no key of the keyboard has still reaches the window.
        HostMessage message;
        message.type = down ? HostMsg::KeyDown : HostMsg::KeyUp;
        message.window = window;
        message.key = vk;
        return HostMessage_Post(message);
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window != nullptr ? SDL_GetWindowID(HostWindow_Sdl(window)) : 0;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.mod = SDL_GetModState();
    // 0 means an event filter dropped it, a negative value an error.
    return SDL_PushEvent(&event) == 1;
}
