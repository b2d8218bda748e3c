/*
 * Reports empty tables: both CountInfo calls share one helper that writes its two outputs
 * unconditionally, so neither pointer may be null.
 */
#include "animation/Animation_ResourceCounts.h"

namespace
{
int32_t NoTable(int32_t* highest, int32_t* allocated)
{
    *highest = -1;
    *allocated = 0;
    return 0;
}
} // namespace

int32_t ParticleSystem_CountInfo(int32_t* highest, int32_t* allocated) { return NoTable(highest, allocated); }
int32_t ParticleEmitter_Count() { return 0; }
int32_t ParticleType_CountInfo(int32_t* highest, int32_t* allocated) { return NoTable(highest, allocated); }
