#include "graphics/backend/SurfaceFormats.h"

#include "graphics/backend/GraphicsDisplay.h"

bool Graphics_CheckSurfaceFormatSupport(int format)
{
    // OpenGL 3.3 core requires every surface format, the 4-bit one included,
    // to be colour-renderable, sampleable and blendable, so a device takes
    // all eight. Without a device the answer is the set every device takes,
    // which leaves out the 4-bit format.
    const bool deviceOnly = format == 11;
    if (format != 6 && (format < 9 || format > 15))
        return false;
    return !deviceOnly || g_GraphicsDisplay.device != nullptr;
}
