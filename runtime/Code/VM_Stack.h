// Cells of the interpreter stack: bounds checks against the frame's stack
// start and typed reads and writes (cells are byte-addressed, unaligned).
#pragma once

#include "runtime/Code/RValue.h"
#include "runtime/Code/VM_Frame.h"

#include <cstring>
#include <exception>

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

// Releases what a cell of the type owns (string records, owned values).
void VM_ReleaseCell(int32_t type, uint8_t* cell);

// An instruction's input cell, released should a runtime error unwind out of
// the instruction before it consumes the cell itself.
class VMInputGuard
{
public:
    VMInputGuard(int32_t type, uint8_t* cell) : m_type(type), m_cell(cell), m_exceptions(std::uncaught_exceptions()) {}
    VMInputGuard(const VMInputGuard&) = delete;
    VMInputGuard& operator=(const VMInputGuard&) = delete;
    ~VMInputGuard()
    {
        if (std::uncaught_exceptions() > m_exceptions)
            VM_ReleaseCell(m_type, m_cell);
    }

private:
    int32_t m_type;
    uint8_t* m_cell;
    int m_exceptions;
};
