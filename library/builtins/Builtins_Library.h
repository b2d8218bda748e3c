// The maths, file and miscellaneous builtin groups. The file group registers
// nothing yet: its module is not built.
#pragma once

void Builtins_RegisterMath();
void Builtins_RegisterFile();
void Builtins_RegisterMisc();
