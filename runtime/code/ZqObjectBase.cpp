/*
 * Stores an object's members and manages their lifetime. Values live in two places: an optional
 * array indexed directly by id, and a map from id to separately pooled cells, made on demand.
 * Calls that take a name first turn it into an id; the setters other than SetMemberValue then get
 * an emptied cell from SetterSlot and fill it in. Free detaches weak references before releasing
 * the contents, and the destructor also gives up the collector slot.
 */
#include "runtime/code/ZqObjectBase.h"

#include "base/memory/MemoryManager.h"
#include "base/support/ProcessState.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/FrameTemp.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/gc/GC_ObjectTable.h"
#include "runtime/objects/CWeakRef.h"
#include "runtime/objects/MemberCellPool.h"
#include "runtime/objects/PropertyObject.h"

#include <atomic>
#include <new>

namespace
{
constexpr int kMemberMapCapacity = 8;

// Accessor reads through GetVarSlot hand out a value that lives until the
// end of the frame, not the cell. Frame memory is unaligned: align it here.
RValue* AccessorReadTemp()
{
    // Allocates alignof - 1 spare bytes so that rounding up stays inside the block. With an
    // alignment of 8, raw address 0x1003 plus 7 is 0x100A, and masking gives 0x1008.
    const auto raw = reinterpret_cast<uintptr_t>(FrameTemp_Alloc(sizeof(RValue) + alignof(RValue) - 1));
    auto* temp = reinterpret_cast<RValue*>((raw + alignof(RValue) - 1) & ~uintptr_t{alignof(RValue) - 1});
    temp->flags = 0;
    RValue_InitUnset(temp);
    return temp;
}

void ReleaseCell(RValue* cell)
{
    RValue_Destroy(cell);
    MemberCell_Free(cell);
}

// For slots whose storage lives on: the slot is left as a plain undefined value with no reference
// to what it held.
void ReleaseValue(RValue* value)
{
    RValue_Destroy(value);
    value->v64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}
} // namespace

// The count is only recorded; no array is allocated here, which is why lookups test m_pVariables
// before they trust m_variableCount.
ZqObjectBase::ZqObjectBase(uint32_t variableCount, uint32_t defaultSlotKind)
    : m_defaultSlotKind(defaultSlotKind), m_variableCount(variableCount)
{
    MemberCellPool_Init();
    GC_RegisterNewObject(this);
}

ZqObjectBase::~ZqObjectBase()
{
    GC_ReleaseSlot(this);
    if (m_pMembers != nullptr)
    {
        m_pMembers->ForEach([](MemberMap::Element& e) { ReleaseCell(e.value); });
        DestroyMemberMap();
    }
    ReleaseVariables();
    // Frees the list without clearing the targets of the references in it; DetachWeakRefs does
    // that and has to run earlier if any remain.
    MemoryManager::Free(m_pWeakRefs);
    m_pWeakRefs = nullptr;
    m_weakRefCount = 0;
    m_pClassName = nullptr;
}

void ZqObjectBase::ReleaseVariables()
{
    if (m_pVariables == nullptr)
        return;
    // Runs to the capacity, not the count, so slots past m_variableCount are released too.
    for (uint32_t i = 0; i < m_variableCapacity; ++i)
        ReleaseValue(&m_pVariables[i]);
    MemoryManager::Free(m_pVariables);
    m_pVariables = nullptr;
    m_variableCapacity = 0;
    m_variableCount = 0;
}

uint64_t ZqObjectBase::NewSerial()
{
    // Objects may be made off the main thread (loaders); 0 is never given.
    static std::atomic<uint64_t> s_last{0};
    // fetch_add returns the old value, so the first serial is 1. Relaxed order is enough because
    // only uniqueness matters; no other data is published through the counter.
    return s_last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void ZqObjectBase::CreateMemberMap()
{
    // Built inside the object's own storage, so DestroyMemberMap calls the destructor and must not
    // delete the pointer.
    m_pMembers = new (m_memberMapStorage) MemberMap(kMemberMapCapacity);
}

void ZqObjectBase::DestroyMemberMap()
{
    m_pMembers->~MemberMap();
    m_pMembers = nullptr;
}

// The id must not be in the map yet. The map holds pointers to cells, so later inserts do not move
// a cell already handed out.
RValue* ZqObjectBase::InsertNewCell(int32_t id)
{
    if (m_pMembers == nullptr)
        CreateMemberMap();
    RValue* cell = MemberCell_Alloc();
    cell->v64 = 0;
    cell->flags = 0;
    cell->kind = m_defaultSlotKind;
    m_pMembers->Insert(id, cell);
    return cell;
}

// The array wins over the map: with m_variableCount 4, id 2 is m_pVariables[2], while id 100000
// goes to the map and gets a cell there if it has none.
RValue* ZqObjectBase::GetMemberSlot(int32_t id)
{
    if (m_pVariables != nullptr && id >= 0 && static_cast<uint32_t>(id) < m_variableCount)
        return &m_pVariables[id];
    return GetOwnVarSlot(id);
}

RValue* ZqObjectBase::GetOwnVarSlot(int32_t id)
{
    if (RValue* cell = FindMemberById(id))
        return cell;
    return InsertNewCell(id);
}

// A read can add a member: when neither the object nor its prototypes have the id, a new cell is
// made on this object. A deleted member's cell still counts as found and ends the search.
RValue* ZqObjectBase::GetVarSlot(int32_t id)
{
    RValue* cell = FindMemberById(id);
    for (ZqObjectBase* p = m_pPrototype; cell == nullptr && p != nullptr; p = p->m_pPrototype)
        cell = p->FindMemberById(id);
    if (cell == nullptr)
        return InsertNewCell(id);
    if (!Property_IsAccessor(cell))
        return cell;
    RValue* temp = AccessorReadTemp();
    // The getter gets this object even when the accessor was found on a prototype. Writing to the
    // returned temporary does not reach the property.
    Property_Get(cell->pObj, this, temp, nullptr);
    return temp;
}

RValue* ZqObjectBase::GetMemberSlotByName(const char* name)
{
    return GetMemberSlot(Code_Variable_FindAlloc_Slot_From_Name(this, name));
}

// Null only when the name has no id; for a known id GetMemberSlot creates the cell if it is
// absent.
RValue* ZqObjectBase::FindMemberByName(const char* name)
{
    const int32_t id = Code_Variable_Find_Slot_From_Name(name);
    return id < 0 ? nullptr : GetMemberSlot(id);
}

// Looks at the object's own map alone, not at the variable array or the prototypes, and creates
// nothing.
bool ZqObjectBase::HasMember(const char* name)
{
    if (m_pMembers == nullptr)
        return false;
    const int32_t id = Code_Variable_Find_Slot_From_Name(name);
    if (id < 0)
        return false;
    const RValue* cell = FindMemberById(id);
    return cell != nullptr && RValue_GetKind(cell) != VALUE_UNSET;
}

bool ZqObjectBase::DeleteMember(int32_t id)
{
    RValue* cell = (m_pVariables != nullptr && id >= 0 && static_cast<uint32_t>(id) < m_variableCount)
                       ? &m_pVariables[id]
                       : FindMemberById(id);
    if (cell == nullptr || RValue_GetKind(cell) == VALUE_UNSET)
        return false;
    ReleaseValue(cell);
    // ReleaseValue leaves undefined, which would still count as a present value; unset is what
    // HasMember and a second delete treat as absent.
    cell->kind = VALUE_UNSET;
    return true;
}

bool ZqObjectBase::DeleteMemberByName(const char* name)
{
    const int32_t id = Code_Variable_Find_Slot_From_Name(name);
    return id >= 0 && DeleteMember(id);
}

// The returned cell's old value is already destroyed, so the caller must write payload, kind and
// flags before anything else reads it. Null means the object is not extensible.
RValue* ZqObjectBase::SetterSlot(const char* name)
{
    if ((m_flags & OBJECT_FLAG_EXTENSIBLE) == 0)
        return nullptr;
    RValue* cell = GetMemberSlot(Code_Variable_FindAlloc_Slot_From_Name(this, name));
    RValue_Destroy(cell);
    return cell;
}

void ZqObjectBase::SetMemberString(const char* name, const char* text, uint32_t attributes)
{
    // The copy is made before the cell is released: the text may live in it.
    RValue copy = {};
    RValue_InitString(&copy, text);
    RValue* cell = SetterSlot(name);
    if (cell == nullptr)
    {
        // On success the cell takes over the copy's string by plain assignment; only on this path
        // does the copy still own it.
        RValue_Destroy(&copy);
        return;
    }
    *cell = copy;
    cell->flags = attributes;
}

void ZqObjectBase::SetMemberValue(const char* name, const RValue* value, uint32_t attributes)
{
    if ((m_flags & OBJECT_FLAG_EXTENSIBLE) == 0)
        return;
    RValue* cell = GetMemberSlot(Code_Variable_FindAlloc_Slot_From_Name(this, name));
    // Rooted so that the object stays reachable while RValue_Assign runs.
    GC_PushRoot(this);
    RValue_Assign(cell, value);
    GC_PopRoots(1);
    // Set last, so the requested attributes replace whatever flags the assignment left.
    cell->flags = attributes;
}

// Stored as a real, which holds every 32-bit integer exactly.
void ZqObjectBase::SetMemberInt(const char* name, int32_t value, uint32_t attributes)
{
    SetMemberReal(name, static_cast<double>(value), attributes);
}

void ZqObjectBase::SetMemberReal(const char* name, double value, uint32_t attributes)
{
    if (RValue* cell = SetterSlot(name))
    {
        RValue_FromReal(cell, value);
        cell->flags = attributes;
    }
}

void ZqObjectBase::SetMemberObject(const char* name, ZqObjectBase* object, uint32_t attributes)
{
    if (RValue* cell = SetterSlot(name))
    {
        cell->pObj = object;
        cell->kind = VALUE_OBJECT;
        cell->flags = attributes;
        // Tells the collector about the new reference from this object, once the cell holds it.
        GC_WriteBarrier(this, object);
    }
}

void ZqObjectBase::SetMemberPointer(const char* name, void* pointer, uint32_t attributes)
{
    if (RValue* cell = SetterSlot(name))
    {
        cell->ptr = pointer;
        cell->kind = VALUE_PTR;
        cell->flags = attributes;
    }
}

void ZqObjectBase::SetMemberInt64(const char* name, int64_t value, uint32_t attributes)
{
    if (RValue* cell = SetterSlot(name))
    {
        cell->v64 = value;
        cell->kind = VALUE_INT64;
        cell->flags = attributes;
    }
}

void ZqObjectBase::SetMemberBool(const char* name, int32_t value, uint32_t attributes)
{
    if (RValue* cell = SetterSlot(name))
    {
        // Only the low byte counts: 1 and 255 store true, 256 stores false.
        RValue_FromBool(cell, (value & 0xFF) != 0);
        cell->flags = attributes;
    }
}

void ZqObjectBase::FreeContents(bool keepMap)
{
    // Cleared before any cell is released, so a cache keyed on the old serial no longer matches.
    m_serial = 0;
    ReleaseVariables();
    if (m_pMembers != nullptr)
    {
        m_pMembers->ForEach([](MemberMap::Element& e) { ReleaseCell(e.value); });
        if (keepMap && m_pMembers->Capacity() == kMemberMapCapacity)
        {
            // The cells were just returned to the pool, so the entries must be dropped before
            // reuse. A map that grew past 8 is destroyed instead.
            m_pMembers->Init();
        }
        else
        {
            DestroyMemberMap();
        }
    }
    m_pPrototype = nullptr;
}

void ZqObjectBase::Free(bool flag)
{
    DetachWeakRefs();
    FreeContents(flag);
}

void ZqObjectBase::DetachWeakRefs()
{
    for (uint32_t i = 0; i < m_weakRefCount; ++i)
        m_pWeakRefs[i]->m_pTarget = nullptr;
    MemoryManager::Free(m_pWeakRefs);
    // Reset so that the destructor does not free the same list again.
    m_pWeakRefs = nullptr;
    m_weakRefCount = 0;
}

RValue* ZqObjectBase::FindDisposeMethod()
{
    if (g_RunnerProcess.running == 0)
        return nullptr;
    // The id is looked up once per set of variable tables, and again while
    // the name has none (a script may name it later).
    static int32_t s_disposeId = -1;
    static uint32_t s_tablesStamp = 0;
    // The cached id is shared by all objects; a changed tables stamp makes it stale.
    if (s_disposeId < 0 || s_tablesStamp != Code_Variable_TablesStamp())
    {
        s_disposeId = Code_Variable_Find_Slot_From_Name("@@Dispose@@");
        s_tablesStamp = Code_Variable_TablesStamp();
    }
    if (s_disposeId < 0)
        return nullptr;
    // Looks up directly rather than through GetMemberSlot, which would add a cell to every object
    // asked.
    RValue* cell = (m_pVariables != nullptr && static_cast<uint32_t>(s_disposeId) < m_variableCount)
                       ? &m_pVariables[s_disposeId]
                       : FindMemberById(s_disposeId);
    return cell != nullptr && RValue_GetKind(cell) == VALUE_OBJECT ? cell : nullptr;
}

// Records the reference on the target's side only; weakRef->m_pTarget is not set here. The list
// grows by one entry per call.
void ZqObjectBase::AddWeakRef(ZqObjectBase* target, CWeakRef* weakRef)
{
    MemoryManager::ReAllocInto(&target->m_pWeakRefs, sizeof(CWeakRef*) * (uint64_t{target->m_weakRefCount} + 1), __FILE__,
                               __LINE__);
    target->m_pWeakRefs[target->m_weakRefCount++] = weakRef;
    GC_WriteBarrier(target, weakRef);
}

void ZqObjectBase::RemoveWeakRef(CWeakRef* weakRef)
{
    for (uint32_t i = 0; i < m_weakRefCount; ++i)
    {
        if (m_pWeakRefs[i] == weakRef)
        {
            // The last entry fills the gap: removing A from A, B, C leaves C, B. The order changes
            // and the allocation keeps its size.
            m_pWeakRefs[i] = m_pWeakRefs[--m_weakRefCount];
            return;
        }
    }
}
