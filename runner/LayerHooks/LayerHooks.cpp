#include "runner/LayerHooks/LayerHooks.h"

#include "runner/LayerHooks/LayerHooks_FrameLoop.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_FrameLoop();
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
