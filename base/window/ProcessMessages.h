// Draining the window messages on the main thread. The window's pump is
// installed at start-up; the fallback is no window, nothing to drain.
#pragma once

#include "base/support/HookTable.h"

// Lets the open asynchronous dialog deliver its answer, then hands every
// waiting message to its window procedure; a quit message clears the
// running flag, sets the quit-received flag and ends the pumping. Does
// nothing on other threads.
void ProcessMessages();

void ProcessMessages_NoWindow();

// Installed by LayerHooks_Process() (runner/layerhooks/LayerHooks_Process.cpp).
struct MessagePumpHook
{
    void (*pump)() = ProcessMessages_NoWindow;
};
