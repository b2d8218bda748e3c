// Marking of the object base: what every script object keeps alive.
#include "runtime/code/CScriptRef.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/gc/GC_MarkStack.h"
#include "runtime/objects/CWeakRef.h"

namespace
{
// Slot 37 sets bit 5 of word 1. An object without a slot (-1), or with one past the bitmap, gets
// no bit although its stamp is set.
void SetBitmapBit(const ZqObjectBase* object, uint32_t* bitmap, int32_t words)
{
    const int32_t slot = object->m_slot;
    if (slot >= 0 && (slot >> 5) < words)
        bitmap[slot >> 5] |= 1u << (slot & 31);
}

bool IsObjectValue(const RValue* value)
{
    const uint32_t kind = RValue_GetKind(value);
    return (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && value->pObj != nullptr;
}
} // namespace

bool ZqObjectBase::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // The force request serves one call. It is cleared before the early returns, so it cannot
    // carry over to the next object.
    const bool forced = g_GC.forceMark;
    g_GC.forceMark = false;
    if (!forced && m_generation > g_GC.highestMarked)
        return false;
    if (m_markStamp == g_GC.cycle)
        return false;
    // Stamped before the children are queued, so a prototype that leads back to this object is not
    // queued again.
    m_markStamp = g_GC.cycle;
    ++g_GC.markedCount;
    m_flags &= ~OBJECT_FLAG_DISPOSED;
    if (m_objectKind == OBJECT_KIND_SCRIPTREF)
    {
        auto* method = static_cast<CScriptRef*>(this);
        RValue_AddToMarkStack(&method->m_boundValue, this);
        RValue_AddToMarkStack(&method->m_boundSelf, this);
        if (method->m_pStatics != nullptr)
            AddToMarkStack(method->m_pStatics, this, false);
    }
    SetBitmapBit(this, markBitmap, bitmapWords);
    if (m_pPrototype != nullptr)
        AddToMarkStack(m_pPrototype, this, false);
    if (m_pMembers != nullptr)
        m_pMembers->ForEach([this](MemberMap::Element& e) { RValue_AddToMarkStack(e.value, this); });
    // The range runs over the capacity, not the count, as FreeContents does when it releases the
    // variables.
    if (m_pVariables != nullptr)
        RValue_AddRangeToMarkStack(m_pVariables, static_cast<int32_t>(m_variableCapacity), this);
    for (uint32_t i = 0; i < m_weakRefCount; ++i)
        AddToMarkStack(m_pWeakRefs[i], this, false);
    return true;
}

// Stamps this object alone: unlike MarkForGC it ignores the generation, leaves markedCount as it
// is and queues no children.
bool ZqObjectBase::MarkSelfForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (m_markStamp == g_GC.cycle)
        return false;
    m_markStamp = g_GC.cycle;
    SetBitmapBit(this, markBitmap, bitmapWords);
    return true;
}

// Goes one level deep without the mark stack. Arrays held in members or variables are passed over,
// since IsObjectValue accepts only objects and accessors.
void ZqObjectBase::MarkChildrenForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (m_pPrototype != nullptr)
        m_pPrototype->MarkSelfForGC(markBitmap, bitmapWords);
    if (m_pMembers != nullptr)
        m_pMembers->ForEach([=](MemberMap::Element& e) {
            if (IsObjectValue(e.value))
                e.value->pObj->MarkSelfForGC(markBitmap, bitmapWords);
        });
    if (m_pVariables != nullptr)
        for (uint32_t i = 0; i < m_variableCapacity; ++i)
            if (IsObjectValue(&m_pVariables[i]))
                m_pVariables[i].pObj->MarkSelfForGC(markBitmap, bitmapWords);
}
