/*
 * Accepts either choice and changes nothing, so repeated calls are harmless.
 */
#include "graphics/d3d11/VertexBuilders_Select.h"

void VertexBuilders_Select(bool) {}
