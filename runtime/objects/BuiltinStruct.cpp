/*
 * Sets up engine objects as script-visible structs that share one prototype per holder. The first
 * InitBuiltinStruct call for a holder builds the prototype with its accessor properties, and later
 * calls just link to it. The holders are recorded so that BuiltinStruct_ForgetPrototypes can null
 * them and the next call builds afresh.
 */
#include "runtime/objects/BuiltinStruct.h"

#include "runtime/code/Code_Variable.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/JS_Property.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/objects/PropertyObject.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <vector>

namespace
{
// Every holder that received a shared prototype, so that a shutdown can
// make the next run build its own.
std::vector<ZqObjectBase**>& PrototypeHolders()
{
    static std::vector<ZqObjectBase**> holders;
    return holders;
}

// Builtin variable names keep their builtin id; others get a run-time id.
int32_t AccessorId(const char* name)
{
    const int32_t id = Variable_BuiltIn_Find(name);
    return id >= 0 ? id : Code_Variable_FindAlloc_Slot_From_Name(nullptr, name);
}

ZqObjectBase* MakeSharedPrototype(const char* className, const BuiltinStructAccessor* accessors, int32_t count)
{
    RValue holder = {};
    ZqObjectBase* prototype = RValue_NewStruct(&holder);
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    prototype->m_pPrototype = nullptr;
    prototype->m_pClassName = className;
    prototype->m_pGetOwnProperty = &JS_DefaultGetOwnProperty;
    for (int32_t i = 0; i < count; ++i)
    {
        ZqObjectBase* accessor = Property_Create(nullptr, accessors[i].getter, accessors[i].setter);
        // The slot is found by id, so a builtin name must have the id that Variable_BuiltIn_Find
        // gives it.
        RValue* cell = prototype->GetMemberSlot(AccessorId(accessors[i].name));
        // The old content is released first, because the fields below are overwritten directly.
        RValue_Destroy(cell);
        cell->pObj = accessor;
        cell->flags = 0;
        cell->kind = VALUE_OBJECT;
        GC_WriteBarrier(prototype, accessor);
    }
    JS_KeepShared(prototype);
    return prototype;
}
} // namespace

void ZqObjectBase::InitBuiltinStruct(ZqObjectBase** prototypeHolder, const char* className,
                                     const char* prototypeClassName, const BuiltinStructAccessor* accessors,
                                     int32_t accessorCount)
{
    m_flags |= OBJECT_FLAG_EXTENSIBLE;
    m_pClassName = className;
    JS_InstallStandardHooks(this);
    // Without a holder the struct gets the flag, class name and hooks, and the accessor list is
    // ignored.
    if (prototypeHolder == nullptr)
        return;
    // The accessors count just for the call that builds the prototype; a different list passed
    // later with the same holder has no effect.
    if (*prototypeHolder == nullptr)
    {
        *prototypeHolder = MakeSharedPrototype(prototypeClassName, accessors, accessorCount);
        // The address of the holder is kept, so that variable must outlive the next
        // BuiltinStruct_ForgetPrototypes.
        PrototypeHolders().push_back(prototypeHolder);
    }
    m_pPrototype = *prototypeHolder;
    // The prototype may be younger than this object or not yet marked in a running cycle, so the
    // link is recorded.
    GC_WriteBarrier(this, m_pPrototype);
}

void BuiltinStruct_ForgetPrototypes()
{
    // Structs made earlier keep their m_pPrototype; just the holders are emptied.
    for (ZqObjectBase** holder : PrototypeHolders())
        *holder = nullptr;
    PrototypeHolders().clear();
}
