/*
 * Runs the seven installers of this folder in turn, the process services with their error handler
 * first, so that lower layers can call upward through their hook tables.
 */
#include "runner/layerhooks/LayerHooks.h"

#include "runner/layerhooks/LayerHooks_Assets.h"
#include "runner/layerhooks/LayerHooks_FrameLoop.h"
#include "runner/layerhooks/LayerHooks_Instances.h"
#include "runner/layerhooks/LayerHooks_Layers.h"
#include "runner/layerhooks/LayerHooks_Process.h"
#include "runner/layerhooks/LayerHooks_Registries.h"
#include "runner/layerhooks/LayerHooks_Views.h"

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
