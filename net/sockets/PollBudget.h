// What one network pass may take in. Peers decide how much they send; the
// frame decides how much of it it handles: each pass delivers at most a few
// thousand events, reads at most a megabyte and spends at most a quarter of
// a 60 Hz frame, and whatever is left waits
// in the kernel's buffers (TCP then slows the sender down) or, for packets
// already read, in their connection until the next pass. A pass is a scope
// opened under "SocketMutex"; nested scopes share the outer one's budget.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kPollEventBudget = 2000;
constexpr size_t kPollByteBudget = 1024 * 1024;
constexpr int64_t kPollTimeBudgetUs = 4000;
// The most one connection reads from the kernel in one go.
constexpr size_t kPollReadChunk = 64 * 1024;

class PollBudgetScope
{
public:
    PollBudgetScope();
    ~PollBudgetScope();
    PollBudgetScope(const PollBudgetScope&) = delete;
    PollBudgetScope& operator=(const PollBudgetScope&) = delete;
};

// False once the pass has delivered its events, read its bytes or spent
// its time (outside any pass there is no limit).
bool PollBudget_HasRoom();
void PollBudget_TakeEvent();
// The bytes the next read may take: the chunk, less when the pass has little left.
size_t PollBudget_ReadSize();
void PollBudget_TakeBytes(size_t count);
