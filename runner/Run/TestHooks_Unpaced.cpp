#include "runner/Run/TestHooks.h"
#include "runner/Run/Timing.h"

namespace
{
// Each read moves the clock on a little, so that the spin of a precise wait
// ends; a sleep moves it by the whole time asked for.
constexpr int64_t kReadAdvance = 100;
int64_t s_now = 0;

int64_t ReadCounter()
{
    s_now += kReadAdvance;
    return s_now;
}

int64_t ReadMilliseconds()
{
    return ReadCounter() / 1000;
}

void Sleep(int64_t us)
{
    s_now += us;
}

void NoMessages() {}

const TimingSource kUnpacedSource = {ReadCounter, 1000000, ReadMilliseconds, Sleep, NoMessages};
} // namespace

void TestHooks_SetUnpacedFrames(bool on)
{
    // Each unpaced run starts its clock at 0, so that what the game derives
    // from the clock (randomize's seed among it) repeats from run to run.
    s_now = 0;
    TestHooks_SetTimingSource(on ? &kUnpacedSource : nullptr);
}
