/*
 * Holds the budget of the current pass in shared counters, which the outermost scope fills and the
 * Take functions draw down.
 */
#include "net/sockets/PollBudget.h"

#include "base/time/Timing.h"

#include <algorithm>

namespace
{
int32_t s_depth = 0;
int32_t s_events = 0;
size_t s_bytes = 0;
int64_t s_deadline = 0;
} // namespace

PollBudgetScope::PollBudgetScope()
{
    if (s_depth++ == 0)
    {
        s_events = kPollEventBudget;
        s_bytes = kPollByteBudget;
        s_deadline = Timing_GetTime() + kPollTimeBudgetUs;
    }
}

PollBudgetScope::~PollBudgetScope()
{
    --s_depth;
}

bool PollBudget_HasRoom()
{
    return s_depth == 0 || (s_events > 0 && s_bytes > 0 && Timing_GetTime() < s_deadline);
}

void PollBudget_TakeEvent()
{
    if (s_events > 0)
        --s_events;
}

size_t PollBudget_ReadSize()
{
    return s_depth == 0 ? kPollReadChunk : std::min(kPollReadChunk, s_bytes);
}

void PollBudget_TakeBytes(size_t count)
{
    // Capped because the count is unsigned: taking 100 with 60 left must give 0, not wrap around.
    s_bytes -= std::min(count, s_bytes);
}
