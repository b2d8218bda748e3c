// Window messages: SDL events translated into the messages that a window
// procedure handles, plus messages that the runner posts itself. The
// runner's message pump takes them one by one (HostMessage_Peek) and hands
// them to the procedure of their window (HostMessage_Dispatch).
#pragma once

#include <cstdint>

struct HostWindow;

enum class HostMsg : uint8_t
{
    Quit,          // the application is asked to end (not dispatched to a window)
    Close,         // the user asked to close the window
    Size,          // client size changed: x, y = new size; sizeKind
    Activate,      // window (de)activated: active
    ActivateApp,   // the application (de)activated: active
    SetFocus,      // keyboard focus gained
    KillFocus,     // keyboard focus lost
    SetCursor,     // the pointer entered the client area: the cursor must be set
    KeyDown,       // key, repeat, extended
    KeyUp,         // key, extended
    SysKeyDown,    // a key pressed with Alt held, F10, or Alt itself
    SysKeyUp,
    Char,          // codeUnit: one UTF-16 code unit of typed text
    SysCommand,    // keyboard menu command: key = the character (13 for Alt+Enter)
    MouseMove,     // x, y
    ButtonDown,    // button 1 left, 2 right, 3 middle, 4 and 5 extra; x, y
    ButtonUp,
    MouseWheel,    // wheelDelta: positive away from the user, 120 a notch
    DeviceChange,  // a game controller arrived or left
    PointerDown,   // touch: pointerId, x, y
    PointerUpdate,
    PointerUp,
};

enum class HostSizeKind : uint8_t
{
    Restored,
    Minimised,
    Maximised,
};

struct HostMessage
{
    HostMsg type = HostMsg::Quit;
    HostWindow* window = nullptr;
    int32_t key = 0;
    bool repeat = false;
    bool extended = false;
    bool active = false;
    HostSizeKind sizeKind = HostSizeKind::Restored;
    uint32_t codeUnit = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    int32_t wheelDelta = 0;
    int32_t pointerId = 0;
};

// Takes the next message: posted ones first, then translated SDL events.
// False when none is waiting.
bool HostMessage_Peek(HostMessage& out);
// Queues a message for a later Peek; returns false when the queue is full.
bool HostMessage_Post(const HostMessage& message);
void HostMessage_PostQuit();
// Drops a quit posted but not yet taken (one posted for a window that is gone).
void HostMessage_ForgetPostedQuit();
// From now on Ctrl+C (SIGINT) and termination requests (SIGTERM) arrive as a
// quit message, even before the window system is up. A signal the parent
// process set to be ignored stays ignored; a second one that arrives before
// the first was taken ends the process as the signal does by default.
void HostMessage_CatchQuitSignals();
// True while a caught quit signal waits to be taken as a quit message.
bool HostMessage_QuitSignalPending();
// The process group of a helper showing a box for the runner (0: none); a
// signal that ends the process at once ends that group first, so no box
// stays on screen without its runner.
void HostMessage_SetHelperGroup(int group);
// Calls the procedure of the message's window; 0 when it has none.
int64_t HostMessage_Dispatch(const HostMessage& message);
// Forgets every queued message that targets the window (it is being destroyed).
void HostMessage_ForgetWindow(HostWindow* window);
