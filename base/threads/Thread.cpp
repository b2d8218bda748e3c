/*
 * Runs threads on pthreads around a record that the owner and the thread share. Thread_Start fills
 * the record and creates the thread, which enters through ThreadEntry, calls the stored function
 * and clears the running mark once that returns. Stop requests pass through the record under its
 * lock, and Thread_Join waits for the end and clears the handle.
 */
#include "base/threads/Thread.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/threads/Mutex.h"

int32_t g_MainThreadMarkerSlot = -1;

namespace
{
constexpr size_t kPlatformNameLength = 15; // pthread names hold 15 bytes

void* ThreadEntry(void* parameter)
{
    auto* thread = static_cast<Thread*>(parameter);
    if (g_MainThreadMarkerSlot >= 0)
        ThreadLocal_SetValue(g_MainThreadMarkerSlot, nullptr);
    const int64_t result = thread->function(thread);
    // Stored after the function returns and with release order, so an owner that sees Finished()
    // return true also sees what the function wrote.
    thread->running.store(0, std::memory_order_release);
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

// Below normal runs as a batch thread, time critical as a real-time thread
// (which needs the privilege for it; without it the default stays).
void ApplyPriority(pthread_t handle, int32_t kind)
{
    sched_param parameters{};
    switch (kind)
    {
    case kThreadPriorityBelowNormal:
        pthread_setschedparam(handle, SCHED_BATCH, &parameters);
        break;
    case kThreadPriorityNormal:
        pthread_setschedparam(handle, SCHED_OTHER, &parameters);
        break;
    case kThreadPriorityTimeCritical:
        parameters.sched_priority = sched_get_priority_max(SCHED_FIFO);
        pthread_setschedparam(handle, SCHED_FIFO, &parameters);
        break;
    default:
        break;
    }
}

void ApplyName(pthread_t handle, const char* name)
{
    if (name == nullptr)
        return;
    char shortName[kPlatformNameLength + 1] = {};
    // Copies at most 15 bytes into a zeroed buffer of 16, so a longer name is cut and still ends
    // in a null; pthread_setname_np would refuse it whole.
    std::strncpy(shortName, name, kPlatformNameLength);
    pthread_setname_np(handle, shortName);
}
} // namespace

Thread::Thread() : pStopLock(new Mutex("TermMutex"))
{
}

Thread::~Thread()
{
    delete pStopLock;
}

void Thread::RequestStop()
{
    ScopedLock lock(pStopLock);
    stopFlag = 1;
}

bool Thread::StopRequested()
{
    ScopedLock lock(pStopLock);
    return stopFlag == 1;
}

bool Thread_Start(Thread* thread, ThreadFunction fn, void* data, const char* name, int32_t priorityKind)
{
    // A finished thread that nobody joined is reaped before its record is reused.
    if (thread->handle != 0 && thread->Finished())
        Thread_Join(thread);
    thread->data = data;
    thread->function = fn;
    thread->lastError = 0;
    // Set before the thread exists: set afterwards, it could overwrite the 0 of a thread that had
    // already returned, and Finished() would stay false.
    thread->running.store(1, std::memory_order_release);
    pthread_t handle;
    const int result = pthread_create(&handle, nullptr, ThreadEntry, thread);
    if (result != 0)
    {
        // pthread_create returns its error code instead of setting errno.
        thread->lastError = static_cast<uint32_t>(result);
        thread->running.store(0, std::memory_order_release);
        return false;
    }
    thread->handle = handle;
    ApplyPriority(handle, priorityKind);
    ApplyName(handle, name);
    return true;
}

int Thread_Join(Thread* thread)
{
    if (thread->handle == 0)
        return 0;
    const int result = pthread_join(thread->handle, nullptr);
    // Joining the same pthread twice is undefined, so the handle drops to 0 and a later call
    // returns at once.
    if (result == 0)
        thread->handle = 0;
    return result;
}

void Thread_Sleep(int32_t milliseconds)
{
    if (milliseconds <= 0)
    {
        sched_yield();
        return;
    }
    // 2500 ms becomes 2 s and 500000000 ns. nanosleep writes the unslept time back when a signal
    // interrupts it, so the loop sleeps only the rest.
    timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

int32_t Thread_GetProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int32_t>(count) : 1;
}

int32_t ThreadLocal_Alloc()
{
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0)
        return -1;
    return static_cast<int32_t>(key);
}

bool ThreadLocal_SetValue(int32_t slot, void* value)
{
    return pthread_setspecific(static_cast<pthread_key_t>(slot), value) == 0;
}

void* ThreadLocal_GetValue(int32_t slot)
{
    return pthread_getspecific(static_cast<pthread_key_t>(slot));
}
