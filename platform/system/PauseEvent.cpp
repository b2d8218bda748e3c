/*
 * Turns a loss of activation, which may come at any point in a step, into a flag that changes only
 * in PauseEvent_Update.
 */
#include "platform/system/PauseEvent.h"

#include "base/console/Console.h"

namespace {

bool s_pausePending = false;
bool s_paused = false;

} // namespace

void PauseEvent_SetPending()
{
    s_pausePending = true;
}

void PauseEvent_Update()
{
    // Pending is tested first, so a new request keeps the pause on for another step.
    if (s_pausePending) {
        g_pDebugConsole->Output("Pause event has been registered for this frame\n");
        s_paused = true;
        s_pausePending = false;
    } else if (s_paused) {
        g_pDebugConsole->Output("Pause event has been unregistered\n");
        s_paused = false;
    }
}

bool PauseEvent_IsPaused()
{
    return s_paused;
}
