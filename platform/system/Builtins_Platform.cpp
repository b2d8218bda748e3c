#include "platform/system/Builtins_Platform.h"

void Builtins_RegisterPlatform() {}

void Builtins_RegisterPlatformShell() {}
