// The pieces of the game step that a rollback session runs itself, in its own
// order around the backend's input sync, and the room change it carries out
// between confirmed frames. The frame loop above installs them; until then
// each does nothing, as with no game loaded.
#pragma once

struct RunStepContext;

struct RollbackFrame
{
    void (*stepBegin)();
    void (*stepIO)();
    void (*update)(RunStepContext* context);
    void (*stepDraw)();
    void (*stepCollect)();
    RunStepContext* (*stepContext)();
    // Replaces the whole step (null: none).
    void (*setStepOverride)(void (*override)(RunStepContext* context));
    // Acts on the new-room code; true when the game ended.
    bool (*processRoomChange)();
};

// Every piece doing nothing, no step context and no room change: the table
// before the install.
extern const RollbackFrame kNoRollbackFrame;

void RollbackFrame_Install(const RollbackFrame& frame);
const RollbackFrame& RollbackFrame_Get();
