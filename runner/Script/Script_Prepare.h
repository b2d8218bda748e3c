// Preparing the loaded scripts for the game: binding each to its native code
// or bytecode and running the global-init code. Nothing is prepared yet: the
// preparation always succeeds.
#pragma once

// False (after a reported "COMPILATION ERROR in Script") when a script's
// code cannot be prepared.
bool Script_Prepare();
