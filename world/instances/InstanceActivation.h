// Activation and deactivation only flag the instance and queue it on the
// activation-change list; the step moves it between the room's lists.
#pragma once

class CInstance;

void Instance_Activate(CInstance* instance);
void Instance_Deactivate(CInstance* instance);
// Sets or clears the flag without queueing (region and layer activation).
void Instance_SetDeactivated(CInstance* instance, bool deactivated);
