// A byte ring between one writer thread and one reader thread; it holds at
// most size - 1 bytes, and what does not fit is not written.
#pragma once

#include "base/threads/Mutex.h"

#include <cstddef>
#include <cstdint>

class RingBuffer
{
public:
    explicit RingBuffer(uint64_t size);
    ~RingBuffer();
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    uint64_t Available();
    // Copies up to n bytes out; returns the bytes read.
    uint64_t Read(void* destination, uint64_t n);
    // Copies up to n bytes in (as many as fit); returns the bytes written.
    uint64_t Write(const void* source, uint64_t n);

private:
    uint64_t AvailableLocked() const;

    Mutex m_lock{"ZqRingBufferMutex"};
    uint8_t* m_pData;
    uint64_t m_size;
    uint64_t m_read = 0;
    uint64_t m_write = 0;
};
