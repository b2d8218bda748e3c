#include "graphics/d3d11/WindowResize.h"

// Size changes arrive with the swap chain; until then nothing is resized.
void Window_ApplyPendingSize() {}

void Graphics_FinishResize() {}
