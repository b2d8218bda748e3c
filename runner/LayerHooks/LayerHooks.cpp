#include "runner/LayerHooks/LayerHooks.h"

#include "runner/LayerHooks/LayerHooks_Assets.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_Assets();
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
