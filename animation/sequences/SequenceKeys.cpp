/*
 * Gives the key classes their script views, their garbage-collector marking and the release of
 * what they own. CreateScriptView hands InstallScriptView a prototype slot, the script names and
 * the property list that fit the class. Keys that refer to a sequence or curve by table index look
 * it up while being marked, so a plain number still keeps its target alive. Texts and message
 * lists are MemoryManager blocks, outside the collector, and go in the key's destructor.
 */
#include "animation/sequences/SequenceKeys.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/Keyframe_ScriptView.h"
#include "animation/sequences/SequenceManager.h"
#include "base/memory/MemoryManager.h"
#include "runtime/gc/GC_WriteBarrier.h"

#include <algorithm>

namespace
{
// One shared prototype per key class (no two classes share one).
ZqObjectBase* s_basePrototype = nullptr;
ZqObjectBase* s_graphicPrototype = nullptr;
ZqObjectBase* s_instancePrototype = nullptr;
ZqObjectBase* s_particlePrototype = nullptr;
ZqObjectBase* s_sequencePrototype = nullptr;
ZqObjectBase* s_spriteFramesPrototype = nullptr;
ZqObjectBase* s_audioPrototype = nullptr;
ZqObjectBase* s_boolPrototype = nullptr;
ZqObjectBase* s_stringPrototype = nullptr;
ZqObjectBase* s_textPrototype = nullptr;
ZqObjectBase* s_realPrototype = nullptr;
ZqObjectBase* s_colourPrototype = nullptr;
ZqObjectBase* s_messagePrototype = nullptr;
ZqObjectBase* s_momentPrototype = nullptr;
} // namespace

// Being virtual, this must run on a finished key: called from the base constructor it would reach
// this version and give a derived key the base view.
void CTrackKeyBase::CreateScriptView()
{
    InstallScriptView(&s_basePrototype, "SequenceKeyframeData", "SequenceKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_BASE));
}

void CGraphicTrackKey::CreateScriptView()
{
    InstallScriptView(&s_graphicPrototype, "SequenceGraphicKeyframeData", "SequenceGraphicKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_GRAPHIC));
}

void CInstanceTrackKey::CreateScriptView()
{
    InstallScriptView(&s_instancePrototype, "SequenceInstanceKeyframeData", "SequenceInstanceKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_INSTANCE));
}

void CParticleTrackKey::CreateScriptView()
{
    InstallScriptView(&s_particlePrototype, "SequenceParticleKeyframeData", "SequenceParticleKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_PARTICLE));
}

void CSequenceTrackKey::CreateScriptView()
{
    InstallScriptView(&s_sequencePrototype, "SequenceSequenceKeyframeData", "SequenceSequenceKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_SEQUENCE));
}

// The key holds a slot number and no pointer, so the collector can't find the sequence by itself.
// The table lookup here turns the number into the object to mark.
bool CSequenceTrackKey::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    Sequence_Mark(this, SequenceManager::GetSequence(sequence));
    return true;
}

void CSpriteFramesTrackKey::CreateScriptView()
{
    InstallScriptView(&s_spriteFramesPrototype, "SequenceSpriteFramesKeyframeData",
                      "SequenceSpriteFramesKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_SPRITE_FRAMES));
}

void CAudioTrackKey::CreateScriptView()
{
    InstallScriptView(&s_audioPrototype, "SequenceAudioKeyframeData", "SequenceAudioKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_AUDIO));
}

void CBoolTrackKey::CreateScriptView()
{
    InstallScriptView(&s_boolPrototype, "SequenceBoolKeyframeData", "SequenceBoolKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_BOOL));
}

// The key owns value, so whoever sets it must hand over a MemoryManager block that nothing else
// frees.
CStringTrackKey::~CStringTrackKey()
{
    MemoryManager::Free(value);
}

void CStringTrackKey::CreateScriptView()
{
    InstallScriptView(&s_stringPrototype, "SequenceStringKeyframeData", "SequenceStringKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_STRING));
}

CTextTrackKey::~CTextTrackKey()
{
    MemoryManager::Free(text);
}

void CTextTrackKey::CreateScriptView()
{
    InstallScriptView(&s_textPrototype, "SequenceTextKeyframeData", "SequenceTextKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_TEXT));
}

// Both sources are marked without asking which one is in use: the curve named by table index and
// the embedded one. curveEmbedded plays no part here.
bool CCurveKey::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    Sequence_Mark(this, AnimCurveManager::GetCurve(curve));
    Sequence_Mark(this, embeddedCurve);
    return true;
}

// Use this rather than writing embeddedCurve directly: the write barrier tells the collector that
// this key now refers to the curve.
void CCurveKey::SetEmbeddedCurve(CAnimCurve* embedded)
{
    embeddedCurve = embedded;
    GC_WriteBarrier(this, embedded);
}

void CRealTrackKey::CreateScriptView()
{
    InstallScriptView(&s_realPrototype, "SequenceRealKeyframeData", "SequenceRealKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_REAL));
}

void CColorTrackKey::CreateScriptView()
{
    InstallScriptView(&s_colourPrototype, "SequenceColourKeyframeData", "SequenceColourKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_COLOUR));
}

// Asking for zero events frees the texts and the list and allocates nothing.
CMessageEventKey::~CMessageEventKey()
{
    AllocateEvents(0);
}

void CMessageEventKey::CreateScriptView()
{
    InstallScriptView(&s_messagePrototype, "SequenceMessageEventKeyframeData",
                      "SequenceMessageEventKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_MESSAGE));
}

// Entries still held are freed first, so each must be null or a block this key alone owns. A
// negative count acts as 0: after AllocateEvents(-2) eventCount is 0 and events is null.
void CMessageEventKey::AllocateEvents(int32_t count)
{
    // This loop needs the old eventCount, so it has to run before the new count is stored.
    for (int32_t i = 0; i < eventCount; ++i)
        MemoryManager::Free(events[i]);
    MemoryManager::Free(events);
    events = nullptr;
    eventCount = std::max(count, 0);
    if (eventCount > 0)
        events = static_cast<char**>(
            MemoryManager::Alloc(sizeof(char*) * static_cast<uint64_t>(eventCount), __FILE__, __LINE__, true));
}

// The method lives in a script member, not in a C++ field, so the -1 has to be set by name here.
CMomentEventKey::CMomentEventKey()
{
    SetMemberReal("event", -1.0, 0);
}

// Code that frees scriptName earlier, once the method is resolved, must also set it to null, or
// this would free the block a second time.
CMomentEventKey::~CMomentEventKey()
{
    MemoryManager::Free(scriptName);
}

// Scripts see the same class name and properties as for the base key, but the prototype slot is
// this class's own.
void CMomentEventKey::CreateScriptView()
{
    InstallScriptView(&s_momentPrototype, "SequenceKeyframeData", "SequenceKeyframeDataPrototype",
                      KeyData_Properties(KEY_VIEW_BASE));
}
