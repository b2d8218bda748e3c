#include "platform/input/VirtualKeys.h"

// Virtual keys arrive with the input module's touch support.
void VirtualKeys_Init() {}

void VirtualKeys_Update() {}

void VirtualKeys_Draw() {}

void VirtualKeys_Reset() {}

void VirtualKeys_Free() {}
