// The drawing and resource builtin groups.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Builtins_RegisterGraphics();
void Builtins_RegisterResource();
