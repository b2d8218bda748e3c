/*
 * Pumping goes through the installed hook, looked up on each call.
 */
#include "base/window/ProcessMessages.h"

void ProcessMessages_NoWindow() {}

void ProcessMessages()
{
    HookTable<MessagePumpHook>::Current().pump();
}
