// Rollback state shared between the multiplayer session and the step:
// the frame being simulated, the frame every peer has agreed on, and whether
// a rollback session is active. Instance destruction and dead-instance
// removal read them.
#pragma once

#include <cstdint>

void Run_SetRollbackFrame(int64_t frame);
int64_t Run_GetRollbackFrame();
void Run_SetConfirmedFrame(int64_t frame);
int64_t Run_GetConfirmedFrame();
void Run_SetRollbackActive(int32_t active);
int32_t Run_IsRollbackActive();
