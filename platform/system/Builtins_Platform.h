// The gamepad, platform and platform-shell builtin groups.
// The platform group holds only the codec and digest builtins so far; the
// gamepad and platform-shell groups do nothing until their modules are built.
#pragma once

void Builtins_RegisterGamepad();
void Builtins_RegisterPlatform();
void Builtins_RegisterPlatformShell();
