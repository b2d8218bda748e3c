/*
 * A byte queue over one circular block, read and written under m_lock. Equal read and write
 * positions mean empty, so one byte is always left free and a buffer made with size n holds at
 * most n - 1 bytes.
 */
#include "audio/mixer/RingBuffer.h"

#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>

RingBuffer::RingBuffer(uint64_t size)
    : m_pData(static_cast<uint8_t*>(MemoryManager::Alloc(std::max<uint64_t>(size, 1), __FILE__, __LINE__, true))),
      m_size(std::max<uint64_t>(size, 1))
{
}

RingBuffer::~RingBuffer()
{
    MemoryManager::Free(m_pData);
}

// The caller must hold m_lock. Adding m_size first keeps the unsigned difference from wrapping
// below zero.
uint64_t RingBuffer::AvailableLocked() const
{
    return (m_size + m_write - m_read) % m_size;
}

uint64_t RingBuffer::Available()
{
    ScopedLock lock(&m_lock);
    return AvailableLocked();
}

uint64_t RingBuffer::Read(void* destination, uint64_t n)
{
    ScopedLock lock(&m_lock);
    const uint64_t count = std::min(AvailableLocked(), n);
    // The copy splits at the end of the block: with size 8, read at 6 and write at 2, 4 bytes are
    // available, 2 from the end and 2 from the start.
    const uint64_t first = std::min(count, m_size - m_read);
    auto* out = static_cast<uint8_t*>(destination);
    std::memcpy(out, m_pData + m_read, first);
    std::memcpy(out + first, m_pData, count - first);
    m_read = (m_read + count) % m_size;
    return count;
}

uint64_t RingBuffer::Write(const void* source, uint64_t n)
{
    ScopedLock lock(&m_lock);
    // In that same state (8 + 6 - 2 - 1) % 8 = 3 bytes still fit; a longer write is cut short and
    // returns the count stored.
    const uint64_t space = (m_size + m_read - m_write - 1) % m_size;
    const uint64_t count = std::min(space, n);
    if (count == 0)
        return 0;
    const uint64_t first = std::min(count, m_size - m_write);
    const auto* in = static_cast<const uint8_t*>(source);
    std::memcpy(m_pData + m_write, in, first);
    std::memcpy(m_pData, in + first, count - first);
    m_write = (m_write + count) % m_size;
    return count;
}
