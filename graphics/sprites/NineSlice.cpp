#include "graphics/sprites/NineSlice.h"

void CNineSliceData::SetValues(const int32_t values[10])
{
    left = values[0];
    top = values[1];
    right = values[2];
    bottom = values[3];
    enabled = values[4] != 0;
    for (int i = 0; i < NINESLICE_TILE_MODES; ++i)
        tileModes[i] = values[5 + i];
    changed = true;
}
