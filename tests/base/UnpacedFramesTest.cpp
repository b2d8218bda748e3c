// The clock of unpaced frames: the thread that switched them on moves it;
// a sleep on another thread (the collector's) waits for that thread to move
// the clock past its end, without spinning and without moving it itself.
#include "base/test/TestHooks.h"
#include "base/time/Timing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class UnpacedFramesTest : public ::testing::Test
{
protected:
    void SetUp() override { TestHooks_SetUnpacedFrames(true); }
    void TearDown() override { TestHooks_SetUnpacedFrames(false); }
};

// Each test lets the other thread reach its sleep before the run moves the
// clock; a sleep that moves the clock itself shows in the run's time. The
// run's steps are few and large, so that its clock passes a sleep's end long
// before that sleep's real-time limit could end it, however loaded the
// machine.
TEST_F(UnpacedFramesTest, ASleepOnAnotherThreadEndsOnceTheRunMovedTheClockPastIt)
{
    constexpr int64_t kSleep = 2000000;
    constexpr int64_t kStep = 100000;
    std::atomic<bool> started{false}, done{false};
    std::thread sleeper([&] {
        started = true;
        Timing_Sleep(kSleep, false);
        done = true;
    });
    while (!started)
        std::this_thread::yield();
    const int64_t start = Timing_GetTime();
    int64_t steps = 0;
    while (!done) {
        Timing_Sleep(kStep, false);
        ++steps;
        std::this_thread::yield();
    }
    const int64_t elapsed = Timing_GetTime() - start;
    sleeper.join();
    EXPECT_GE(steps * kStep, kSleep) << "the sleeping thread woke before the run's clock reached its end";
    EXPECT_LT(elapsed, steps * kStep + kStep) << "the sleeping thread moved the run's clock";
}

TEST_F(UnpacedFramesTest, AThreadSleepingInALoopWakesOncePerSleepOfTheRunsClock)
{
    constexpr int64_t kSleep = 2000000;
    constexpr int64_t kRunTime = 20000000;
    constexpr int64_t kStep = 100000;
    std::atomic<bool> started{false}, stop{false};
    std::atomic<int> wakes{0};
    std::thread collector([&] {
        started = true;
        while (!stop) {
            Timing_Sleep(kSleep, false);
            ++wakes;
        }
    });
    while (!started)
        std::this_thread::yield();
    const int64_t start = Timing_GetTime();
    for (int64_t t = 0; t < kRunTime; t += kStep)
        Timing_Sleep(kStep, false);
    while (wakes == 0)
        std::this_thread::yield();
    const int64_t elapsed = Timing_GetTime() - start;
    stop = true;
    // Switching unpaced frames off lets a sleeping thread go at once.
    TestHooks_SetUnpacedFrames(false);
    collector.join();
    EXPECT_LE(wakes, kRunTime / kSleep + 2) << "the sleeping thread spun";
    EXPECT_LT(elapsed, kRunTime + kStep) << "the sleeping thread moved the run's clock";
}

} // namespace
