/*
 * Turns a block of bytecode into two tables when it is first prepared: one handler per
 * instruction, and an index from code word to instruction number. Buffers with the same code
 * pointer share the tables of the first one prepared, which PreparedOwners records as their owner.
 * ReleasePrepared frees the tables only when called for that owner; for other buffers it just
 * clears their pointers.
 */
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
    // Copying the bytes avoids an unaligned or wrongly typed read.
    uint32_t word;
    std::memcpy(&word, code + offset, 4);
    return word;
}

constexpr int32_t kSlotPop = 5;
constexpr int32_t kSlotConv = 7;
constexpr int32_t kSlotCall = 25;
constexpr int32_t kLocal = -7;
constexpr int32_t kScriptBase = 100000;
constexpr int32_t kScriptLimit = 500000;
constexpr int32_t kScriptByArgument = 499999;

// The handler of the instruction at offset: a fast path for four shapes,
// else the opcode table's handler.
VMHandler ChooseHandler(const uint8_t* code, int32_t offset, int32_t length)
{
    const uint32_t word = ReadWord(code, offset);
    // An instruction cut off by the end of the code counts as having no operand, so its operand
    // word is not read.
    const bool operand = (word & VM_OPERAND_BIT) != 0 && offset + VM_InstructionSize(word) <= length;
    const int32_t slot = VM_Slot(word);
    if ((word & (VM_ONE_TYPE_BIT | VM_BRANCH_BIT)) == 0 && slot == kSlotPop && operand &&
        VM_FirstType(word) == VM_VAR && VM_SecondType(word) == VM_VAR && VM_Field(word) == kLocal)
        return PopLocalFast;
    if (slot == kSlotConv && (word & 0xf00) == 0 && VM_FirstType(word) == VM_INT && VM_SecondType(word) == VM_VAR)
        return ConvIntToVar;
    if (slot == kSlotCall && operand && VM_FirstType(word) == VM_INT)
    {
        const auto m = static_cast<int32_t>(ReadWord(code, offset + 4));
        // Operands 100000 to 500000 except 499999 take the script path and 0 to 99999 the builtin
        // path; 499999, negative and larger values fall through to the opcode table.
        if (m >= kScriptBase && m <= kScriptLimit && m != kScriptByArgument)
            return CallScriptFast;
        if (m >= 0 && m < kScriptBase)
            return CallBuiltinFast;
    }
    return VMOpcodeTable[slot];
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
    // Rounds down to whole words: a length of 14 gives 12 bytes, so 3 words.
    const int32_t length = buffer->m_length & ~3;
    int32_t count = 0;
    // This pass must step exactly as the filling loop below does, since its count sizes the
    // handler table.
    for (int32_t offset = 0; offset < length; offset += VM_InstructionSize(ReadWord(buffer->m_pCode, offset)))
        ++count;
    const int32_t words = length / 4;
    buffer->m_pHandlers = static_cast<VMHandler*>(
        MemoryManager::Alloc(sizeof(VMHandler) * (count + 1), __FILE__, __LINE__, true));
    buffer->m_pInstructionIndex =
        static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * (words + 1), __FILE__, __LINE__, true));
    // Operand words keep -1, which marks offsets where no instruction starts: an 8-byte
    // instruction followed by a 4-byte one gives 0, -1, 1.
    std::fill_n(buffer->m_pInstructionIndex, words, -1);
    int32_t n = 0;
    for (int32_t offset = 0; offset < length; ++n)
    {
        const uint32_t word = ReadWord(buffer->m_pCode, offset);
        buffer->m_pInstructionIndex[offset / 4] = n;
        buffer->m_pHandlers[n] = ChooseHandler(buffer->m_pCode, offset, length);
        offset += VM_InstructionSize(word);
    }
}

// Removing the owner's entry keeps later preparations from copying freed
// tables; buffers that shared them must not outlive their owner.
void VMBuffer::ReleasePrepared(VMBuffer* buffer)
{
    auto& owners = PreparedOwners();
    const auto found = owners.find(buffer->m_pCode);
    // A matching code pointer is not enough, because a buffer sharing the tables finds the same
    // entry.
    if (found != owners.end() && found->second == buffer)
    {
        MemoryManager::Free(buffer->m_pHandlers);
        MemoryManager::Free(buffer->m_pInstructionIndex);
        owners.erase(found);
    }
    buffer->m_pHandlers = nullptr;
    buffer->m_pInstructionIndex = nullptr;
}
