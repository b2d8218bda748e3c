// The debugger's breakpoint table: each entry keeps the instruction word it
// replaces with the breakpoint word, and an optional condition.
#pragma once

#include <cstdint>

constexpr uint32_t VM_BREAKPOINT_WORD = 0xFFFF0000u;
constexpr int32_t VM_BREAKPOINT_COUNT = 256;

struct VMBreakpoint
{
    uint32_t savedWord;
    uint8_t* address; // VM_BREAKPOINT_FREE for a free entry
    int32_t conditionLength;
    const uint8_t* condition; // null: unconditional
};

extern uint8_t* const VM_BREAKPOINT_FREE;

// Every entry free, saved words 0.
void VM_ClearBreakpoints();
// Takes the first free entry for the address, keeping the word now there;
// an address already set keeps its first condition; a full table changes
// nothing. Does not write the breakpoint word.
void VM_SetBreakpoint(uint8_t* address, int32_t conditionLength, const uint8_t* condition);
// Frees the entry of the address.
void VM_ClearBreakpoint(uint8_t* address);
// Writes the breakpoint word at every set entry, unless the debugger is quitting.
void VM_ApplyBreakpoints();
// Writes every set entry's saved word back (the entries stay set).
void VM_RemoveAllBreakpoints();
// The entry set at the address, or null.
const VMBreakpoint* VM_FindBreakpoint(const uint8_t* address);
// The word the code holds at the address apart from a breakpoint: the saved
// word when a set breakpoint's word stands there, else the word itself.
uint32_t VM_WordBeneathBreakpoint(const uint8_t* address, uint32_t word);
