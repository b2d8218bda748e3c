// The bytecode of one code object (and the words of its debug record): the
// byte length, the two counts of the code entry and the code itself. The
// interpreter adds its prepared tables.
#pragma once

#include "runtime/code/VM_Bytecode.h"

#include <cstdint>
#include <vector>

class VMBuffer
{
public:
    VMBuffer() = default;
    // Frees the code only when it was made at run time (outside the loaded
    // game data image).
    virtual ~VMBuffer();
    VMBuffer(const VMBuffer&) = delete;
    VMBuffer& operator=(const VMBuffer&) = delete;

    int32_t m_length = 0;          // bytes of bytecode
    uint16_t m_localsCount = 0;
    uint16_t m_argumentCount = 0;
    uint8_t* m_pCode = nullptr;
    // Prepared on first run: one handler per instruction (plus a null), and
    // per code word its instruction number or -1 (plus a trailing 0).
    // Buffers over the same code share the first one's tables.
    VMHandler* m_pHandlers = nullptr;
    int32_t* m_pInstructionIndex = nullptr;
    // Per instruction (plus one past the last) the record of the prepared
    // loop; the count of distinct local variables that its operations name
    // (a call's row of cells).
    VMDecoded* m_pDecoded = nullptr;
    int32_t m_localSlotCount = 0;
    // The pushenv offsets whose target the check found computed at run
    // time (sorted): there a stack-top target is refused.
    std::vector<int32_t> m_computedWithTargets;

    static void Prepare(VMBuffer* buffer);
    static void ReleasePrepared(VMBuffer* buffer);
};
