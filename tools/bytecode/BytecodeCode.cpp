/*
 * Wraps assembled bytecode in a CCode that can run outside a game data file, copying the bytes
 * into a buffer of its own.
 */
#include "tools/bytecode/BytecodeCode.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/CCode.h"
#include "runtime/code/VMBuffer.h"

#include <cstring>

std::unique_ptr<CCode> Bytecode_NewCode(const std::vector<uint8_t>& bytes, const char* name, int32_t argumentCount)
{
    // An index past every code table binds nothing.
    auto code = std::make_unique<CCode>(1 << 29, 0);
    auto* buffer = new VMBuffer();
    buffer->m_length = static_cast<int32_t>(bytes.size());
    // Four bytes more than m_length are requested, so empty bytecode still asks for a nonzero
    // size.
    buffer->m_pCode = static_cast<uint8_t*>(MemoryManager::Alloc(bytes.size() + 4, __FILE__, __LINE__, true));
    if (!bytes.empty())
        std::memcpy(buffer->m_pCode, bytes.data(), bytes.size());
    code->m_pBytecode = buffer;
    code->m_pName = name;
    code->m_argumentCount = argumentCount;
    return code;
}
