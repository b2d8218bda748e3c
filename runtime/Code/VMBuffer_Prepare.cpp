#include "runtime/Code/VMBuffer.h"

#include "runtime/Code/VM_Handlers.h"
#include "runtime/Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Code pointer -> the buffer that owns the tables prepared for that code.
std::unordered_map<const uint8_t*, VMBuffer*>& PreparedOwners()
{
    static std::unordered_map<const uint8_t*, VMBuffer*> owners;
    return owners;
}

uint32_t ReadWord(const uint8_t* code, int32_t offset)
{
    uint32_t word;
    std::memcpy(&word, code + offset, 4);
    return word;
}

VMHandler ChooseHandler(uint32_t word)
{
    if (VM_Slot(word) == 7 && (word & 0xf00) == 0 && VM_FirstType(word) == VM_INT && VM_SecondType(word) == VM_VAR)
        return ConvIntToVar;
    return VMOpcodeTable[VM_Slot(word)];
}

} // namespace

void VMBuffer::Prepare(VMBuffer* buffer)
{
    if (buffer->m_pHandlers != nullptr)
        return;
    auto& owners = PreparedOwners();
    const auto found = owners.find(buffer->m_pCode);
    if (found != owners.end())
    {
        buffer->m_pHandlers = found->second->m_pHandlers;
        buffer->m_pInstructionIndex = found->second->m_pInstructionIndex;
        return;
    }
    owners.emplace(buffer->m_pCode, buffer);
    const int32_t length = buffer->m_length & ~3;
    int32_t count = 0;
    for (int32_t offset = 0; offset < length; offset += VM_InstructionSize(ReadWord(buffer->m_pCode, offset)))
        ++count;
    const int32_t words = length / 4;
    buffer->m_pHandlers = static_cast<VMHandler*>(
        MemoryManager::Alloc(sizeof(VMHandler) * (count + 1), __FILE__, __LINE__, true));
    buffer->m_pInstructionIndex =
        static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * (words + 1), __FILE__, __LINE__, true));
    std::fill_n(buffer->m_pInstructionIndex, words, -1);
    int32_t n = 0;
    for (int32_t offset = 0; offset < length; ++n)
    {
        const uint32_t word = ReadWord(buffer->m_pCode, offset);
        buffer->m_pInstructionIndex[offset / 4] = n;
        buffer->m_pHandlers[n] = ChooseHandler(word);
        offset += VM_InstructionSize(word);
    }
}

// Removing the owner's entry keeps later preparations from copying freed
// tables; buffers that shared them must not outlive their owner.
void VMBuffer::ReleasePrepared(VMBuffer* buffer)
{
    auto& owners = PreparedOwners();
    const auto found = owners.find(buffer->m_pCode);
    if (found != owners.end() && found->second == buffer)
    {
        MemoryManager::Free(buffer->m_pHandlers);
        MemoryManager::Free(buffer->m_pInstructionIndex);
        owners.erase(found);
    }
    buffer->m_pHandlers = nullptr;
    buffer->m_pInstructionIndex = nullptr;
}
