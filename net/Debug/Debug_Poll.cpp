#include "net/Debug/Debug_Poll.h"

uint8_t g_DebuggerPaused = 0;

void Debug_Poll() {}
