#include "runner/LayerHooks/LayerHooks.h"

#include "runner/LayerHooks/LayerHooks_Process.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_Process();
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
