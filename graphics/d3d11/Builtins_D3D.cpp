/*
 * Registration entry points with empty bodies: calling them registers nothing.
 */
#include "graphics/d3d11/Builtins_D3D.h"

void Builtins_Register3D() {}

void Builtins_RegisterVertexFormats() {}

void Builtins_RegisterVertexBuffers() {}
