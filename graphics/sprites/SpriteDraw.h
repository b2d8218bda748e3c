// What sprite drawing reads besides the sprite: the instance being drawn
// (skeleton sprites take their pose from it), the switch that turns view
// culling off, and the view test itself.
#pragma once

#include <cstdint>

class CInstance;

// The instance whose drawing runs, or null.
extern CInstance* g_pCurrentDrawingInstance;
// While set, no sprite is culled against the view.
extern bool g_ViewCullingOff;

// True when a sphere of `radius` about the point, placed by the world
// matrix, may be inside the view volume.
bool Sprite_IsInView(float x, float y, float z, float radius);
