#include <gtest/gtest.h>

#include "base/threads/MainBiasedLock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace
{
void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Reads, gives the other thread a chance, writes: an update lost whenever
// two threads are inside at once.
void SlowIncrement(volatile int64_t* counter)
{
    const int64_t seen = *counter;
    for (int i = 0; i < 8; ++i)
        std::atomic_signal_fence(std::memory_order_seq_cst);
    *counter = seen + 1;
}
} // namespace

// The tests run on the main thread: its entries are the unlocked ones.
TEST(MainBiasedLock, TheMainThreadInsideKeepsAnotherThreadOutUntilItsLastUnlock)
{
    MainBiasedLock lock("test");
    std::atomic<bool> entered{false};
    lock.Lock();
    lock.Lock();
    std::thread other([&] {
        lock.Lock();
        entered = true;
        lock.Unlock();
    });
    Pause(30);
    EXPECT_FALSE(entered) << "another thread got in while the main thread was inside";
    lock.Unlock();
    Pause(30);
    EXPECT_FALSE(entered) << "one unlock of two let another thread in";
    lock.Unlock();
    other.join();
    EXPECT_TRUE(entered);
}

TEST(MainBiasedLock, AnotherThreadInsideKeepsTheMainThreadOut)
{
    MainBiasedLock lock("test");
    std::atomic<bool> holding{false};
    std::atomic<bool> released{false};
    std::thread other([&] {
        lock.Lock();
        holding = true;
        Pause(30);
        released = true;
        lock.Unlock();
    });
    while (!holding)
        Pause(1);
    lock.Lock();
    EXPECT_TRUE(released) << "the main thread got in while another thread held the lock";
    lock.Unlock();
    other.join();
    // With no other thread left, the main thread enters again (and does not
    // wait on a mutex it still holds).
    lock.Lock();
    lock.Unlock();
}

TEST(MainBiasedLock, UpdatesFromBothSidesAreNeverLost)
{
    MainBiasedLock lock("test");
    constexpr int64_t kEach = 100000;
    volatile int64_t counter = 0;
    std::atomic<bool> go{false};
    std::thread other([&] {
        while (!go)
            std::this_thread::yield();
        for (int64_t i = 0; i < kEach; ++i) {
            lock.Lock();
            SlowIncrement(&counter);
            lock.Unlock();
        }
    });
    go = true;
    for (int64_t i = 0; i < kEach; ++i) {
        lock.Lock();
        SlowIncrement(&counter);
        lock.Unlock();
    }
    other.join();
    EXPECT_EQ(counter, 2 * kEach);
}
