/*
 * Walks a fixed array from the current hook table, so a full table needs no closing null.
 */
#include "platform/input/InputClearListeners.h"

void InputClear_Notify()
{
    for (void (*listener)() : HookTable<InputClearListeners>::Current().listeners) {
        if (listener == nullptr)
            return;
        listener();
    }
}
