/*
 * Takes the surface count straight from the surface table, keeping no tally here.
 */
#include "graphics/backend/Graphics_ResourceCounts.h"

#include "graphics/backend/SurfaceTable.h"

int32_t Surface_Count() { return GR_Surface_Count(); }
