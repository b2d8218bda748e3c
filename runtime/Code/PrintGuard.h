// Guards the value-to-text writer against cycles: the addresses of the
// arrays and structs being written, kept sorted, with the count of writer
// calls in progress and of containers enclosing the value being written.
#pragma once

#include <cstdint>

// Brackets one call of the writer; the outermost call starts with an empty guard.
class PrintGuardCall
{
public:
    PrintGuardCall();
    ~PrintGuardCall();
    PrintGuardCall(const PrintGuardCall&) = delete;
    PrintGuardCall& operator=(const PrintGuardCall&) = delete;
};

// Enters an array or struct into the guard for the life of the scope;
// Entered() is false when it was already being written.
class PrintGuardEntry
{
public:
    explicit PrintGuardEntry(const void* address);
    ~PrintGuardEntry();
    PrintGuardEntry(const PrintGuardEntry&) = delete;
    PrintGuardEntry& operator=(const PrintGuardEntry&) = delete;

    bool Entered() const { return m_index >= 0; }

private:
    const void* m_address;
    int32_t m_index;
};

// Number of arrays and structs enclosing the value being written.
int32_t PrintGuard_Depth();
