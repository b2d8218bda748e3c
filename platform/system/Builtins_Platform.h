// The platform and platform-shell builtin groups.
// The platform group holds only the codec and digest builtins so far; the
// platform-shell group does nothing until its module is built.
#pragma once

void Builtins_RegisterPlatform();
void Builtins_RegisterPlatformShell();
