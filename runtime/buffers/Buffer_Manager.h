// The table of script buffers: scripts name a buffer by its index. A new
// buffer takes the lowest free slot; the table doubles when full (32 slots
// at first). "Buffer_Alloc" serialises slot reservation, since runner code
// on other threads may create buffers.
#pragma once

#include "runtime/buffers/BufferManager_FreeAll.h"
#include "runtime/code/RValue.h"

#include <cstdint>

class IBuffer;

// Reserves the lowest free slot; it stays taken until a buffer is stored.
int32_t BufferManager_AllocIndex();
// Puts a buffer into a reserved slot.
void BufferManager_Store(int32_t index, IBuffer* buffer);
// A new buffer of types 0-4 (3 fast, the others standard); another type is
// reported and gives an index whose slot stays free.
int32_t BufferManager_Create(int32_t size, int32_t type, int32_t alignment);
// A buffer over data of size bytes, used size = size. A fast buffer holds a
// copy (the caller keeps its block); other types use the block itself and
// release it with the buffer when owns is set.
int32_t BufferManager_CreateFromMemory(uint8_t* data, int32_t size, bool owns, int32_t type, int32_t alignment);
// The buffer at index, or null (out of range or free).
IBuffer* BufferManager_Get(int32_t index);
// The buffer at index; an invalid index is reported ("Illegal Buffer Index")
// and gives null.
IBuffer* BufferManager_GetReported(int32_t index);
// Number of live buffers; highest is -1 when there is none.
int32_t BufferManager_Count(int32_t* highest, int32_t* capacity);
// IBuffer::Write / IBuffer::WriteBytes (kind 1) on the buffer at index; an
// invalid index is reported and gives -1.
int32_t BufferManager_Write(int32_t index, int32_t kind, const RValue* value);
int32_t BufferManager_WriteBytes(int32_t index, const void* data, int32_t count);
