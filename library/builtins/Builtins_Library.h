// The maths, file and miscellaneous builtin groups.
// Not registered yet: each entry point does nothing until its module is built.
#pragma once

void Builtins_RegisterMath();
void Builtins_RegisterFile();
void Builtins_RegisterMisc();
