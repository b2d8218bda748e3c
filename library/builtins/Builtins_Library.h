// The maths, file and miscellaneous builtin groups.
#pragma once

void Builtins_RegisterMath();
void Builtins_RegisterFile();
void Builtins_RegisterMisc();
