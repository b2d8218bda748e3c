#include "runner/LayerHooks/LayerHooks.h"

#include "runner/LayerHooks/LayerHooks_Instances.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_Instances();
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
