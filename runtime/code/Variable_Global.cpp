/*
 * Holds the object whose members are the global variables, plus a table of one declared flag per
 * global id. Variable_Global_CreateObject must run before globals can be read or written, and
 * Variable_Global_Init sets up the flag table. Saving writes both in a fixed order. Loading first
 * reads everything into a SavedGlobals and applies it only once the whole record was accepted, so
 * a refused save leaves the current globals as they were.
 */
#include "runtime/code/Variable_Global.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueRecord.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/registry/Code_Function.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kDeclarationTableSize = 10000;
constexpr uint32_t kNewGlobalAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;

ZqObjectBase* s_globalObject = nullptr;
int32_t s_globalCount = 0;
// The size is 0 whenever the table is not allocated, so the bounds tests also keep a null table
// from being read.
uint8_t* s_declared = nullptr;
int32_t s_declaredSize = 0;

void ResizeDeclarations(int32_t size)
{
    if (size <= 0) {
        Variable_Global_FreeDeclarations();
        return;
    }
    MemoryManager::ReAllocInto(&s_declared, static_cast<uint64_t>(size), __FILE__, __LINE__);
    // Resizing does not keep the old flags; the whole table starts again as undeclared.
    std::memset(s_declared, 0, static_cast<size_t>(size));
    s_declaredSize = size;
}

void WriteS32(IBuffer* buffer, int32_t value)
{
    RValue number = {};
    RValue_FromReal(&number, value);
    buffer->Write(BUFFER_S32, &number);
}

// Reads as a builtin-function method value when the never-set global is
// named like a builtin function.
bool ReadAsBuiltinFunction(int32_t id, RValue* out)
{
    // Fails without touching out when no builtin function has the name or its entry has no
    // function.
    int32_t index = -1;
    if (!Function_Find(Code_Variable_GetName(0, id), index))
        return false;
    const char* name = nullptr;
    TSLBuiltinFunction function = nullptr;
    int32_t argumentCount = 0;
    Function_GetEntry(index, name, function, argumentCount);
    if (function == nullptr)
        return false;
    RValue_NewScriptRef(out);
    out->flags = 0;
    static_cast<CScriptRef*>(out->pObj)->m_pBuiltin = function;
    return true;
}

} // namespace

ZqObjectBase* Variable_GlobalObject()
{
    return s_globalObject;
}

ZqObjectBase* Variable_Global_CreateObject(int32_t globalCount, int32_t variableCount)
{
    // The object may have more slots than there are globals: with 3 globals and 10 variables it
    // gets 10 slots, but 3 are saved. Negative counts are taken as 0.
    s_globalCount = std::max(globalCount, 0);
    const uint32_t count = static_cast<uint32_t>(std::max({globalCount, variableCount, 0}));
    s_globalObject = ZqObjectBase_Allocate(count, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    return s_globalObject;
}

// Drops the pointer without freeing the object here.
void Variable_Global_Release()
{
    s_globalObject = nullptr;
    s_globalCount = 0;
}

int32_t Variable_Global_Count()
{
    return s_globalCount;
}

void Variable_Global_Init()
{
    ResizeDeclarations(kDeclarationTableSize);
}

void Variable_Global_FreeDeclarations()
{
    MemoryManager::Free(s_declared);
    s_declared = nullptr;
    s_declaredSize = 0;
}

void Variable_Global_SetDeclared(int32_t id, bool declared)
{
    // Table entries start at VARIABLE_ID_BASE, so that id is entry 0. An id outside the table is
    // ignored here and reads as undeclared below.
    const int32_t k = id - VARIABLE_ID_BASE;
    if (k >= 0 && k < s_declaredSize)
        s_declared[k] = declared ? 1 : 0;
}

uint8_t Variable_IsGlobalDeclared(int32_t id)
{
    const int32_t k = id - VARIABLE_ID_BASE;
    return k >= 0 && k < s_declaredSize ? s_declared[k] : 0;
}

bool Variable_Global_GetValue(int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow)
{
    ZqObjectBase* global = s_globalObject;
    if (global == nullptr || global->m_variableCount == 0)
        return false;
    RValue* cell = global->GetMemberSlot(id);
    // An indexed write needs an array in the cell, so any other value there is released and lost.
    // The barrier tells the collector that the global object now holds the new array.
    if (forWrite && RValue_GetKind(cell) != VALUE_ARRAY) {
        RValue_Destroy(cell);
        cell->pArray = Array_New();
        cell->kind = VALUE_ARRAY;
        GC_WriteBarrier(global, cell->pArray);
    }
    bool result;
    {
        GC_RootScope owner(global);
        result = RValue_ArrayIndex(out, cell, global, arrayIndex, forWrite, grow);
    }
    // An unset result gets a second chance as a builtin function's name; a value that was set,
    // even to undefined, is returned as it is.
    if (RValue_GetKind(out) != VALUE_UNSET)
        return result;
    return ReadAsBuiltinFunction(id, out) || result;
}

void Variable_Global_SetValue(int32_t id, int32_t arrayIndex, const RValue* value)
{
    ZqObjectBase* global = s_globalObject;
    if (global == nullptr || global->m_variableCount == 0)
        return;
    GC_RootScope root(global);
    RValue* cell = global->GetMemberSlot(id);
    // The flags are noted before the write and put back after it, so an existing global keeps its
    // attributes whatever the write does to them. One that was unset gets the default attributes.
    const uint32_t flags = cell->flags;
    const bool wasUnset = RValue_GetKind(cell) == VALUE_UNSET;
    RValue_ArraySetValue(cell, value, global, arrayIndex);
    cell->flags = wasUnset ? kNewGlobalAttributes : flags;
}

void Variable_Global_Serialise(IBuffer* buffer)
{
    // The order is the global count, the records, the table size and then the flags, and
    // Variable_Global_ReadSaved depends on it. A global without a cell is written as unset, so
    // that the number of records still matches the count.
    WriteS32(buffer, s_globalCount);
    for (int32_t i = 0; i < s_globalCount; ++i) {
        RValue unset = {};
        unset.kind = VALUE_UNSET;
        const RValue* cell = s_globalObject != nullptr ? s_globalObject->FindMemberById(VARIABLE_ID_BASE + i) : nullptr;
        RValue_Serialise(cell != nullptr ? cell : &unset, buffer);
    }
    WriteS32(buffer, s_declaredSize);
    for (int32_t i = 0; i < s_declaredSize; ++i)
        WriteS32(buffer, s_declared[i]);
}

namespace {
constexpr char kFormatChanged[] = "Save game format has changed";
// Far beyond the 10000 entries of the table; a larger size is damage.
constexpr int32_t kMaxSavedDeclarations = 1 << 20;
} // namespace

// Frees what was read but not applied. Values that were moved into globals have been set to unset
// by then.
SavedGlobals::~SavedGlobals()
{
    for (RValue& v : values)
        RValue_DiscardSaved(&v);
}

bool Variable_Global_ReadSaved(SaveReader& reader, SavedGlobals& saved)
{
    reader.SetPart("global variables");
    if (reader.I32() != s_globalCount) {
        reader.Fail(kFormatChanged);
        return false;
    }
    // The reserve is capped by the bytes left, at 4 per record: with 40 bytes left, room for at
    // most 10 values is set aside, however many globals there are.
    saved.values.reserve(static_cast<size_t>(std::min<int64_t>(s_globalCount, reader.Remaining() / 4)));
    for (int32_t i = 0; i < s_globalCount && reader.Ok(); ++i) {
        RValue value;
        if (RValue_ReadSaved(reader, &value))
            saved.values.push_back(value);
    }
    const int32_t size = reader.Count(4, kMaxSavedDeclarations, "global flag table");
    saved.declared.resize(static_cast<size_t>(size));
    for (uint8_t& entry : saved.declared)
        entry = reader.Flag() ? 1 : 0;
    return reader.Ok();
}

void Variable_Global_ApplySaved(SavedGlobals& saved)
{
    for (size_t i = 0; i < saved.values.size(); ++i) {
        RValue& value = saved.values[i];
        // Without a global object the value stays in saved, whose destructor lets go of it.
        if (s_globalObject == nullptr)
            continue;
        RValue* cell = s_globalObject->GetMemberSlot(VARIABLE_ID_BASE + static_cast<int32_t>(i));
        const uint32_t flags = RValue_GetKind(cell) == VALUE_UNSET ? kNewGlobalAttributes : cell->flags;
        RValue_Destroy(cell);
        *cell = value;
        cell->flags = flags;
        // The cell took over the value by plain copy, so the source must be made unset or the
        // destructor would discard what the global now holds.
        RValue_InitUnset(&value);
    }
    ResizeDeclarations(static_cast<int32_t>(saved.declared.size()));
    if (s_declaredSize > 0)
        std::memcpy(s_declared, saved.declared.data(), saved.declared.size());
}

bool Variable_Global_Deserialise(IBuffer* buffer)
{
    SaveReader reader(*buffer);
    SavedGlobals saved;
    const bool ok = Variable_Global_ReadSaved(reader, saved);
    // The position moves even when the read failed, to where the reader stopped.
    buffer->m_position = static_cast<int32_t>(reader.Position());
    if (!ok) {
        // Only a changed count of globals is reported here; for other refusals the caller just
        // gets false.
        if (reader.Error().find(kFormatChanged) != std::string::npos)
            ReportError("%s", kFormatChanged);
        return false;
    }
    Variable_Global_ApplySaved(saved);
    return true;
}
