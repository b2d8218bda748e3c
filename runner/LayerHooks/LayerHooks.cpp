#include "runner/LayerHooks/LayerHooks.h"

void Runner_InstallLayerHooks()
{
}

namespace {

const bool s_layerHooksInstalled = (Runner_InstallLayerHooks(), true);

} // namespace
