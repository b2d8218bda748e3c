// The switch that gives new render-target textures a depth buffer; on at
// start.
#pragma once

bool GR_Surface_GetDepthBufferEnabled();
void GR_Surface_SetDepthBufferEnabled(bool on);
