// The changes that events queue instead of making at once (activations,
// object changes, layer moves), applied between the stages of a step and of
// the room's draw. The layers above keep changes of their own (particle
// system depths) that follow these: they install an "after changes" call,
// which does nothing until then.
#pragma once

#include "base/support/HookTable.h"

// Nothing after the changes: the hooks before the install.
void PendingChanges_NoChanges();

// Installed by LayerHooks_FrameLoop() (runner/layerhooks/LayerHooks_FrameLoop.cpp).
struct PendingChangesHooks
{
    void (*afterChanges)() = PendingChanges_NoChanges;
};

void Run_ProcessPendingChanges();
