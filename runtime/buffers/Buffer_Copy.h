// The copy routine of every bulk buffer operation: a byte range of a source
// block into a buffer or a plain block, either side optionally wrapping
// around its end.
#pragma once

#include <cstdint>

class IBuffer;

// count < 0 copies the whole source. Returns the end offset in the buffer,
// or -1 when nothing could be placed. A grow buffer grows when mayGrow is set.
int32_t Buffer_CopyMemoryToBuffer(IBuffer* buffer, const void* source, int32_t sourceSize, int32_t sourceOffset,
                                  int32_t count, int32_t destinationOffset, bool mayGrow, bool destinationWraps,
                                  bool sourceWraps);
// The same copy into a plain block of destinationSize bytes.
int32_t Buffer_CopyMemory(void* destination, int32_t destinationSize, const void* source, int32_t sourceSize,
                          int32_t sourceOffset, int32_t count, int32_t destinationOffset, bool destinationWraps,
                          bool sourceWraps);
