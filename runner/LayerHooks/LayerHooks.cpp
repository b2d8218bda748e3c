/*
 * Runs the installers that fill the hook tables, through which code calls functions of modules it
 * does not include. No installer returns a result, so the sequence runs through to its end.
 */
#include "runner/LayerHooks/LayerHooks.h"

#include "runner/LayerHooks/LayerHooks_Assets.h"
#include "runner/LayerHooks/LayerHooks_FrameLoop.h"
#include "runner/LayerHooks/LayerHooks_Instances.h"
#include "runner/LayerHooks/LayerHooks_Layers.h"
#include "runner/LayerHooks/LayerHooks_Process.h"
#include "runner/LayerHooks/LayerHooks_Registries.h"
#include "runner/LayerHooks/LayerHooks_Views.h"

void Runner_InstallLayerHooks()
{
    LayerHooks_Process();
    LayerHooks_Instances();
    LayerHooks_Views();
    LayerHooks_Registries();
    LayerHooks_Assets();
    LayerHooks_FrameLoop();
    LayerHooks_Layers();
}
