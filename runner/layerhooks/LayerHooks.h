#pragma once

// The lower layers reach the subsystems above them only through small tables
// of their own (an error handler, an instance walk, a room query...), which
// start with fallbacks that behave as if nothing stood above. These calls
// fill every table with the real services. They run before main() in every
// program that links the layers (cmake/Layers.cmake links this folder's
// objects into each executable directly, so no archive can drop them).
void Runner_InstallLayerHooks();
