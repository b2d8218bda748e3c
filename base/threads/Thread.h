// The runner's thread record. The owner starts the thread with Thread_Start,
// asks it to stop through the stop flag (guarded by the record's "TermMutex")
// and joins it; the thread function polls the stop flag between waits.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

class Mutex;
struct Thread;

using ThreadFunction = int64_t (*)(Thread* thread);

// Priority kinds of Thread_Start; any other value keeps the default.
enum ThreadPriorityKind : int32_t
{
    kThreadPriorityBelowNormal = 0,
    kThreadPriorityNormal = 1,
    kThreadPriorityTimeCritical = 2,
};

struct Thread
{
    Thread();
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Stop request, made by the owner.
    void RequestStop();
    // Stop test, made by the thread function.
    bool StopRequested();
    // The thread function has returned (or the thread never started).
    bool Finished() const { return running.load(std::memory_order_acquire) == 0; }

    pthread_t handle = 0;        // 0 until started, and again once joined
    uint32_t lastError = 0;      // error code of a failed start
    uint8_t stopFlag = 0;        // under pStopLock
    // Written by the started thread, read by the owner.
    std::atomic<uint8_t> running{0};
    void* data = nullptr;        // for the thread function
    ThreadFunction function = nullptr;
    Mutex* pStopLock;            // "TermMutex"
};

// Starts fn(record) on a new thread; the name labels the thread for
// debuggers. False (with lastError set) when the thread could not be made.
bool Thread_Start(Thread* thread, ThreadFunction fn, void* data, const char* name, int32_t priorityKind);
// Waits without time-out for the thread to end; returns 0 or the platform
// error code. A record that is not running a thread returns 0 at once.
int Thread_Join(Thread* thread);
void Thread_Sleep(int32_t milliseconds);
// Processors available to the process (at least 1).
int32_t Thread_GetProcessorCount();

// Thread-local slots, for the main-thread marker: the start-up sequence
// allocates the marker slot and sets it to 1 on the main thread; threads
// started by Thread_Start clear their own value before they run.
int32_t ThreadLocal_Alloc(); // a slot, or -1
bool ThreadLocal_SetValue(int32_t slot, void* value);
void* ThreadLocal_GetValue(int32_t slot);
extern int32_t g_MainThreadMarkerSlot; // -1 until allocated
