// The device viewport and scissor as last set by the back end.
#pragma once

void Graphics_SetViewport(int x, int y, int width, int height);
void Graphics_GetViewport(int out[4]);
