#pragma once

// The frame loop's services for the layers below it: the step pieces a
// rollback session runs, what follows the pending instance changes, and the
// input state the world keeps of its own.
void LayerHooks_FrameLoop();
