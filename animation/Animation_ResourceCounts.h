// How many particle systems, emitters and types exist, for the resource
// report. None of these tables is kept yet: the counts are 0 (highest
// index -1) until they are.
#pragma once

#include <cstdint>

int32_t ParticleSystem_CountInfo(int32_t* highest, int32_t* allocated);
int32_t ParticleEmitter_Count();
int32_t ParticleType_CountInfo(int32_t* highest, int32_t* allocated);
