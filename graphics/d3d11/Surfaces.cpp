#include "graphics/d3d11/Surfaces.h"

// No surfaces exist until the surface builtins create them.
void GR_Surface_FreeAll() {}
