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

    // True for the call that began with an empty guard: the one to report
    // a container refused for its depth.
    bool Outermost() const { return m_outermost; }

private:
    bool m_outermost;
};

// Enters an array or struct into the guard for the life of the scope;
// Entered() is false when it was already being written, or when it lies
// deeper than values may nest (TooDeep(); once one is refused, so is every
// container after it until the outermost call ends, and the writer stops).
class PrintGuardEntry
{
public:
    explicit PrintGuardEntry(const void* address);
    ~PrintGuardEntry();
    PrintGuardEntry(const PrintGuardEntry&) = delete;
    PrintGuardEntry& operator=(const PrintGuardEntry&) = delete;

    bool Entered() const { return m_index >= 0; }
    bool TooDeep() const { return m_tooDeep; }

private:
    const void* m_address;
    int32_t m_index;
    bool m_tooDeep = false;
};

// Whether a container was refused for its depth since the outermost call began.
bool PrintGuard_TooDeep();

// Number of arrays and structs enclosing the value being written.
int32_t PrintGuard_Depth();
