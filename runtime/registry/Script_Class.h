// A script of the game data: its name, its code index and, once the game's
// code is bound, its code object or its native code-table entry.
#pragma once

#include <cstdint>

class CCode;
struct CodeTableEntry;

class CScript
{
public:
    CScript(const char* name, int32_t codeIndex);
    virtual ~CScript() = default;
    CScript(const CScript&) = delete;
    CScript& operator=(const CScript&) = delete;

    CCode* GetCode() const { return m_pCode; }
    const char* GetName() const { return m_pName; }
    int32_t GetCodeIndex() const { return m_codeIndex; }

    CCode* m_pCode = nullptr;            // bytecode games
    CodeTableEntry* m_pEntry = nullptr;  // native games
    void* m_pReserved = nullptr;
    int32_t m_codeIndex;
    const char* m_pName;                 // inside the image, or ""
    int32_t m_trailing = 0;
};
