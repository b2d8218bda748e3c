#include "graphics/d3d11/Graphics_ResourceCounts.h"

int32_t Surface_Count() { return 0; }
