#include "platform/system/Builtins_Platform.h"

void Builtins_RegisterGamepad() {}

void Builtins_RegisterPlatform() {}

void Builtins_RegisterPlatformShell() {}
