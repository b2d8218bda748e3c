#include "runner/LayerHooks/LayerHooks.h"

#include "runner/LayerHooks/LayerHooks_Views.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_Views();
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
