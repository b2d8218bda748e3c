#include "runner/LayerHooks/LayerHooks.h"
#include "runner/LayerHooks/LayerHooks_Registries.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_Registries();
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
