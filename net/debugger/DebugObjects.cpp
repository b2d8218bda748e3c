/*
 * Answers debugger requests for the members of structs and the elements of arrays. An address from
 * a request is only compared with the entries of the garbage collector's object table, and the
 * object is reached through the entry that matched, so an address no longer in the table counts as
 * missing. Replies repeat each address ahead of its contents.
 */
#include "net/debugger/DebugObjects.h"

#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugValue.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_ObjectTable.h"

#include <cstring>

namespace
{
constexpr const char* kMethodClass = "[[Method]]";
// A loop of two links would have each link visited 128 times before the cut.
constexpr int32_t kChainLimit = 256;

bool Skipped(const ZqObjectBase* object)
{
    // The class name can be null, so that test must come before strcmp.
    return object == g_pObjectPrototype ||
           (object->m_pClassName != nullptr && std::strcmp(object->m_pClassName, kMethodClass) == 0);
}

void WriteMembers(DebugPacketWriter& out, ZqObjectBase* object, uint32_t& count)
{
    // Members come from the m_pVariables array and the m_pMembers map, and either can be null.
    // Unset values are neither written nor counted.
    for (uint32_t i = 0; object->m_pVariables != nullptr && i < object->m_variableCount; ++i)
    {
        const RValue* value = &object->m_pVariables[i];
        if (RValue_GetKind(value) == VALUE_UNSET)
            continue;
        out.Text(Code_Variable_GetName(0, static_cast<int32_t>(i)));
        VM_WriteDebugValue(out, value);
        ++count;
    }
    if (object->m_pMembers == nullptr)
        return;
    object->m_pMembers->ForEach([&](MemberMap::Element& e) {
        if (e.value == nullptr || RValue_GetKind(e.value) == VALUE_UNSET)
            return;
        out.Text(Code_Variable_GetName(0, e.key));
        VM_WriteDebugValue(out, e.value);
        ++count;
    });
}
} // namespace

ZqObjectBase* Debug_FindObject(uint64_t address)
{
    if (address == 0)
        return nullptr;
    const GC_ObjectTable& table = g_GCObjectTable;
    // The whole table may be scanned for each address, so long requests cost more as the table
    // grows.
    for (int32_t i = 0; table.entries != nullptr && i < table.capacity; ++i)
        if (reinterpret_cast<uintptr_t>(table.entries[i]) == address)
            return table.entries[i];
    return nullptr;
}

void VM_WriteMemberListByName(DebugPacketWriter& out, ZqObjectBase* object)
{
    const size_t at = out.Reserve();
    uint32_t count = 0;
    // A chain that loops is cut after as many links as any real one has.
    int32_t links = 0;
    // The object itself comes first, so a name set on both it and a prototype is written twice,
    // its own value ahead. A skipped link still leads on to its prototype.
    for (ZqObjectBase* link = object; link != nullptr && links < kChainLimit; link = link->m_pPrototype, ++links)
        if (!Skipped(link))
            WriteMembers(out, link, count);
    out.Patch(at, count);
}

void Debug_WriteStructs(DebugPacketReader& request, DebugPacketWriter& reply)
{
    uint32_t count = 0;
    // An entry is one 8-byte address. When the count fails nothing is written, not even a 0.
    if (!request.Count(count, 8))
        return;
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint64_t address = 0;
        request.U64(address);
        reply.U64(address);
        ZqObjectBase* object = Debug_FindObject(address);
        if (object == nullptr)
        {
            reply.U32(0);
            continue;
        }
        reply.U32(1);
        VM_WriteMemberListByName(reply, object);
    }
}

void Debug_WriteArrays(DebugPacketReader& request, DebugPacketWriter& reply)
{
    uint32_t count = 0;
    // An entry takes 12 bytes: the address and the 4 bytes skipped below.
    if (!request.Count(count, 12))
        return;
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint64_t address = 0;
        request.U64(address);
        request.Skip(4);
        reply.U64(address);
        ZqObjectBase* object = Debug_FindObject(address);
        // The kind is tested before the cast because the table also holds objects that are not
        // arrays. These and missing objects are answered like an empty array, with length 0.
        auto* array = object != nullptr && object->m_objectKind == OBJECT_KIND_ARRAY
                          ? static_cast<RefDynamicArrayOfRValue*>(object)
                          : nullptr;
        const int32_t n = array != nullptr ? array->Length() : 0;
        reply.U32(static_cast<uint32_t>(n));
        reply.U32(0);
        reply.U32(static_cast<uint32_t>(n));
        for (int32_t e = 0; e < n; ++e)
            VM_WriteDebugValue(reply, array->ElementAt(e));
    }
}
