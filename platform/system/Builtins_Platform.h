// The platform builtin groups.
// The platform table holds the virtual-key, operating-system, device, mouse,
// codec and digest, application, input-replay and video builtins and the
// do-nothing names of other platforms' services, then the script runtime's
// internal builtins; the platform-shell group holds the builtins of the
// store platforms, which only say they are not supported.
#pragma once

void Tallow_RegisterBuiltins();
void Builtins_RegisterPlatformShell();
