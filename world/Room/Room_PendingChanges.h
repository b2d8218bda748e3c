// The changes that events queue instead of making at once (activations,
// object changes, layer moves), applied between the stages of a step and of
// the room's draw. The layers above keep changes of their own (particle
// system depths) that follow these: they install an "after changes" call,
// which does nothing until then.
#pragma once

struct PendingChangesHooks
{
    void (*afterChanges)();
};

// Nothing after the changes: the hooks before the install.
extern const PendingChangesHooks kNoPendingChangesHooks;

void PendingChanges_Install(const PendingChangesHooks& hooks);
const PendingChangesHooks& PendingChanges_Hooks();

void Run_ProcessPendingChanges();
