#include "animation/Animation_ResourceCounts.h"

int32_t TimeLine_Count() { return 0; }
