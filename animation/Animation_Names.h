// The names of the game's sequences, animation curves and particle systems.
// None of them is loaded yet: no index has a name and no name is found.
#pragma once

#include <cstdint>

// The asset's name, or null when none has the index.
const char* Sequence_Name(int32_t index);
const char* AnimCurve_Name(int32_t index);
// Index of the asset with exactly this name, or -1.
int32_t Sequence_Find(const char* name);
int32_t AnimCurve_Find(const char* name);
// The first particle-system asset, in creation order, with this name; -1.
int32_t ParticleSystem_Find(const char* name);
