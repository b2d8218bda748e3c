#include "graphics/backend/GraphicsOverlay.h"

namespace {

void NoOverlay() {}

float NoFrameRate()
{
    return 0.0f;
}

constexpr GraphicsOverlay kFallback = {NoOverlay, NoOverlay, NoFrameRate};
constinit GraphicsOverlay s_overlay = kFallback;

} // namespace

void GraphicsOverlay_Install(const GraphicsOverlay& overlay)
{
    s_overlay = overlay;
}

const GraphicsOverlay& GraphicsOverlay_Installed()
{
    return s_overlay;
}

const GraphicsOverlay& GraphicsOverlay_Fallback()
{
    return kFallback;
}
