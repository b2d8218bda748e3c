/*
 * Sets up a playing sequence as a script struct and keeps what it uses reachable for the
 * collector, by queuing its sequence and its evaluation tree when it is marked.
 */
#include "animation/sequences/CSequenceInstance.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/Sequence_ScriptView.h"
#include "animation/sequences/TrackEvalNode.h"

namespace
{
ZqObjectBase* s_instancePrototype = nullptr;
} // namespace

CSequenceInstance::CSequenceInstance() : CSequenceBaseClass(OBJECT_KIND_SEQUENCE_INSTANCE)
{
    InstallScriptView(&s_instancePrototype, "SequenceInstance", "SequenceInstancePrototype",
                      SequenceInstance_Properties());
}

CSequenceInstance::~CSequenceInstance() = default;

bool CSequenceInstance::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    // The sequence is held by index, not by pointer, so it is looked up anew here; Sequence_Mark
    // skips either object when it is null.
    Sequence_Mark(this, Sequence());
    Sequence_Mark(this, activeTracks);
    return true;
}

CSequence* CSequenceInstance::Sequence() const
{
    return SequenceManager::GetSequence(sequence);
}
