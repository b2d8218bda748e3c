// The names of the game's particle systems.
// None of them is loaded yet: no name is found.
#pragma once

#include <cstdint>

// The first particle-system asset, in creation order, with this name; -1.
int32_t ParticleSystem_Find(const char* name);
