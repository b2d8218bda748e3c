// Code objects: every piece of game code the runner can run (script, object
// event, room creation code, global initialisation or game-end block) points
// at a translated native function of the game module, carries bytecode, or
// holds a constant value. Every code object is kept in one global list.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

struct CodeTableEntry;
class VMBuffer;

enum CodeKind : uint8_t
{
    CODE_KIND_CONSTANT = 3, // kinds 1 and 2 are runnable code
};

class CCode
{
public:
    // index: the code entry (bit 31 is kept as a flag); kind: the creator's
    // kind, stored as kind + 1.
    CCode(int32_t index, int32_t kind);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    // The code's statics struct, made on first use.
    static ZqObjectBase* GetStaticStruct(CCode* code);

    CCode* m_pNext = nullptr;
    uint8_t m_kind = 0;
    const char* m_pSource;
    const char* m_pSourceCopy;
    RValue m_constant;
    VMBuffer* m_pBytecode = nullptr;
    VMBuffer* m_pDebugInfo = nullptr;
    const char* m_pName = nullptr;
    int32_t m_index = 0;
    CodeTableEntry* m_pNative = nullptr;
    bool m_unlinked = false;
    uint32_t m_scriptOrOwnerOffset = 0; // native: 1 for the script signature; bytecode: owner offset
    uint16_t m_localsCount = 0;
    int32_t m_argumentCount = 0;
    int32_t m_flags = 0;
    ZqObjectBase* m_pStatics = nullptr;
    // Whether the bytecode passed the check before its first run: 0 not
    // checked yet, 1 passed, 2 failed.
    uint8_t m_bytecodeChecked = 0;
};

// The list of code objects: newest first.
extern CCode* g_pFirstCode;
extern int32_t g_CodeObjectCount;

// A new statics struct, kept alive by the root container.
ZqObjectBase* Code_NewStaticStruct();

// Memory with the code module's tag, not cleared.
void* Code_Alloc(uint64_t bytes);
void* Code_ReAlloc(void* block, uint64_t bytes);
