/*
 * Do-nothing functions that let a table of step calls work before it is filled.
 */
#include "net/rollback/RollbackFrame.h"

void RollbackFrame_NoStage() {}

void RollbackFrame_NoUpdate(RunStepContext*) {}

RunStepContext* RollbackFrame_NoContext()
{
    return nullptr;
}

void RollbackFrame_NoOverride(void (*)(RunStepContext*)) {}

bool RollbackFrame_NoRoomChange()
{
    return false;
}
