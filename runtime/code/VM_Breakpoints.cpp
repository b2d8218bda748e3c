/*
 * Patches breakpoint words into bytecode and takes them out again, from one fixed table shared by
 * all functions here. Setting or clearing an entry changes only the table; applying and removing
 * change the code. The break handler removes all words, runs the original instruction, then
 * applies them again.
 */
#include "runtime/code/VM_Breakpoints.h"

#include "runtime/debug/Debug_PauseState.h"

#include <array>
#include <cstring>

uint8_t* const VM_BREAKPOINT_FREE = reinterpret_cast<uint8_t*>(uintptr_t{0xFFFFFFFFu});

namespace {

void Free(VMBreakpoint& b) { b = VMBreakpoint{0, VM_BREAKPOINT_FREE, 0, nullptr}; }

std::array<VMBreakpoint, VM_BREAKPOINT_COUNT> FreeTable()
{
    std::array<VMBreakpoint, VM_BREAKPOINT_COUNT> table;
    for (VMBreakpoint& b : table)
        Free(b);
    return table;
}

// Zero-filled entries would not do: Used would take their null address as set, and applying would
// write there.
std::array<VMBreakpoint, VM_BREAKPOINT_COUNT> s_breakpoints = FreeTable();

bool Used(const VMBreakpoint& b) { return b.address != VM_BREAKPOINT_FREE; }

void WriteWord(uint8_t* address, uint32_t word) { std::memcpy(address, &word, 4); }

} // namespace

void VM_ClearBreakpoints()
{
    for (VMBreakpoint& b : s_breakpoints)
        Free(b);
}

void VM_SetBreakpoint(uint8_t* address, int32_t conditionLength, const uint8_t* condition)
{
    // A second entry made after applying would save 0xFFFF0000 as the original word.
    if (VM_FindBreakpoint(address) != nullptr)
        return;
    for (VMBreakpoint& b : s_breakpoints)
    {
        if (Used(b))
            continue;
        std::memcpy(&b.savedWord, address, 4);
        b.address = address;
        b.conditionLength = conditionLength;
        b.condition = condition;
        return;
    }
}

// The code is not restored here, so remove the words first, while savedWord is still known.
void VM_ClearBreakpoint(uint8_t* address)
{
    for (VMBreakpoint& b : s_breakpoints)
        if (b.address == address)
            Free(b);
}

void VM_ApplyBreakpoints()
{
    if (Debug_PauseState.quitting)
        return;
    for (const VMBreakpoint& b : s_breakpoints)
        if (Used(b))
            WriteWord(b.address, VM_BREAKPOINT_WORD);
}

void VM_RemoveAllBreakpoints()
{
    for (const VMBreakpoint& b : s_breakpoints)
        if (Used(b))
            WriteWord(b.address, b.savedWord);
}

const VMBreakpoint* VM_FindBreakpoint(const uint8_t* address)
{
    for (const VMBreakpoint& b : s_breakpoints)
        if (b.address == address)
            return &b;
    return nullptr;
}

uint32_t VM_WordBeneathBreakpoint(const uint8_t* address, uint32_t word)
{
    if (word != VM_BREAKPOINT_WORD)
        return word;
    const VMBreakpoint* b = VM_FindBreakpoint(address);
    // A break word that belongs to the code itself has no entry and comes back unchanged.
    return b != nullptr ? b->savedWord : word;
}
