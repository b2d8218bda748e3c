// What sprite drawing reads besides the sprite: the instance being drawn
// (skeleton sprites take their pose from it) and the view test. The switch
// that turns culling off is Graphics_GetNoCull (ViewCulling.h).
#pragma once

#include <cstdint>

class CInstance;

// The instance whose drawing runs, or null.
extern CInstance* g_pCurrentDrawingInstance;

// True when a sphere of `radius` about the point, placed by the world
// matrix, may be inside the view volume.
bool Sprite_IsInView(float x, float y, float z, float radius);
