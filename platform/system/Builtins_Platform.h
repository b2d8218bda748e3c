// The platform and platform-shell builtin groups.
// The platform group holds the virtual-key, operating-system, device,
// application and input-replay builtins around the codec and digest ones;
// the platform-shell group does nothing until its module is built.
#pragma once

void Builtins_RegisterPlatform();
void Builtins_RegisterPlatformShell();
