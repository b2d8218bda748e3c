// Entry points of the graphics back end that the runner's start-up, splash
// and shutdown call besides the device itself: the primitive tables, the
// clear, and the tables freed at shutdown.
#pragma once

#include <cstdint>

// Builds the 24-step circle tables of the primitive drawer and switches
// the Draw events on.
void Primitives_Init();
// Flushes and clears colour, depth and stencil of the current target to an
// ARGB colour, depth 1 and stencil 0.
void GR_Draw_Clear(uint32_t colour);
void VertexFormat_FreeAll();
// Shuts the device down (the last graphics step at shutdown).
void RenderState_FreeAll();

namespace Graphics
{
bool GetInterpolation();
} // namespace Graphics
