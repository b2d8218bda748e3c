// The runner's byte buffer: a block with a position, a used size, an
// alignment and one of four behaviours at its end (fixed, grow, wrap, fast),
// with typed sequential reads and writes, random access, raw blocks and the
// bulk operations over byte ranges. Also the runner's serialisation stream.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

enum BufferType : int32_t
{
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
    BUFFER_VERTEX = 4, // behaves as fixed
};

enum BufferDataKind : int32_t
{
    BUFFER_U8 = 1,
    BUFFER_S8 = 2,
    BUFFER_U16 = 3,
    BUFFER_S16 = 4,
    BUFFER_U32 = 5,
    BUFFER_S32 = 6,
    BUFFER_F16 = 7,
    BUFFER_F32 = 8,
    BUFFER_F64 = 9,
    BUFFER_BOOL = 10,
    BUFFER_STRING = 11,
    BUFFER_U64 = 12,
    BUFFER_TEXT = 13,
};

// Result codes of the sequential operations.
enum BufferResult : int32_t
{
    BUFFER_OK = 0,
    BUFFER_INVALID_KIND = -1,
    BUFFER_NO_ROOM = -2,
    BUFFER_UNSUPPORTED_KIND = -4,
};

class IBuffer
{
public:
    // size bytes, cleared, at the requested alignment (see Buffer_Alignment).
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    // Over the caller's memory, unrounded; owns: release it with the buffer.
    IBuffer(uint8_t* data, int32_t size, int32_t type, int32_t alignment, bool owns);
    // An empty grow buffer with no memory.
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // Sequential typed access at the aligned position.
    // 0, -1 invalid kind or missing text, -2 no room.
    virtual int32_t Write(int32_t kind, const RValue* value);
    // Raw bytes at the position, no alignment; -4 unless kind is 1.
    virtual int32_t WriteBytes(int32_t kind, const void* source, int32_t count);
    // 0, or -1 on any failure; a read past the end gives the number -3.
    virtual int32_t Read(int32_t kind, RValue* out);
    // base 0 start, 1 relative, 2 end; returns the new position.
    virtual int32_t Seek(int32_t base, int32_t offset);
    // Random access; the position is neither used nor moved.
    virtual void Peek(int32_t offset, int32_t kind, RValue* out);
    virtual void Poke(int32_t offset, int32_t kind, const RValue* value);

    // Bulk operations over byte ranges (see the range rules in IBuffer_Range.cpp).
    // A failed save is named in the log: the builtins that save tell the
    // script nothing of it.
    virtual bool SaveToFile(const char* name, int32_t offset, int32_t size);
    virtual bool LoadFromFile(const char* name, int32_t sourceOffset, int32_t size, int32_t destinationOffset);
    virtual void Base64Encode(RValue* out, int32_t offset, int32_t size);
    virtual bool Base64Decode(const char* text, int32_t offset, int32_t size);
    virtual void Md5(RValue* out, int32_t offset, int32_t size);
    virtual void Sha1(RValue* out, int32_t offset, int32_t size);
    virtual void Crc32(RValue* out, int32_t offset, int32_t size);
    // Returns the used size afterwards. A negative size counts as 0.
    virtual int32_t Resize(int32_t newSize);
    virtual void CopyTo(int32_t offset, int32_t size, IBuffer* destination, int32_t destinationOffset);
    virtual void Fill(int32_t offset, int32_t size, int32_t kind, const RValue* value, int32_t stride, bool clearGaps);
    virtual void GetSurface(int32_t surface);
    virtual void SetSurface(int32_t surface, int32_t offset);
    // A new memory-managed block the caller owns, or null.
    virtual uint8_t* Compress(int32_t offset, int32_t size, int32_t* outLength);
    virtual uint8_t* Decompress(int32_t* outLength);

    // Runner stream operations: no alignment. Bytes written or read.
    int32_t WriteBlock(const void* source, int32_t elementSize, int32_t count);
    int32_t ReadBlock(void* destination, int32_t elementSize, int32_t count);
    // A kind-11 string; a null text writes the one-byte text 0x04.
    int32_t WriteString(const char* text);
    // A new memory-managed copy of the next string (VM_Free it), or null.
    char* ReadString();
    int32_t ReadS32();

    // used size = min(max(used size, end), size).
    void ExtendUsedSize(int64_t end);
    bool Wraps() const { return m_type == BUFFER_WRAP; }

    uint8_t* m_pMemory = nullptr;
    uint32_t m_blockBytes = 0;
    uint8_t* m_pData = nullptr;
    int32_t m_size = 0;
    int32_t m_alignment = 1;
    int32_t m_type = BUFFER_GROW;
    int32_t m_position = 0;
    int32_t m_usedSize = 0;
    int32_t m_wrapPhase = 0;
    RValue m_scratch;
    bool m_ownsMemory = true;
    int32_t m_inUseCount = 0;

protected:
    // Moves the position to the alignment grid; a wrap buffer's position
    // past its end is brought back inside. False for a wrap buffer of size 0.
    bool AlignPosition();
    // One byte at the position of a wrap buffer, which then moves on,
    // wrapping to 0 and advancing the phase at the end.
    void StepWrapPosition();
    void ResetScratch();
};

// The stored alignment for a requested one: the smallest power of two at
// least (requested AND 0x1FF), and at least 1.
int32_t Buffer_Alignment(int32_t requested);
// offset reduced into 0 .. size-1 (size > 0).
int64_t Buffer_WrapOffset(int64_t offset, int64_t size);
