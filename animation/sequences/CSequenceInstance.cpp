#include "animation/sequences/CSequenceInstance.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceManager.h"

namespace
{
ZqObjectBase* s_instancePrototype = nullptr;
} // namespace

CSequenceInstance::CSequenceInstance() : CSequenceBaseClass(OBJECT_KIND_SEQUENCE_INSTANCE)
{
    InstallScriptView(&s_instancePrototype, "SequenceInstance", "SequenceInstancePrototype");
}

bool CSequenceInstance::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    Sequence_Mark(this, Sequence());
    return true;
}

CSequence* CSequenceInstance::Sequence() const
{
    return SequenceManager::GetSequence(sequence);
}
