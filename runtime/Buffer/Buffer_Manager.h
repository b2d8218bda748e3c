// The table of script buffers: scripts name a buffer by its index.
#pragma once

#include "runtime/Code/RValue.h"

#include <cstdint>

class IBuffer;

// The buffer at index, or null (out of range or free).
IBuffer* BufferManager_Get(int32_t index);
// IBuffer::Write on the buffer at index; an invalid index is reported and gives -1.
int32_t BufferManager_Write(int32_t index, int32_t kind, const RValue* value);
