/*
 * Builds code objects, threads them onto a global singly linked list and releases what they own.
 * The constructor picks the body by index: the game module's native table comes first, and the
 * loaded code table serves indices the native one does not cover, bringing debug data with it. A
 * code object borrows its name and native entry but owns its buffers and constant. Its statics
 * struct is made on demand and belongs to the collector.
 */
#include "runtime/code/CCode.h"

#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/VMBuffer.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/registry/GameData_Code.h"
#include "runtime/registry/GameData_DebugFile.h"
#include "runtime/registry/GameModule.h"

#include <cstdint>
#include <cstring>

CCode* g_pFirstCode = nullptr;
int32_t g_CodeObjectCount = 0;

namespace {

constexpr uint32_t kIndexFlagBit = 0x80000000u;
constexpr int32_t kArgumentCountMask = 0x1FFF;

bool TakesScriptSignature(const char* name)
{
    return name != nullptr &&
           (std::strncmp(name, "tsl_Script", 10) == 0 || std::strncmp(name, "tsl_GlobalScript", 16) == 0);
}

// Records 1 or 0 in m_scriptOrOwnerOffset, which Code_ExecuteWithArguments compares with 1 to
// choose the function type it casts to. A wrong answer here would call the function with the wrong
// parameters.
void BindNative(CCode* code, int32_t i)
{
    CodeTableEntry* entry = &g_pGameModule->codeTable[i];
    code->m_pNative = entry;
    code->m_pName = entry->name;
    code->m_scriptOrOwnerOffset = TakesScriptSignature(entry->name) ? 1 : 0;
}

void BindBytecode(CCode* code, const CodeEntry& entry)
{
    auto* buffer = new VMBuffer();
    buffer->m_length = static_cast<int32_t>(entry.length);
    buffer->m_localsCount = entry.localsCount;
    buffer->m_argumentCount = entry.argumentCount;
    buffer->m_pCode = const_cast<uint8_t*>(entry.bytecode);
    code->m_pBytecode = buffer;
    code->m_pName = entry.name;
    code->m_localsCount = entry.localsCount;
    // Only the low 13 bits are the count, while the buffer keeps the raw value: 0x2003 gives 3
    // here.
    code->m_argumentCount = entry.argumentCount & kArgumentCountMask;
    code->m_flags = entry.flags;
    code->m_scriptOrOwnerOffset = entry.ownerOffset;
}

// The side file's source text and debug table of entry i, when it has them.
void BindDebugInfo(CCode* code, int32_t i)
{
    if (const char* source = Code_GetDebugSource(i)) {
        code->m_pSource = source;
        code->m_pSourceCopy = source;
    }
    const uint8_t* words = nullptr;
    uint32_t count = 0;
    // The bound keeps the byte length within int32_t: the largest count let through, 536870911,
    // gives 2147483644 bytes.
    if (!Code_GetDebugWords(i, &words, &count) || count > INT32_MAX / 4)
        return;
    // A copy: the buffer frees its code, and the record need not be aligned
    // for the table's entries.
    auto* table = new VMBuffer();
    table->m_length = static_cast<int32_t>(4 * count);
    table->m_pCode = static_cast<uint8_t*>(Code_Alloc(4 * static_cast<uint64_t>(count)));
    std::memcpy(table->m_pCode, words, 4 * static_cast<size_t>(count));
    code->m_pDebugInfo = table;
}

} // namespace

// Bit 31 of index is split off before the lookup, so 0x80000005 binds entry 5. An index outside
// both tables leaves the object without name or body, yet it is still linked and counted.
CCode::CCode(int32_t index, int32_t kind) : m_pSource(""), m_pSourceCopy("")
{
    const auto i = static_cast<int32_t>(static_cast<uint32_t>(index) & ~kIndexFlagBit);
    m_index = i;
    if (g_pGameModule != nullptr && g_pGameModule->codeTable != nullptr && i < g_pGameModule->codeCount)
        BindNative(this, i);
    else if (static_cast<uint32_t>(i) < g_CodeTable.count) {
        BindBytecode(this, g_CodeTable.entries[i]);
        BindDebugInfo(this, i);
    }
    // Must follow the binding, because BindBytecode overwrites m_flags with the entry's flags.
    if ((static_cast<uint32_t>(index) & kIndexFlagBit) != 0)
        m_flags |= static_cast<int32_t>(kIndexFlagBit);
    // A kind of 2 becomes 3, CODE_KIND_CONSTANT.
    m_kind = static_cast<uint8_t>(kind + 1);
    m_constant.flags = 0;
    RValue_InitUnset(&m_constant);
    m_pNext = g_pFirstCode;
    g_pFirstCode = this;
    ++g_CodeObjectCount;
}

CCode::~CCode()
{
    if (!m_unlinked) {
        // Walks the links rather than the objects, so removing the head needs no special case.
        for (CCode** link = &g_pFirstCode; *link != nullptr; link = &(*link)->m_pNext) {
            if (*link == this) {
                *link = m_pNext;
                --g_CodeObjectCount;
                break;
            }
        }
    }
    RValue_Destroy(&m_constant);
    delete m_pBytecode;
    delete m_pDebugInfo;
}

ZqObjectBase* CCode::GetStaticStruct(CCode* code)
{
    if (code->m_pStatics == nullptr)
        code->m_pStatics = Code_NewStaticStruct();
    return code->m_pStatics;
}

ZqObjectBase* Code_NewStaticStruct()
{
    RValue value;
    value.flags = 0;
    ZqObjectBase* statics = RValue_NewStruct(&value);
    // The local value is only a way to get the struct; the root container entry added below is
    // what keeps it alive.
    statics->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    statics->m_pClassName = "[[Method]]";
    statics->m_pPrototype = JS_ObjectPrototype();
    statics->m_pGetOwnProperty = &JS_DefaultGetOwnProperty;
    GC_WriteBarrier(statics, statics->m_pPrototype);
    GC_AddToRootContainer(statics);
    return statics;
}

void* Code_Alloc(uint64_t bytes)
{
    return MemoryManager::Alloc(bytes, __FILE__, __LINE__, false);
}

void* Code_ReAlloc(void* block, uint64_t bytes)
{
    return MemoryManager::ReAlloc(block, bytes, __FILE__, __LINE__);
}
