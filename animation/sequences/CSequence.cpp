/*
 * Builds a sequence and keeps its parts reachable for garbage collection. The constructor creates
 * both key stores and sets up the script-visible members; AddTrack links tracks in later. Stores
 * and tracks are reported through GC_WriteBarrier when attached and marked again in MarkForGC, so
 * a new collected field needs both steps.
 */
#include "animation/sequences/CSequence.h"

#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/Sequence_ScriptView.h"
#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_WriteBarrier.h"

namespace
{
ZqObjectBase* s_sequencePrototype = nullptr;
constexpr int kEventFunctionCapacity = 128;
} // namespace

const char* const kSequenceEventMembers[kSequenceEventIdCount] = {
    "event_create", "event_destroy",    "event_clean_up",     "event_step",
    "event_step_begin", "event_step_end", "event_async_system",
};

CSequence::CSequence()
    : CSequenceBaseClass(OBJECT_KIND_SEQUENCE),
      messageEventKeyframes(new CKeyFrameStore<CMessageEventKey>()),
      momentKeyframes(new CKeyFrameStore<CMomentEventKey>()),
      eventFunctions(kEventFunctionCapacity)
{
    InstallScriptView(&s_sequencePrototype, "Sequence", "SequencePrototype", Sequence_Properties());
    GC_WriteBarrier(this, messageEventKeyframes);
    GC_WriteBarrier(this, momentKeyframes);
    // Event members exist from the start with -1 in place of a method. The broadcast member has no
    // event id, so it is set separately.
    for (const char* member : kSequenceEventMembers)
        SetMemberReal(member, -1.0, 0);
    SetMemberReal("event_broadcast_message", -1.0, 0);
}

CSequence::~CSequence()
{
    MemoryManager::Free(name);
}

bool CSequence::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    // A false from the base ends the marking here, before the children are visited.
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    Sequence_Mark(this, messageEventKeyframes);
    Sequence_Mark(this, momentKeyframes);
    // The first track marks the ones after it.
    Sequence_Mark(this, tracks);
    return true;
}

void CSequence::AddTrack(CSequenceBaseTrack* track)
{
    SequenceTrack_AddToList(tracks, lastTrack, track);
    GC_WriteBarrier(this, track);
}
