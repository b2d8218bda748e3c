// The game step: step timing, input, the update pass with its fixed order of
// event stages (pending instance changes applied after each, a room change
// ending the pass), then the draw, scroll and collection stages.
#pragma once

#include <cstdint>

struct RunStepContext
{
    int32_t reserved = 0;
};

using RunStepOverride = void (*)(RunStepContext* context);

// Microseconds between the last two steps (delta_time) and when the last one
// began.
extern int64_t g_StepDelta;
extern int64_t g_LastStepTime;

void Run_Step();
void Run_Update();

// Pieces of the step for a step override.
void Run_StepBegin();
void Run_StepIO();
void Run_UpdateCallback(RunStepContext* context);
void Run_StepDraw();
void Run_StepCollect();
bool Run_StepRoomChange();

// Replaces the whole step (null: none).
void Run_SetStepOverride(RunStepOverride override);
RunStepContext* Run_GetStepContext();
