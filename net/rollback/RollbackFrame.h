// The pieces of the game step that a rollback session runs itself, in its own
// order around the backend's input sync, and the room change it carries out
// between confirmed frames. The frame loop above installs them; until then
// each does nothing, as with no game loaded.
#pragma once

#include "base/support/HookTable.h"

struct RunStepContext;

// Every piece doing nothing, no step context and no room change: the table
// before the install.
void RollbackFrame_NoStage();
void RollbackFrame_NoUpdate(RunStepContext* context);
RunStepContext* RollbackFrame_NoContext();
void RollbackFrame_NoOverride(void (*override)(RunStepContext* context));
bool RollbackFrame_NoRoomChange();

// Installed by LayerHooks_FrameLoop() (runner/layerhooks/LayerHooks_FrameLoop.cpp).
struct RollbackFrame
{
    void (*stepBegin)() = RollbackFrame_NoStage;
    void (*stepIO)() = RollbackFrame_NoStage;
    void (*update)(RunStepContext* context) = RollbackFrame_NoUpdate;
    void (*stepDraw)() = RollbackFrame_NoStage;
    void (*stepCollect)() = RollbackFrame_NoStage;
    RunStepContext* (*stepContext)() = RollbackFrame_NoContext;
    // Replaces the whole step (null: none).
    void (*setStepOverride)(void (*override)(RunStepContext* context)) = RollbackFrame_NoOverride;
    // Acts on the new-room code; true when the game ended.
    bool (*processRoomChange)() = RollbackFrame_NoRoomChange;
};
