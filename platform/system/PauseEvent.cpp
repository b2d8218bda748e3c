#include "platform/system/PauseEvent.h"

void PauseEvent_SetPending() {}
