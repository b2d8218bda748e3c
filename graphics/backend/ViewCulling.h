// The switch that turns sprite culling against the view off: surface copies
// set it (their view is not the room's), the surface target stack saves and
// restores it.
#pragma once

bool Graphics_GetNoCull();
void Graphics_SetNoCull(bool on);
