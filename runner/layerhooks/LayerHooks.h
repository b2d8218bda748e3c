#pragma once

// The lower layers reach the subsystems above them only through small tables
// of their own (an error handler, an instance walk, a room query...), which
// start with fallbacks that behave as if nothing stood above. This call
// fills every table with the real services; each program's entry makes it
// first, before anything else runs (game/main.cpp, each tools/bin program,
// the test, benchmark and fuzz entries). Installing again changes nothing.
void Runner_InstallLayerHooks();
