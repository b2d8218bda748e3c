// Extensions at game start and end: each file's initialization or
// finalization function, a script of that name or else a library function
// of the package.
#pragma once

// False when an extension's function is missing or failed; the game then
// does not start.
bool Extension_Initialize();
// False when an extension's function is missing or failed; the game's
// clean-up then stops.
bool Extension_Finalize();
