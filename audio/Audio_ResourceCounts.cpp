#include "audio/Audio_ResourceCounts.h"

int32_t AudioEmitter_CountInfo(int32_t* highest, int32_t* allocated)
{
    *highest = -1;
    *allocated = 0;
    return 0;
}
