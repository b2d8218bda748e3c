/*
 * Do-nothing defaults that let the overlay's function pointers be called without a null check.
 */
#include "graphics/backend/GraphicsOverlay.h"

void GraphicsOverlay_NoOverlay() {}

float GraphicsOverlay_NoFrameRate()
{
    return 0.0f;
}
