/*
 * Stores the rollback frame, the confirmed frame and the active value behind plain setters and
 * getters. Setters keep what they are given, without comparing the frames or limiting the active
 * value.
 */
#include "runtime/rollback/Run_Rollback.h"

namespace
{
int64_t s_rollbackFrame = 0;
int64_t s_confirmedFrame = 0;
int32_t s_rollbackActive = 0;
} // namespace

void Run_SetRollbackFrame(int64_t frame)
{
    s_rollbackFrame = frame;
}

int64_t Run_GetRollbackFrame()
{
    return s_rollbackFrame;
}

void Run_SetConfirmedFrame(int64_t frame)
{
    s_confirmedFrame = frame;
}

int64_t Run_GetConfirmedFrame()
{
    return s_confirmedFrame;
}

void Run_SetRollbackActive(int32_t active)
{
    s_rollbackActive = active;
}

int32_t Run_IsRollbackActive()
{
    return s_rollbackActive;
}
