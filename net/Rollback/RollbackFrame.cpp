/*
 * Holds the table of step functions that rollback calls through. The default entries are functions
 * that do nothing rather than null pointers, so the table can be called before an install.
 */
#include "net/Rollback/RollbackFrame.h"

namespace {

void NoStage() {}
void NoUpdate(RunStepContext*) {}
RunStepContext* NoContext()
{
    return nullptr;
}
void NoOverride(void (*)(RunStepContext*)) {}
bool NoRoomChange()
{
    return false;
}

} // namespace

constexpr RollbackFrame kNoRollbackFrame{NoStage, NoStage,   NoUpdate,   NoStage,
                                         NoStage, NoContext, NoOverride, NoRoomChange};

namespace {

// Constant-initialised, so an install from a static initialiser is safe.
constinit RollbackFrame s_frame = kNoRollbackFrame;

} // namespace

void RollbackFrame_Install(const RollbackFrame& frame)
{
    // The table is copied, so the caller's may be temporary; references already handed out see the
    // new entries.
    s_frame = frame;
}

const RollbackFrame& RollbackFrame_Get()
{
    return s_frame;
}
