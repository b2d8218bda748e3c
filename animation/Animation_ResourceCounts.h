// How many timelines exist, for the resource report (the particle tables
// count themselves: particles/ParticleSystems.h and ParticleTypes.h). The
// table is not kept yet: the count is 0 until it is.
#pragma once

#include <cstdint>

int32_t TimeLine_Count();
