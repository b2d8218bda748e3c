/*
 * Turns SDL events into the program's own messages and hands them out one at a time.
 * HostMessage_Peek takes from a ring queue and polls SDL only when that is empty; Translate then
 * passes each event to the code that pushes zero or more messages for it. HostMessage_Post adds to
 * the same queue, while a posted quit or a quit signal is kept as a flag that Peek looks at last.
 * The queue has no lock, so calls that touch it must not overlap on different threads.
 */
#include "host/window/HostMessages.h"

#include "host/window/HostKeyboard.h"
#include "host/window/HostKeys.h"
#include "host/window/HostWindow.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>
#include <pthread.h>
#include <sys/types.h>

namespace {

// Posted and translated messages wait here; one SDL event can become
// several messages (a key press and the character it types).
constexpr uint32_t kQueueCapacity = 256;
HostMessage s_queue[kQueueCapacity];
uint32_t s_head = 0;
uint32_t s_count = 0;
bool s_quitPosted = false;
// Shared with the signal handler, hence the type; the handler sets a flag and leaves the queue
// alone, as it may interrupt a Push halfway.
volatile sig_atomic_t s_quitSignalled = 0;
volatile sig_atomic_t s_helperGroup = 0;

constexpr int32_t kWheelNotch = 120;

// Refuses when full, keeping the older messages. With s_head 250 and s_count 10 the new one goes
// to slot 260 % 256 = 4.
bool Push(const HostMessage& message)
{
    if (s_count == kQueueCapacity)
        return false;
    s_queue[(s_head + s_count) % kQueueCapacity] = message;
    ++s_count;
    return true;
}

bool Pop(HostMessage& out)
{
    if (s_count == 0)
        return false;
    out = s_queue[s_head];
    s_head = (s_head + 1) % kQueueCapacity;
    --s_count;
    return true;
}

// Input with no window id, or with an unknown one, goes to the primary window.
HostWindow* TargetOf(uint32_t windowId)
{
    HostWindow* window = windowId != 0 ? HostWindow_FromSdlId(windowId) : nullptr;
    return window != nullptr ? window : HostWindow_Primary();
}

HostMessage MessageFor(HostMsg type, HostWindow* window)
{
    HostMessage message;
    message.type = type;
    message.window = window;
    return message;
}

// SDL counts middle as 2 and right as 3, the messages the other way round; 0 makes Translate drop
// the button.
int32_t ButtonNumber(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    case SDL_BUTTON_X1:
        return 4;
    case SDL_BUTTON_X2:
        return 5;
    default:
        return 0;
    }
}

// Keys that type a control character when pressed without Alt.
uint32_t ControlCharacterOf(int vk)
{
    switch (vk) {
    case HostVk::Back:
    case HostVk::Tab:
    case HostVk::Return:
    case HostVk::Escape:
        return static_cast<uint32_t>(vk);
    default:
        return 0;
    }
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    // Noted before the table lookup and the early returns, so the held state follows every key
    // event that arrives here.
    HostKeyboard_Note(key.keysym.scancode, key.type == SDL_KEYDOWN);
    const HostKeyEntry entry = HostKeys_FromScancode(key.keysym.scancode);
    if (entry.vk == 0)
        return;
    const bool down = key.type == SDL_KEYDOWN;
    // SDL may already have cleared the Alt modifier when Alt itself goes up, so the key is tested
    // too and its release stays a SysKeyUp.
    const bool altHeld = (key.keysym.mod & KMOD_ALT) != 0 || entry.vk == HostVk::Alt;
    const bool system = altHeld || entry.vk == HostVk::F10;
    HostMessage message = MessageFor(down ? (system ? HostMsg::SysKeyDown : HostMsg::KeyDown)
                                          : (system ? HostMsg::SysKeyUp : HostMsg::KeyUp),
                                     TargetOf(key.windowID));
    message.key = entry.vk;
    message.extended = entry.extended;
    message.repeat = key.repeat != 0;
    Push(message);
    if (!down)
        return;

    if (system) {
        // Alt+Enter opens the keyboard menu command with the Enter character.
        if (entry.vk == HostVk::Return && !message.repeat) {
            HostMessage command = MessageFor(HostMsg::SysCommand, message.window);
            command.key = HostVk::Return;
            Push(command);
        }
        return;
    }
    // SDL sends no text event for these keys, so their character is made here, once more for each
    // repeat.
    if (const uint32_t character = ControlCharacterOf(entry.vk); character != 0) {
        HostMessage typed = MessageFor(HostMsg::Char, message.window);
        typed.codeUnit = character;
        Push(typed);
    }
}

// Decodes one UTF-8 sequence at text; advances text. Malformed bytes give U+FFFD.
uint32_t NextCodePoint(const unsigned char*& text)
{
    const unsigned char lead = *text++;
    if (lead < 0x80)
        return lead;
    // The lead byte tells how many bytes follow and gives the top bits: E2 82 AC starts with 2,
    // becomes 0x82, then 0x20AC.
    int extra = 0;
    uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07u;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that does not fit is left unread: it may start the next character, or be the
        // terminating zero that must stop TranslateText.
        if ((*text & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (*text++ & 0x3Fu);
    }
    return code <= 0x10FFFF ? code : 0xFFFD;
}

void TranslateText(const SDL_TextInputEvent& input)
{
    HostWindow* window = TargetOf(input.windowID);
    const auto* text = reinterpret_cast<const unsigned char*>(input.text);
    while (*text != 0) {
        const uint32_t code = NextCodePoint(text);
        HostMessage typed = MessageFor(HostMsg::Char, window);
        // Code points above U+FFFF take two messages, high surrogate first: U+1F600 leaves 0xF600,
        // which gives 0xD83D and then 0xDE00.
        if (code >= 0x10000) {
            typed.codeUnit = 0xD800 + ((code - 0x10000) >> 10);
            Push(typed);
            typed.codeUnit = 0xDC00 + ((code - 0x10000) & 0x3FF);
        } else {
            typed.codeUnit = code;
        }
        Push(typed);
    }
}

HostSizeKind SizeKindOf(HostWindow* window)
{
    if (HostWindow_IsMinimised(window))
        return HostSizeKind::Minimised;
    return HostWindow_IsMaximised(window) ? HostSizeKind::Maximised : HostSizeKind::Restored;
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    // No fallback to the primary window here: a Close or Size for an unknown window would
    // otherwise be acted on by the wrong one.
    HostWindow* window = HostWindow_FromSdlId(event.windowID);
    if (window == nullptr)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Push(MessageFor(HostMsg::Close, window));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        HostMessage size = MessageFor(HostMsg::Size, window);
        size.x = event.data1;
        size.y = event.data2;
        size.sizeKind = SizeKindOf(window);
        Push(size);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED: {
        HostMessage size = MessageFor(HostMsg::Size, window);
        HostWindow_GetClientSize(window, &size.x, &size.y);
        size.sizeKind = HostSizeKind::Minimised;
        Push(size);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        const bool gained = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        HostMessage app = MessageFor(HostMsg::ActivateApp, window);
        app.active = gained;
        HostMessage activate = MessageFor(HostMsg::Activate, window);
        activate.active = gained;
        // Gaining focus reports the application, then the window, then the keyboard; losing it
        // runs through the same three in reverse.
        if (gained) {
            Push(app);
            Push(activate);
            Push(MessageFor(HostMsg::SetFocus, window));
        } else {
            // Keys go up unseen while another window has the keyboard.
            HostKeyboard_Reset();
            Push(MessageFor(HostMsg::KillFocus, window));
            Push(activate);
            Push(app);
        }
        break;
    }
    case SDL_WINDOWEVENT_ENTER:
        Push(MessageFor(HostMsg::SetCursor, window));
        break;
    default:
        break;
    }
}

void TranslatePointer(const SDL_TouchFingerEvent& finger)
{
    HostWindow* window = TargetOf(finger.windowID);
    const HostMsg type = finger.type == SDL_FINGERDOWN ? HostMsg::PointerDown
                         : finger.type == SDL_FINGERUP ? HostMsg::PointerUp
                                                       : HostMsg::PointerUpdate;
    HostMessage pointer = MessageFor(type, window);
    int width = 0;
    int height = 0;
    HostWindow_GetClientSize(window, &width, &height);
    // SDL gives finger positions as fractions of the window: 0.5 of a width of 1280 becomes 640.
    pointer.x = static_cast<int32_t>(finger.x * static_cast<float>(width));
    pointer.y = static_cast<int32_t>(finger.y * static_cast<float>(height));
    pointer.pointerId = static_cast<int32_t>(finger.fingerId);
    Push(pointer);
}

void Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Queued in order like other events, unlike HostMessage_PostQuit, and with no window, so
        // forgetting a window does not remove it.
        Push(MessageFor(HostMsg::Quit, nullptr));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_MOUSEMOTION: {
        // Touches arrive as pointer messages; SDL's mouse copies of them are dropped.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        HostMessage move = MessageFor(HostMsg::MouseMove, TargetOf(event.motion.windowID));
        move.x = event.motion.x;
        move.y = event.motion.y;
        Push(move);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t button = ButtonNumber(event.button.button);
        if (event.button.which == SDL_TOUCH_MOUSEID || button == 0)
            break;
        HostMessage click = MessageFor(event.type == SDL_MOUSEBUTTONDOWN ? HostMsg::ButtonDown : HostMsg::ButtonUp,
                                       TargetOf(event.button.windowID));
        click.button = button;
        click.x = event.button.x;
        click.y = event.button.y;
        Push(click);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0)
            break;
        HostMessage wheel = MessageFor(HostMsg::MouseWheel, TargetOf(event.wheel.windowID));
        // A flipped wheel reports the opposite sign, which is turned back here: y of -1 becomes
        // one notch, a wheelDelta of 120.
        const int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        wheel.wheelDelta = notches * kWheelNotch;
        Push(wheel);
        break;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        Push(MessageFor(HostMsg::DeviceChange, HostWindow_Primary()));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        TranslatePointer(event.tfinger);
        break;
    default:
        break;
    }
}

void OnQuitSignal(int signal)
{
    // The flag stays set until Peek delivers the quit. A helper group of 0 means none, since kill
    // with 0 would hit this process's own group.
    if (s_quitSignalled != 0) {
        // Nobody took the first request (a long load, a script that does not
        // return): the second one ends the process.
        if (s_helperGroup > 0)
            kill(-s_helperGroup, SIGTERM);
        // The signal is blocked while its own handler runs, so the raised one takes effect with
        // the default action as soon as this returns.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    s_quitSignalled = 1;
}

} // namespace

bool HostMessage_Peek(HostMessage& out)
{
    if (Pop(out))
        return true;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event;
        // One event may yield no message, such as a key without a code, so polling goes on until
        // something is queued or SDL runs dry.
        while (s_count == 0 && SDL_PollEvent(&event) != 0)
            Translate(event);
        if (Pop(out))
            return true;
    }
    // A quit is delivered once everything else has been taken.
    if (s_quitPosted || s_quitSignalled != 0) {
        // Both flags are cleared together, so a posted quit and a signal give one Quit, and the
        // next signal counts as a first one again.
        s_quitPosted = false;
        s_quitSignalled = 0;
        out = MessageFor(HostMsg::Quit, nullptr);
        return true;
    }
    return false;
}

bool HostMessage_Post(const HostMessage& message)
{
    return Push(message);
}

void HostMessage_PostQuit()
{
    s_quitPosted = true;
}

void HostMessage_ForgetPostedQuit()
{
    // A quit signal, or a Quit already in the queue, is not withdrawn.
    s_quitPosted = false;
}

void HostMessage_CatchQuitSignals()
{
    struct sigaction action{};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction current{};
        // A signal inherited as ignored, as for a background job started by a script, stays
        // ignored and is not unblocked.
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
        sigaddset(&caught, signal);
    }
    // Handed over blocked by the launching program, they would wait forever;
    // one sent while the program was still being loaded arrives now.
    pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
}

bool HostMessage_QuitSignalPending()
{
    // Only looks: the flag stays set for HostMessage_Peek to deliver.
    return s_quitSignalled != 0;
}

void HostMessage_SetHelperGroup(int group)
{
    s_helperGroup = group;
}

// Closes up the queue in place, keeping its order, so that Peek hands out no queued message for
// this window. kept never passes i, so no unread message is overwritten: with two of five dropped,
// three remain from s_head on.
void HostMessage_ForgetWindow(HostWindow* window)
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < s_count; ++i) {
        const HostMessage& message = s_queue[(s_head + i) % kQueueCapacity];
        if (message.window != window)
            s_queue[(s_head + kept++) % kQueueCapacity] = message;
    }
    s_count = kept;
}
