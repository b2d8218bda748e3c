/*
 * Hands out change stamps from one global counter and lets a holder take over the newest stamp
 * below it. HasChangedSince calls RefreshChangeIndex, whose overrides pass children to
 * TakeChildChange, which asks them the same question, so one query works its way down. The walk is
 * skipped when no stamp was handed out since the last one.
 */
#include "animation/sequences/CSequenceBaseClass.h"

#include "runtime/code/JS_Object.h"

int32_t SequenceChangeCounter = 0;

CSequenceBaseClass::CSequenceBaseClass(int32_t objectKind) : ZqObjectBase(0, VALUE_UNSET)
{
    m_objectKind = objectKind;
    refreshIndex = SequenceChangeCounter;
    changeIndex = SequenceChangeCounter++;
}

void CSequenceBaseClass::Free(bool flag)
{
    ZqObjectBase::Free(flag);
    // Must stay last: the object is gone after it.
    delete this;
}

bool CSequenceBaseClass::HasChangedSince(int32_t since)
{
    if (refreshIndex < SequenceChangeCounter)
    {
        RefreshChangeIndex();
        refreshIndex = SequenceChangeCounter;
    }
    return since < changeIndex;
}

int32_t CSequenceBaseClass::MarkChanged()
{
    changeIndex = SequenceChangeCounter++;
    return SequenceChangeCounter;
}

void CSequenceBaseClass::InstallScriptView(ZqObjectBase** prototype, const char* className, const char* prototypeName,
                                           std::span<const BuiltinStructAccessor> properties)
{
    InitBuiltinStruct(prototype, className, prototypeName, properties.data(), static_cast<int32_t>(properties.size()));
}

void CSequenceBaseClass::InstallGenericView(const char* className)
{
    RValue self = {};
    self.kind = VALUE_OBJECT;
    self.pObj = this;
    ZqObjectBase_InitGenericStruct(&self);
    m_pClassName = className;
}

void CSequenceBaseClass::TakeChildChange(CSequenceBaseClass* child)
{
    // Asking first brings the child's changeIndex up to date before it is compared.
    if (child != nullptr && child->HasChangedSince(changeIndex) && child->changeIndex > changeIndex)
        changeIndex = child->changeIndex;
}
