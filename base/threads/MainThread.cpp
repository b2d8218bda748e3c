#include "base/threads/MainThread.h"

#include <pthread.h>

namespace {
// Taken during static initialisation, which runs on the main thread before
// any other thread can exist.
const pthread_t s_mainThread = pthread_self();
} // namespace

bool IsMainThread()
{
    return pthread_equal(pthread_self(), s_mainThread) != 0;
}
