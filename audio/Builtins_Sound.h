// The sound builtin group, registered in its fixed order (the order gives
// the builtins their indices). Builtins whose engine parts are not built
// yet are registered with bodies that return their failure value.
#pragma once

void Builtins_RegisterSound();
