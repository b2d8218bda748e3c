// The keyboard as the window layer has seen it: which keys are held (from the
// key events it translated), the Num Lock state, and keys made up by the
// program itself. Made-up keys go into this program's own event queue only,
// never to other programs.
#pragma once

// Records a key event of an SDL scancode (called by the message translation).
void HostKeyboard_Note(int scancode, bool down);
// Forgets every held key (the window lost the keyboard).
void HostKeyboard_Reset();
// Whether any key with this code is held. The side codes 160 .. 165 (left and
// right Shift, Ctrl, Alt) test that side only.
bool HostKeyboard_IsDown(int vk);
// Num Lock is on and its key is not being held.
bool HostKeyboard_NumLockOn();
// Presses and releases Num Lock through the event queue and turns the lock
// state the other way.
void HostKeyboard_ToggleNumLock();
// Queues a key-down or key-up of the code for the primary window, as if the
// user had pressed it; false when there is no event queue.
bool HostKeyboard_Inject(int vk, bool down);
