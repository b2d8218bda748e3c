// Extensions at game start and end. Extensions are not built yet: both
// succeed without doing anything.
#pragma once

// False when an extension failed to start; the game then does not start.
bool Extension_Initialize();
// False when an extension failed to shut down.
bool Extension_FinishAll();
