// Input state that the layers above keep of their own (the gestures of the
// world's touch handling), dropped whenever the input is shut down or its
// tables freed. The listeners are installed from above; with none, dropping
// the input touches nothing else.
#pragma once

#include "base/support/HookTable.h"

constexpr int kInputClearListenerCount = 4;

// Installed by LayerHooks_FrameLoop() (runner/layerhooks/LayerHooks_FrameLoop.cpp).
struct InputClearListeners
{
    // Called in order; the first null ends the list.
    void (*listeners[kInputClearListenerCount])();
};

// Calls every installed listener.
void InputClear_Notify();
