// Base of every script-visible object: structs, instances, methods, arrays,
// weak references and the collector's proxies. Members live in 16-byte
// cells keyed by variable id; objects belong to the garbage collector.
#pragma once

#include "base/containers/HashMap.h"
#include "runtime/code/RValue.h"

#include <cstdint>

class CWeakRef;
struct BuiltinStructAccessor;
struct GC_DeferredList;

enum ObjectKind : int32_t
{
    OBJECT_KIND_STRUCT = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR_PAIR = 2,
    OBJECT_KIND_SCRIPTREF = 3,
    OBJECT_KIND_PROPERTY = 4,
    OBJECT_KIND_ARRAY = 5,
    OBJECT_KIND_WEAKREF = 6,
    OBJECT_KIND_CONTAINER = 7,
};
constexpr int32_t OBJECT_KIND_COUNT = 26;

enum ObjectFlags : uint32_t
{
    OBJECT_FLAG_EXTENSIBLE = 0x1,
    OBJECT_FLAG_DISPOSED = 0x2,
    OBJECT_FLAG_CONSTRUCTOR = 0x4,
    OBJECT_FLAG_ON_MARK_STACK = 0x10,
    OBJECT_FLAG_REMEMBERED = 0x20,
};

// Attribute bits of a member cell's flags word.
enum MemberAttributes : uint32_t
{
    MEMBER_ENUMERABLE = 0x1,
    MEMBER_CONFIGURABLE = 0x2,
    MEMBER_WRITABLE = 0x4,
};

// The property hooks of the script-object runtime.
using GetOwnPropertyHook = void (*)(ZqObjectBase* object, RValue* out, const char* name);
using DeletePropertyHook = void (*)(ZqObjectBase* object, RValue* out, const char* name, bool strict);
using DefineOwnPropertyHook = bool (*)(ZqObjectBase* object, const char* name, RValue* value, bool throwFlag);

// Members by variable id; each value is its own pooled cell.
using MemberMap = CHashMap<int32_t, RValue*>;

class CInstanceBase
{
public:
    virtual ~CInstanceBase() = default;
    // Member cell for reading, along the prototype chain.
    virtual RValue* GetVarSlot(int32_t id) = 0;
    // Own member cell, created when absent.
    virtual RValue* GetOwnVarSlot(int32_t id) = 0;

    RValue* m_pVariables = nullptr; // optional values indexed directly by id
};

class ZqObjectBase : public CInstanceBase
{
public:
    ZqObjectBase(uint32_t variableCount, uint32_t defaultSlotKind);
    ~ZqObjectBase() override;
    ZqObjectBase(const ZqObjectBase&) = delete;
    ZqObjectBase& operator=(const ZqObjectBase&) = delete;

    RValue* GetVarSlot(int32_t id) override;
    RValue* GetOwnVarSlot(int32_t id) override;
    // Releases the object's contents for the collector (the deleting
    // classes also delete themselves).
    virtual void Free(bool flag);
    // Nulls the target of every weak reference that points here.
    virtual void DetachWeakRefs();
    // The "@@Dispose@@" member cell while the game runs and it holds an
    // object, else null.
    virtual RValue* FindDisposeMethod();
    // Collector marking: stamps the object, sets its bit in the mark bitmap
    // and queues what it references; false when it was skipped.
    virtual bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords);
    // Stamps the object and sets its bitmap bit only.
    virtual bool MarkSelfForGC(uint32_t* markBitmap, int32_t bitmapWords);
    // MarkSelfForGC on the prototype and on object-valued members and variables.
    virtual void MarkChildrenForGC(uint32_t* markBitmap, int32_t bitmapWords);
    // The collector thread's release of the contents: strings and arrays
    // the object holds go to the deferred list for the main thread.
    virtual void FreeDeferred(bool flag, GC_DeferredList* deferred);

    // Member cells.
    RValue* GetMemberSlot(int32_t id);
    // Inline: the own-member lookup of every variable read.
    RValue* FindMemberById(int32_t id)
    {
        if (m_pMembers == nullptr)
            return nullptr;
        RValue** cell = m_pMembers->FindValue(id);
        return cell != nullptr ? *cell : nullptr;
    }
    RValue* GetMemberSlotByName(const char* name);
    RValue* FindMemberByName(const char* name);
    bool HasMember(const char* name);
    void CreateMemberMap();
    // Ends the members' table (its entries' cells are the caller's to release).
    void DestroyMemberMap();
    // Releases a member and leaves its cell unset; false when absent.
    bool DeleteMember(int32_t id);
    bool DeleteMemberByName(const char* name);
    // Stores a copy of the value (flags 6) at index of the variable array,
    // growing it by half; skipped entries become undefined.
    bool SetArrayElement(int32_t index, const RValue* value);

    // Named member setters; nothing happens on a non-extensible object.
    void SetMemberString(const char* name, const char* text, uint32_t attributes);
    void SetMemberValue(const char* name, const RValue* value, uint32_t attributes);
    void SetMemberInt(const char* name, int32_t value, uint32_t attributes);
    void SetMemberReal(const char* name, double value, uint32_t attributes);
    void SetMemberObject(const char* name, ZqObjectBase* object, uint32_t attributes);
    void SetMemberPointer(const char* name, void* pointer, uint32_t attributes);
    void SetMemberInt64(const char* name, int64_t value, uint32_t attributes);
    void SetMemberBool(const char* name, int32_t value, uint32_t attributes);

    // Makes this object a struct of a builtin class; with a holder, the
    // class's shared prototype (made on first use, holding one accessor per
    // row) becomes its prototype.
    void InitBuiltinStruct(ZqObjectBase** prototypeHolder, const char* className, const char* prototypeClassName,
                           const BuiltinStructAccessor* accessors, int32_t accessorCount);

    // Releases every member and variable; with keepMap an emptied map of
    // capacity 8 stays attached for reuse.
    void FreeContents(bool keepMap);
    // Hands an unreachable object back: pooled kinds go to their free pool,
    // the others are deleted.
    void ReleaseToPool(bool keepMap);
    // FreeContents on the collector thread, through the deferred list.
    void FreeContents(bool keepMap, GC_DeferredList* deferred);
    // Releases an unreachable object on the collector thread.
    void ReleaseDeferred(GC_DeferredList* deferred);
    // Queues the object for marking unless it is on the stack, marked in
    // this cycle or (not forced) older than the generations being marked.
    static void AddToMarkStack(ZqObjectBase* object, ZqObjectBase* container, bool forced);

    static void AddWeakRef(ZqObjectBase* target, CWeakRef* weakRef);
    void RemoveWeakRef(CWeakRef* weakRef);
    // A serial never given before, for an object that begins a life (made,
    // or taken again from a pool).
    static uint64_t NewSerial();

    // This life of the object: a new serial whenever it is made or taken
    // again from a pool, 0 once its contents are released. While it stands,
    // a member's cell stays where it is (a deleted member keeps its cell),
    // so a cache of cells keyed on it cannot outlive what it points to,
    // even when another object later lives at the same address.
    uint64_t m_serial = 0;
    // A member's lookup reads these with the serial and the variables: side
    // by side, they take one or two cache lines, not three. The members'
    // table, when there is one, stands in the storage that follows (null:
    // none), its sizes and entries' address in the same line.
    MemberMap* m_pMembers = nullptr;
    int32_t m_objectKind = OBJECT_KIND_STRUCT;
    uint32_t m_defaultSlotKind = VALUE_UNSET;
    alignas(MemberMap) unsigned char m_memberMapStorage[sizeof(MemberMap)];
    ZqObjectBase* m_pPoolNext = nullptr;
    ZqObjectBase* m_pPoolPrev = nullptr;
    ZqObjectBase* m_pPrototype = nullptr;
    const char* m_pClassName = nullptr;
    GetOwnPropertyHook m_pGetOwnProperty = nullptr;
    DeletePropertyHook m_pDeleteProperty = nullptr;
    DefineOwnPropertyHook m_pDefineOwnProperty = nullptr;
    CWeakRef** m_pWeakRefs = nullptr;
    uint32_t m_weakRefCount = 0;
    uint32_t m_variableCount = 0;
    uint32_t m_flags = OBJECT_FLAG_EXTENSIBLE;
    uint32_t m_variableCapacity = 0;
    uint32_t m_markStamp = 0;
    int32_t m_generation = 0;
    uint32_t m_birthCycle = 0;
    int32_t m_slot = -1;

private:
    RValue* InsertNewCell(int32_t id);
    RValue* SetterSlot(const char* name);
    void ReleaseVariables();
};
