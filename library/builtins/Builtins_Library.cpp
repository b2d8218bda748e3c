#include "library/builtins/Builtins_Library.h"

void Builtins_RegisterMath() {}

void Builtins_RegisterFile() {}

void Builtins_RegisterMisc() {}
