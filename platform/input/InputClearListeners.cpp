#include "platform/input/InputClearListeners.h"

namespace {

// Constant-initialised, so an install from a static initialiser is safe.
constinit InputClearListeners s_listeners{};

} // namespace

void InputClear_Install(const InputClearListeners& listeners)
{
    s_listeners = listeners;
}

const InputClearListeners& InputClear_Listeners()
{
    return s_listeners;
}

void InputClear_Notify()
{
    for (void (*listener)() : s_listeners.listeners) {
        if (listener == nullptr)
            return;
        listener();
    }
}
