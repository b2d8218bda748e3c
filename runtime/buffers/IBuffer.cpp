/*
 * Keeps a byte block with one position, size and used size shared by the sequential calls; Peek
 * and Poke take an explicit offset and leave the position alone. Write and Read first round the
 * position up to the alignment, while WriteBytes, WriteBlock and ReadBlock copy raw bytes without
 * rounding. Growth goes through Resize, which replaces the block, so a pointer into the data may
 * not outlive a write to a grow buffer. For a wrap buffer, Write, Read and relative Seek also
 * maintain a phase that carries the alignment grid across its end.
 */
#include "runtime/buffers/IBuffer.h"

#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "runtime/buffers/Buffer_Encoding.h"
#include "runtime/code/RefString.h"
#include "runtime/code/ValueConversion.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{
// Adds alignment - 1 and clears the low bits, which works only for a power of two: 0x1003 with
// alignment 16 gives 0x1010. The result moves by at most alignment - 1 bytes, hence the extra
// alignment bytes in each allocation.
uint8_t* AlignUp(uint8_t* p, int32_t alignment)
{
    const auto address = reinterpret_cast<uintptr_t>(p);
    const auto mask = static_cast<uintptr_t>(alignment - 1);
    return reinterpret_cast<uint8_t*>((address + mask) & ~mask);
}

// In C++ a % m keeps the sign of a, so a negative remainder is lifted: -3 with m 8 gives 5. m must
// not be zero.
int64_t PositiveModulo(int64_t a, int64_t m) { return ((a % m) + m) % m; }
} // namespace

// Only the low nine bits count: 5 gives 8, 0x200 gives 1 and -1 gives 512. The masks in AlignUp
// and AlignPosition need the power of two.
int32_t Buffer_Alignment(int32_t requested)
{
    const int32_t low = requested & 0x1FF;
    int32_t alignment = 1;
    while (alignment < low)
        alignment <<= 1;
    return alignment;
}

int64_t Buffer_WrapOffset(int64_t offset, int64_t size) { return PositiveModulo(offset, size); }

IBuffer::IBuffer(int32_t size, int32_t type, int32_t alignment)
    : m_size(std::max(size, 0)), m_alignment(Buffer_Alignment(alignment)), m_type(type)
{
    m_blockBytes = static_cast<uint32_t>(m_size) + static_cast<uint32_t>(m_alignment);
    m_pMemory = static_cast<uint8_t*>(MemoryManager::Alloc(m_blockBytes, __FILE__, __LINE__, true));
    m_pData = AlignUp(m_pMemory, m_alignment);
    m_scratch.flags = 0;
    RValue_FromReal(&m_scratch, 0.0);
}

// The used size starts at 0 whatever the memory holds. With owns false, the memory must stay valid
// until the buffer is destroyed or Resize has moved it to a block of its own.
IBuffer::IBuffer(uint8_t* data, int32_t size, int32_t type, int32_t alignment, bool owns)
    : m_pMemory(data), m_pData(data), m_size(std::max(size, 0)), m_alignment(Buffer_Alignment(alignment)),
      m_type(type), m_ownsMemory(owns)
{
    m_blockBytes = static_cast<uint32_t>(m_size) + static_cast<uint32_t>(m_alignment);
    m_scratch.flags = 0;
    RValue_FromReal(&m_scratch, 0.0);
}

IBuffer::IBuffer()
{
    m_scratch.flags = 0;
    RValue_FromReal(&m_scratch, 0.0);
}

IBuffer::~IBuffer()
{
    RValue_Destroy(&m_scratch);
    // Frees m_pMemory, not m_pData: AlignUp may have moved the data pointer past the start of the
    // block.
    if (m_ownsMemory && m_pMemory != nullptr)
        MemoryManager::Free(m_pMemory);
    m_pMemory = nullptr;
    m_pData = nullptr;
    m_size = 0;
    m_blockBytes = 0;
    m_usedSize = 0;
}

// With size 10 and used size 4, an end of 7 gives 7 and an end of 12 gives 10. The 64-bit end lets
// callers add position and count without overflow.
void IBuffer::ExtendUsedSize(int64_t end)
{
    m_usedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_usedSize, end), m_size));
}

bool IBuffer::AlignPosition()
{
    // The alignment is a power of two: rounding up is a mask.
    const int64_t a = m_alignment;
    // Rounds up on a grid shifted by the phase: position 5, phase 0 and alignment 4 give 8. For
    // types that do not wrap, the result may lie past the end, so callers compare it with the
    // size.
    int64_t p = ((int64_t{m_position} + m_wrapPhase + a - 1) & ~(a - 1)) - m_wrapPhase;
    if (p >= m_size && Wraps())
    {
        if (m_size <= 0)
            return false;
        // Each pass over the end moves the alignment grid by the size.
        const int64_t turns = p / m_size;
        // Size 10, alignment 4, phase 0 and position 9 round to 12; one turn makes both phase and
        // position 2, and their sum is again a multiple of 4.
        m_wrapPhase = static_cast<int32_t>((m_wrapPhase + turns * (m_size % a)) % a);
        p -= turns * m_size;
    }
    m_position = static_cast<int32_t>(std::min<int64_t>(p, INT32_MAX));
    return true;
}

void IBuffer::StepWrapPosition()
{
    if (++m_position >= m_size)
    {
        m_position = 0;
        m_wrapPhase = (m_size + m_wrapPhase) % m_alignment;
    }
}

void IBuffer::ResetScratch()
{
    RValue_Destroy(&m_scratch);
    m_scratch.v64 = 0;
    m_scratch.flags = 0;
    m_scratch.kind = VALUE_UNDEFINED;
}

// The position is aligned and the room checked before the kind, so a bad kind at the end of a
// fixed buffer gives BUFFER_NO_ROOM. A failed call may still have moved the position to the grid.
int32_t IBuffer::Write(int32_t kind, const RValue* value)
{
    if (!AlignPosition())
        return BUFFER_NO_ROOM;
    if (m_position >= m_size && m_type != BUFFER_GROW && !Wraps())
        return BUFFER_NO_ROOM;
    BufferEncoded encoded;
    if (!Buffer_IsValidKind(kind) || !Buffer_EncodeValue(kind, value, BufferEncodeFor::Write, &encoded))
        return BUFFER_INVALID_KIND;
    const int64_t end = int64_t{m_position} + encoded.count;
    if (end > m_size && !Wraps())
    {
        if (m_type != BUFFER_GROW || end > INT32_MAX)
            return BUFFER_NO_ROOM;
        // Doubles in 64 bits until the end fits: size 4 and end 12 give 8, then 16. Bytes skipped
        // by an earlier Seek past the end become zero, because Resize clears what it adds.
        int64_t size = m_size > 0 ? m_size : 4;
        while (size < end)
            size *= 2;
        Resize(static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)));
    }
    if (Wraps())
    {
        // Goes byte by byte because a value may cross the end: two bytes at position 3 of a 4-byte
        // buffer land at 3 and 0.
        for (int32_t i = 0; i < encoded.count; ++i)
        {
            m_pData[m_position] = encoded.data[i];
            ExtendUsedSize(int64_t{m_position} + 1);
            StepWrapPosition();
        }
        return BUFFER_OK;
    }
    std::memcpy(m_pData + m_position, encoded.data, static_cast<size_t>(encoded.count));
    m_position += encoded.count;
    ExtendUsedSize(m_position);
    return BUFFER_OK;
}

int32_t IBuffer::WriteBytes(int32_t kind, const void* source, int32_t count)
{
    if (kind != BUFFER_U8)
        return BUFFER_UNSUPPORTED_KIND;
    if (count <= 0 || source == nullptr)
        return BUFFER_OK;
    const int64_t end = int64_t{m_position} + count;
    // There is no wrap case here: a wrap buffer refuses bytes that would pass its end, as a fixed
    // one does.
    if (end > m_size)
    {
        if (m_type != BUFFER_GROW || end > INT32_MAX)
            return BUFFER_NO_ROOM;
        Resize(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(int64_t{m_size} * 2, end), INT32_MAX)));
    }
    std::memcpy(m_pData + m_position, source, static_cast<size_t>(count));
    m_position += count;
    ExtendUsedSize(m_position);
    return BUFFER_OK;
}

int32_t IBuffer::Read(int32_t kind, RValue* out)
{
    RValue_Destroy(out);
    RValue_FromReal(out, 0.0);
    if (!AlignPosition() || m_position >= m_size)
    {
        RValue_FromReal(out, -3.0);
        return -1;
    }
    if (kind == BUFFER_STRING || kind == BUFFER_TEXT)
    {
        const uint8_t* start = m_pData + m_position;
        const auto* zero = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<size_t>(m_size - m_position)));
        // Text ends at the first zero byte or at the end of the block, and does not continue at
        // the start of a wrap buffer. "ab" and its zero at position 0 give length 2 and position
        // 3.
        const int32_t length = zero != nullptr ? static_cast<int32_t>(zero - start) : m_size - m_position;
        Buffer_SetStringValue(out, start, length);
        m_position += length + 1;
        return 0;
    }
    if (!Buffer_IsValidKind(kind))
        return -1;
    const int32_t n = Buffer_SizeOfKind(kind);
    if (int64_t{m_position} + n > m_size && !Wraps())
    {
        RValue_FromReal(out, -3.0);
        return -1;
    }
    uint8_t bytes[8];
    if (Wraps())
        for (int32_t i = 0; i < n; ++i)
        {
            bytes[i] = m_pData[m_position];
            StepWrapPosition();
        }
    else
    {
        std::memcpy(bytes, m_pData + m_position, static_cast<size_t>(n));
        m_position += n;
    }
    Buffer_DecodeValue(kind, bytes, out);
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset)
{
    switch (base)
    {
    case 0:
        // No upper limit: the position may lie past the end, where Write enlarges a grow buffer
        // and reports no room for a fixed one.
        m_position = std::max(offset, 0);
        m_wrapPhase = 0;
        break;
    case 1:
    {
        int64_t p = int64_t{m_position} + offset;
        if (Wraps() && m_size > 0)
        {
            const int64_t a = m_alignment;
            const int64_t step = m_size % a;
            while (p < 0)
            {
                // Going back one lap takes the size modulo the alignment off the phase; adding a
                // keeps it from turning negative. Size 10, alignment 4, position 1, phase 0 and
                // offset -3 give phase 2 and position 8.
                m_wrapPhase = static_cast<int32_t>((a + m_wrapPhase - step) % a);
                p += m_size;
            }
            while (p >= m_size)
            {
                m_wrapPhase = static_cast<int32_t>((m_size + m_wrapPhase) % a);
                p -= m_size;
            }
        }
        else if (!Wraps())
            p = std::max<int64_t>(p, 0);
        m_position = static_cast<int32_t>(std::clamp<int64_t>(p, 0, INT32_MAX));
        break;
    }
    case 2:
        m_position = m_size - std::min(m_size, std::max(offset, 0));
        m_wrapPhase = 0;
        break;
    default:
        break;
    }
    return m_position;
}

// The early returns leave out as it was, so the caller must give it a value beforehand.
void IBuffer::Peek(int32_t offset, int32_t kind, RValue* out)
{
    if (offset < 0 || m_size <= 0)
        return;
    const int32_t n = Buffer_SizeOfKind(kind);
    int64_t o = offset;
    if (Wraps())
        o = Buffer_WrapOffset(o, m_size);
    else if (o > int64_t{m_size} - n)
        return;
    if (kind == BUFFER_STRING || kind == BUFFER_TEXT)
    {
        const uint8_t* start = m_pData + o;
        const auto* zero = static_cast<const uint8_t*>(std::memchr(start, 0, static_cast<size_t>(m_size - o)));
        Buffer_SetStringValue(out, start, zero != nullptr ? static_cast<int32_t>(zero - start) : static_cast<int32_t>(m_size - o));
        return;
    }
    RValue_Destroy(out);
    RValue_FromReal(out, 0.0);
    if (!Buffer_IsValidKind(kind))
        return;
    uint8_t bytes[8];
    for (int32_t i = 0; i < n; ++i)
        bytes[i] = m_pData[(o + i) % m_size];
    Buffer_DecodeValue(kind, bytes, out);
}

// A value that does not fit is dropped whole, with no result code, and a grow buffer is not
// enlarged here.
void IBuffer::Poke(int32_t offset, int32_t kind, const RValue* value)
{
    if (offset < 0 || !Buffer_IsValidKind(kind) || m_size <= 0)
        return;
    BufferEncoded encoded;
    if (!Buffer_EncodeValue(kind, value, BufferEncodeFor::Write, &encoded))
        return;
    int64_t o = offset;
    if (Wraps())
        o = Buffer_WrapOffset(o, m_size);
    else if (o + encoded.count > m_size)
        return;
    ExtendUsedSize(o + encoded.count);
    for (int32_t i = 0; i < encoded.count; ++i)
        m_pData[(o + i) % m_size] = encoded.data[i];
}

// Replaces the block even when the size is unchanged, so earlier pointers into the data must not
// be kept. The old block is freed only after its bytes are copied, and only if owned.
int32_t IBuffer::Resize(int32_t newSize)
{
    newSize = std::max(newSize, 0);
    const uint32_t blockBytes = static_cast<uint32_t>(newSize) + static_cast<uint32_t>(m_alignment);
    auto* memory = static_cast<uint8_t*>(MemoryManager::Alloc(blockBytes, __FILE__, __LINE__, false));
    uint8_t* data = AlignUp(memory, m_alignment);
    const int32_t kept = std::min(m_size, newSize);
    if (kept > 0)
        std::memcpy(data, m_pData, static_cast<size_t>(kept));
    std::memset(data + kept, 0, static_cast<size_t>(newSize - kept));
    if (m_ownsMemory && m_pMemory != nullptr)
        MemoryManager::Free(m_pMemory);
    m_pMemory = memory;
    m_pData = data;
    m_blockBytes = blockBytes;
    m_ownsMemory = true;
    m_size = newSize;
    // A position at or past the new end restarts at 0. The writing methods ask for a size above
    // the position when they have bytes to store, so theirs is kept.
    if (m_position >= newSize)
    {
        m_position = 0;
        m_wrapPhase = 0;
    }
    m_usedSize = std::min(std::max(m_usedSize, m_position), newSize);
    return m_usedSize;
}

// Returns bytes, not elements. Unlike Write, it stores what fits in a fixed buffer: size 10,
// position 8 and 5 bytes store 2. A grow buffer is enlarged to exactly the size needed.
int32_t IBuffer::WriteBlock(const void* source, int32_t elementSize, int32_t count)
{
    if (source == nullptr)
        return 0;
    const int64_t n = int64_t{elementSize} * count;
    if (n <= 0)
    {
        ExtendUsedSize(m_position);
        return 0;
    }
    if (n > INT32_MAX)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (m_type == BUFFER_GROW)
    {
        m_position = std::max(m_position, 0);
        if (m_position + n > INT32_MAX)
            return 0;
        if (m_position + n > m_size)
            Resize(static_cast<int32_t>(m_position + n));
    }
    else if (m_size < 1)
        return 0;
    else if (Wraps())
    {
        // Size 8, position 6 and 5 bytes put 2 at 6 and 3 at 0, leaving position 3. A source
        // longer than the buffer overwrites its own earlier bytes.
        int64_t p = Buffer_WrapOffset(m_position, m_size);
        int64_t written = 0;
        while (written < n)
        {
            const int64_t piece = std::min(n - written, m_size - p);
            std::memcpy(m_pData + p, bytes + written, static_cast<size_t>(piece));
            ExtendUsedSize(p + piece);
            written += piece;
            p = (p + piece) % m_size;
        }
        m_position = static_cast<int32_t>(p);
        return static_cast<int32_t>(n);
    }
    int64_t count64 = n;
    if (m_type != BUFFER_GROW)
    {
        if (m_position >= m_size || m_position < 0)
            return 0;
        count64 = std::min<int64_t>(n, m_size - m_position);
    }
    std::memcpy(m_pData + m_position, bytes, static_cast<size_t>(count64));
    m_position += static_cast<int32_t>(count64);
    ExtendUsedSize(m_position);
    return static_cast<int32_t>(count64);
}

// Stops at the size, not the used size: size 8, position 5 and a request for 6 bytes give 3. A
// wrap buffer delivers the full request, repeating its content if needed.
int32_t IBuffer::ReadBlock(void* destination, int32_t elementSize, int32_t count)
{
    if (destination == nullptr)
        return 0;
    const int64_t n = int64_t{elementSize} * count;
    if (n <= 0 || n > INT32_MAX || m_size <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(destination);
    if (Wraps())
    {
        int64_t p = Buffer_WrapOffset(m_position, m_size);
        int64_t taken = 0;
        while (taken < n)
        {
            const int64_t piece = std::min(n - taken, m_size - p);
            std::memcpy(bytes + taken, m_pData + p, static_cast<size_t>(piece));
            taken += piece;
            p = (p + piece) % m_size;
        }
        m_position = static_cast<int32_t>(p);
        return static_cast<int32_t>(n);
    }
    const int32_t p = std::max(m_position, 0);
    if (p >= m_size)
        return 0;
    const int64_t taken = std::min<int64_t>(n, m_size - p);
    std::memcpy(bytes, m_pData + p, static_cast<size_t>(taken));
    m_position = p + static_cast<int32_t>(taken);
    return static_cast<int32_t>(taken);
}

int32_t IBuffer::WriteString(const char* text)
{
    RValue_SetString(&m_scratch, text != nullptr ? text : "\x04");
    const int32_t result = Write(BUFFER_STRING, &m_scratch);
    ResetScratch();
    return result;
}

char* IBuffer::ReadString()
{
    char* text = nullptr;
    // The copy has to be made before ResetScratch, which releases the string it is read from.
    if (Read(BUFFER_STRING, &m_scratch) == 0 && RValue_GetKind(&m_scratch) == VALUE_STRING && m_scratch.pRefString != nullptr)
        text = VM_StrDup(RefString_Text(m_scratch.pRefString));
    ResetScratch();
    return text;
}

// The result code of Read is ignored: past the end it leaves -3 in the value, which looks the same
// as a stored -3.
int32_t IBuffer::ReadS32()
{
    RValue value;
    value.flags = 0;
    RValue_InitUnset(&value);
    Read(BUFFER_S32, &value);
    const int32_t result = RValue_ToInt32(&value);
    RValue_Destroy(&value);
    return result;
}
