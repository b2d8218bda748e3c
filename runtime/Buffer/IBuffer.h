// The runner's byte buffer: a block with a position and a used size, with
// typed sequential reads and writes. Also the runner's serialisation stream.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

enum BufferType : int32_t
{
    BUFFER_FIXED = 0,
    BUFFER_GROW = 1,
    BUFFER_WRAP = 2,
    BUFFER_FAST = 3,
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

class IBuffer
{
public:
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0 success, -1 invalid kind, -2 no room.
    virtual int32_t Write(int32_t kind, const RValue* value);
    // 0 success, -1 failure; a read past the end gives the number -3.
    virtual int32_t Read(int32_t kind, RValue* out);
    // base 0 start, 1 relative, 2 end; returns the new position.
    virtual int32_t Seek(int32_t base, int32_t offset);

    int32_t WriteString(const char* text);
    // A new memory-managed copy of the next string (VM_Free it), or null.
    char* ReadString();
    int32_t ReadS32();

    uint8_t* m_pMemory = nullptr;
    uint8_t* m_pData = nullptr;
    int32_t m_size = 0;
    int32_t m_alignment = 1;
    int32_t m_type = BUFFER_GROW;
    int32_t m_position = 0;
    int32_t m_usedSize = 0;
    RValue m_scratch;

private:
    bool MakeRoom(int32_t bytes);
    int32_t WriteRaw(const void* bytes, int32_t count);
    bool ReadRaw(void* bytes, int32_t count);
};
