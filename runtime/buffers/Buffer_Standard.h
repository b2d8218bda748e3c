// The script buffer of types fixed, grow, wrap and vertex: the base
// behaviour unchanged.
#pragma once

#include "runtime/buffers/IBuffer.h"

class Buffer_Standard final : public IBuffer
{
public:
    using IBuffer::IBuffer;
};
