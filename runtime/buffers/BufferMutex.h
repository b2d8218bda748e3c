// The frame lock "g_pBufferMutex": held by the frame around the step, and
// taken by buffer operations and extension callbacks on other threads.
#pragma once

#include <cstdint>

class Mutex;

// The lock, created on first use.
Mutex* BufferMutex_Get();

// Holds the frame lock while its byte says so; the destructor releases it
// only then, so an exception that unwinds the frame releases it exactly once.
class BufferMutexGuard
{
public:
    BufferMutexGuard() = default;
    ~BufferMutexGuard() { Release(); }
    BufferMutexGuard(const BufferMutexGuard&) = delete;
    BufferMutexGuard& operator=(const BufferMutexGuard&) = delete;

    void Acquire();
    void Release();
    bool Held() const { return m_held != 0; }

private:
    uint8_t m_held = 0;
};
