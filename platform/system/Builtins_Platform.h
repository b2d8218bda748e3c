// The platform and platform-shell builtin groups.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Builtins_RegisterPlatform();
void Builtins_RegisterPlatformShell();
