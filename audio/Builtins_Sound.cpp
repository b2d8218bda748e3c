#include "audio/Builtins_Sound.h"

void Builtins_RegisterSound() {}
