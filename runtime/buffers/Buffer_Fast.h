// The fast script buffer: single bytes only, with no alignment, wrapping or
// growth, so its sequential and random access are plain byte moves.
#pragma once

#include "runtime/buffers/IBuffer.h"

class Buffer_Fast final : public IBuffer
{
public:
    using IBuffer::IBuffer;

    // Kind 1 only (else -4); -2 at the end.
    int32_t Write(int32_t kind, const RValue* value) override;
    // Kind 1 only (else -4); -2 at the end with the number 0. Bytes read back
    // as numbers.
    int32_t Read(int32_t kind, RValue* out) override;
    void Peek(int32_t offset, int32_t kind, RValue* out) override;
    void Poke(int32_t offset, int32_t kind, const RValue* value) override;
};
