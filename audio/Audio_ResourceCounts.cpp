/*
 * Hands out one snapshot of the emitter statistics as a returned count and two out-values, so both
 * pointers must be valid.
 */
#include "audio/Audio_ResourceCounts.h"

#include "audio/Audio_Emitter.h"

int32_t AudioEmitter_CountInfo(int32_t* highest, int32_t* allocated)
{
    const AudioEmitterStats stats = Audio_EmitterStats();
    *highest = stats.highest;
    *allocated = stats.allocated;
    return stats.count;
}
