/*
 * Passes on the surface count from GR_Surface_Count.
 */
#include "graphics/d3d11/Graphics_ResourceCounts.h"

#include "graphics/d3d11/SurfaceTable.h"

int32_t Surface_Count() { return GR_Surface_Count(); }
