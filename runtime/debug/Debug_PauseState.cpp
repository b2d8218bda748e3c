/*
 * Holds the single pause state and debugger link, both starting idle.
 */
#include "runtime/debug/Debug_PauseState.h"

DebugPauseState Debug_PauseState;
void* Debug_Link = nullptr;
