// Preparing the loaded scripts for the game: binding each to its native
// code-table entry or its bytecode, then running the global-init code.
#pragma once

// False (after a reported "COMPILATION ERROR in Script") when a script's
// code cannot be bound.
bool Script_Prepare();
