// Cells of the interpreter stack: bounds checks against the frame's stack
// start and typed reads and writes (cells are byte-addressed, unaligned).
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/code/VM_Frame.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Grows the stack block when sp is close to its low end; returns the moved
// sp, or null after the overflow error when the stack cannot grow.
uint8_t* VM_StackCheck(uint8_t* sp, VMFrame* frame);
// Grows the block until bytes more fit above the safety margin; null as above.
uint8_t* VM_StackReserve(uint8_t* sp, VMFrame* frame, int64_t bytes);

// True when bytes can be popped; otherwise raises the underflow error.
bool VM_CanPop(VMFrame* frame, const uint8_t* sp, int32_t bytes);

template <typename T> T VM_Load(const uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

template <typename T> void VM_Store(uint8_t* p, T value) { std::memcpy(p, &value, sizeof(T)); }

// A value made of its parts, stored as one 16-byte piece: a later load of
// the whole value then takes it straight from the store (a value stored in
// parts would make that load wait for them to reach the cache).
inline void VM_StoreWhole(uint8_t* p, const RValue& value)
{
#if defined(__SSE2__)
    int64_t low;
    int64_t high;
    std::memcpy(&low, &value, 8);
    std::memcpy(&high, reinterpret_cast<const uint8_t*>(&value) + 8, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_set_epi64x(high, low));
#else
    std::memcpy(p, &value, sizeof value);
#endif
}

// Releases what a cell of the type owns (string records, owned values).
void VM_ReleaseCell(int32_t type, uint8_t* cell);

// Runs an instruction's work on its input cells (second type VM_NONE for
// one): should a runtime error unwind out of the work before it consumes
// them, they are released on the way. Only the error path pays for this.
template <typename Work>
uint8_t* VM_WithInputs(int32_t firstType, uint8_t* firstCell, int32_t secondType, uint8_t* secondCell, Work&& work)
{
    try
    {
        return work();
    }
    catch (...)
    {
        VM_ReleaseCell(firstType, firstCell);
        VM_ReleaseCell(secondType, secondCell);
        throw;
    }
}
