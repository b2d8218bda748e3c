// The pause event that tells the game it lost the focus to another
// application. Not raised yet: setting it pending does nothing.
#pragma once

void PauseEvent_SetPending();
