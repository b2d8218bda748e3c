// The device viewport and scissor as last set by the back end.
#pragma once

void Graphics_SetViewport(int x, int y, int width, int height);
void Graphics_GetViewport(int out[4]);

// The views-changed mark: set whenever a script moves or resizes a view or
// its port, with or without a room.
void Graphics_MarkViewDirty();
// Whether the views changed since the last call; clears the mark.
bool Graphics_TakeViewsChanged();
