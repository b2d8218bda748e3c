// The names of the game's sequences and animation curves (particle-system
// assets: particles/ParticleAssets.h). Neither is loaded yet: no index has a
// name and no name is found.
#pragma once

#include <cstdint>

// The asset's name, or null when none has the index.
const char* Sequence_Name(int32_t index);
const char* AnimCurve_Name(int32_t index);
// Index of the asset with exactly this name, or -1.
int32_t Sequence_Find(const char* name);
int32_t AnimCurve_Find(const char* name);
