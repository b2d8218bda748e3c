#include "runtime/code/VMBuffer.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/VM_FastPaths.h"
#include "runtime/code/VM_Fused.h"
#include "runtime/code/VM_Handlers.h"
#include "runtime/objects/InstanceIds.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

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

constexpr int32_t kSlotPop = 5;
constexpr int32_t kSlotConv = 7;
constexpr int32_t kSlotCall = 25;

// An instruction whose operand would run past the end of the code is
// reported, never run: its handler would read past the code.
VM_HANDLER(RunsPastTheEnd)
{
    static_cast<void>(operand);
    VM_FatalError(frame, "Instruction %08x at 0x%08x runs past the end of the code", word,
                  static_cast<uint32_t>(frame->currentOffset));
    return sp;
}

// The handler of the instruction at offset: a fast path for four shapes,
// else the opcode table's handler.
VMHandler ChooseHandler(const uint8_t* code, int32_t offset, int32_t length)
{
    const uint32_t word = ReadWord(code, offset);
    if (offset + VM_InstructionSize(word) > length)
        return RunsPastTheEnd;
    const bool operand = (word & VM_OPERAND_BIT) != 0 && offset + VM_InstructionSize(word) <= length;
    const int32_t slot = VM_Slot(word);
    // Only a reference whose instance is the word's own names the locals:
    // one taken from the stack names whatever the stack holds.
    if ((word & (VM_ONE_TYPE_BIT | VM_BRANCH_BIT)) == 0 && slot == kSlotPop && operand &&
        VM_FirstType(word) == VM_VAR && VM_SecondType(word) == VM_VAR && VM_Field(word) == INSTANCE_ID_LOCAL &&
        (ReadWord(code, offset + 4) & 0x20000000u) != 0)
        return PopLocalFast;
    if (slot == kSlotConv && (word & 0xf00) == 0 && VM_FirstType(word) == VM_INT && VM_SecondType(word) == VM_VAR)
        return ConvIntToVar;
    if (slot == kSlotCall && operand && VM_FirstType(word) == VM_INT)
    {
        const auto m = static_cast<int32_t>(ReadWord(code, offset + 4));
        if (VM_CallsScriptDirectly(m))
            return CallScriptFast;
        if (m >= 0 && m < VM_SCRIPT_FUNCTION_BASE)
            return CallBuiltinFast;
    }
    return VMOpcodeTable[slot];
}

// The record of the instruction at offset. One that runs past the end of
// the code only reports that.
VMDecoded Decode(const uint8_t* code, int32_t offset, int32_t length, VMLocalSlots& locals)
{
    VMDecoded decoded{};
    decoded.offset = offset;
    decoded.next = offset + VM_InstructionSize(ReadWord(code, offset));
    decoded.local = -1;
    decoded.local2 = -1;
    decoded.target = -1;
    decoded.run = decoded.next > length ? VM_RunHandler : VM_ChooseOperation(code, offset, locals, decoded);
    decoded.alone = decoded.run;
    return decoded;
}

// Branches whose target is an instruction (or the end) jump there without
// looking it up; the others keep the handler that reports it.
void DecodeBranch(const uint8_t* code, int32_t length, const int32_t* index, int32_t count, VMDecoded& decoded)
{
    const uint32_t word = ReadWord(code, decoded.offset);
    const VMOperation branch = VM_BranchOperation(VM_Slot(word));
    if ((word & VM_BRANCH_BIT) == 0 || branch == nullptr || decoded.next > length)
        return;
    const int32_t target = decoded.offset + VM_BranchDistance(word);
    if (target < 0 || target > length || (target & 3) != 0 || (target < length && index[target / 4] < 0))
        return;
    decoded.target = target < length ? index[target / 4] : count;
    decoded.run = branch;
    decoded.alone = branch;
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
        buffer->m_pDecoded = found->second->m_pDecoded;
        buffer->m_localSlotCount = found->second->m_localSlotCount;
        return;
    }
    owners.emplace(buffer->m_pCode, buffer);
    const uint8_t* code = buffer->m_pCode;
    const int32_t length = buffer->m_length & ~3;
    int32_t count = 0;
    for (int32_t offset = 0; offset < length; offset += VM_InstructionSize(ReadWord(code, offset)))
        ++count;
    const int32_t words = length / 4;
    buffer->m_pHandlers = static_cast<VMHandler*>(
        MemoryManager::Alloc(sizeof(VMHandler) * (count + 1), __FILE__, __LINE__, true));
    buffer->m_pInstructionIndex =
        static_cast<int32_t*>(MemoryManager::Alloc(sizeof(int32_t) * (words + 1), __FILE__, __LINE__, true));
    buffer->m_pDecoded =
        static_cast<VMDecoded*>(MemoryManager::Alloc(sizeof(VMDecoded) * (count + 1), __FILE__, __LINE__, true));
    std::fill_n(buffer->m_pInstructionIndex, words, -1);
    VMLocalSlots locals;
    int32_t n = 0;
    for (int32_t offset = 0; offset < length; ++n)
    {
        buffer->m_pInstructionIndex[offset / 4] = n;
        buffer->m_pHandlers[n] = ChooseHandler(code, offset, length);
        buffer->m_pDecoded[n] = Decode(code, offset, length, locals);
        offset = buffer->m_pDecoded[n].next;
    }
    buffer->m_pDecoded[count] = VMDecoded{VM_EndOfCode, VM_EndOfCode, length, length, -1, -1, -1, 0, 0};
    for (int32_t i = 0; i < count; ++i)
        DecodeBranch(code, length, buffer->m_pInstructionIndex, count, buffer->m_pDecoded[i]);
    VM_FuseInstructions(code, count, buffer->m_pDecoded);
    buffer->m_localSlotCount = locals.Count();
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
        MemoryManager::Free(buffer->m_pDecoded);
        owners.erase(found);
    }
    buffer->m_pHandlers = nullptr;
    buffer->m_pInstructionIndex = nullptr;
    buffer->m_pDecoded = nullptr;
    buffer->m_localSlotCount = 0;
}
