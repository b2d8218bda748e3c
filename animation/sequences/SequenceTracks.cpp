/*
 * Implements the tracks of a sequence: a tree linked through parent, next and subTracks, whose
 * tracks may borrow keyframes from one another. The constructor gives each track an id and enters
 * it in a global map, through which links stored as ids are resolved later. A track leaves that
 * map once, either when the collector detaches it or in its destructor, with m_leftTables
 * recording which came first. SequenceTrack_Create is the way to get a track by type number with
 * its script view installed.
 */
#include "animation/sequences/SequenceTracks.h"

#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/Track_ScriptView.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

namespace
{
constexpr int kTagMapCapacity = 8;
constexpr int kTrackMapCapacity = 128;
// A link chain longer than this is a cycle: the walk stops there.
constexpr int kMaxLinkChain = 64;

// The track types share the first prototype, except the clip-mask track, which has its own
// properties.
ZqObjectBase* s_trackPrototype = nullptr;
ZqObjectBase* s_clipMaskPrototype = nullptr;

// Counts up from 0 and is not wound back when tracks go, so an old id does not come to mean a
// newer track.
int32_t s_nextTrackId = 0;

CHashMap<int32_t, CSequenceBaseTrack*>& TrackMap()
{
    // Allocated and never deleted, so tracks destroyed while the program exits can still remove
    // themselves.
    static auto* map = new CHashMap<int32_t, CSequenceBaseTrack*>(kTrackMapCapacity);
    return *map;
}

struct TrackTypeName
{
    const char* name;
    int32_t type;
};

constexpr TrackTypeName kRecordTypeNames[] = {
    {"RealTrack", SEQUENCE_TRACK_REAL},
    {"GraphicTrack", SEQUENCE_TRACK_GRAPHIC},
    {"InstanceTrack", SEQUENCE_TRACK_INSTANCE},
    {"ParticleTrack", SEQUENCE_TRACK_PARTICLE},
    {"ColourTrack", SEQUENCE_TRACK_COLOUR},
    {"SpriteFramesTrack", SEQUENCE_TRACK_SPRITE_FRAMES},
    {"SequenceTrack", SEQUENCE_TRACK_SEQUENCE},
    {"AudioTrack", SEQUENCE_TRACK_AUDIO},
    {"TextTrack", SEQUENCE_TRACK_TEXT},
    {"GroupTrack", SEQUENCE_TRACK_GROUP},
    {"ClipMaskTrack", SEQUENCE_TRACK_CLIPMASK},
    {"ClipMask_Mask", SEQUENCE_TRACK_CLIPMASK_MASK},
    {"ClipMask_Subject", SEQUENCE_TRACK_CLIPMASK_SUBJECT},
    {"StringTrack", SEQUENCE_TRACK_STRING},
    {"BoolTrack", SEQUENCE_TRACK_BOOL},
};

CSequenceBaseTrack* NewTrack(int32_t type)
{
    switch (type)
    {
    case SEQUENCE_TRACK_GRAPHIC: return new CSequenceGraphicTrack();
    case SEQUENCE_TRACK_AUDIO: return new CSequenceAudioTrack();
    case SEQUENCE_TRACK_REAL: return new CSequenceRealTrack();
    case SEQUENCE_TRACK_COLOUR: return new CSequenceColorTrack();
    case SEQUENCE_TRACK_BOOL: return new CSequenceBoolTrack();
    case SEQUENCE_TRACK_STRING: return new CSequenceStringTrack();
    case SEQUENCE_TRACK_SEQUENCE: return new CSequenceSequenceTrack();
    case SEQUENCE_TRACK_CLIPMASK: return new CSequenceClipMaskTrack();
    case SEQUENCE_TRACK_CLIPMASK_MASK: return new CSequenceClipMask_MaskTrack();
    case SEQUENCE_TRACK_CLIPMASK_SUBJECT: return new CSequenceClipMask_SubjectTrack();
    case SEQUENCE_TRACK_GROUP: return new CSequenceGroupTrack();
    case SEQUENCE_TRACK_SPRITE_FRAMES: return new CSequenceSpriteFramesTrack();
    case SEQUENCE_TRACK_INSTANCE: return new CSequenceInstanceTrack();
    case SEQUENCE_TRACK_TEXT: return new CSequenceTextTrack();
    case SEQUENCE_TRACK_PARTICLE: return new CSequenceParticleTrack();
    default: return nullptr;
    }
}
} // namespace

CSequenceBaseTrack::CSequenceBaseTrack(int32_t trackType)
    : CSequenceBaseClass(OBJECT_KIND_SEQUENCE_TRACK), id(s_nextTrackId++), type(trackType)
{
    TrackMap().Insert(id, this);
}

// Tags and the curve pointer array belong to the track and are freed here. The curves themselves,
// the sub-tracks and the keyframe store are left alone, as they are the collector's objects.
CSequenceBaseTrack::~CSequenceBaseTrack()
{
    // A track deleted without the collector leaves the map here.
    if (!m_leftTables)
        TrackMap().Delete(id);
    MemoryManager::Free(name);
    MemoryManager::Free(ownedCurves);
    if (tags != nullptr)
    {
        tags->ForEach([](TrackTagMap::Element& e) { delete e.value; });
        delete tags;
    }
}

// Following parent as well as next and subTracks means that reaching one track keeps the tree
// around it alive. previous is not marked; an earlier sibling is reached through the parent's
// list.
bool CSequenceBaseTrack::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!ZqObjectBase::MarkForGC(markBitmap, bitmapWords))
        return false;
    for (int32_t i = 0; i < ownedCurveCount; ++i)
        Sequence_Mark(this, ownedCurves[i]);
    Sequence_Mark(this, parent);
    Sequence_Mark(this, subTracks);
    Sequence_Mark(this, next);
    // The own store stays alive while the track is linked elsewhere: the
    // link may be dropped again.
    Sequence_Mark(this, GetKeyframeStore());
    Sequence_Mark(this, GetLinkedTrack());
    return true;
}

void CSequenceBaseTrack::DetachWeakRefs()
{
    if (!m_leftTables)
    {
        // Set before the tables are touched, so that a repeated call, or the destructor
        // afterwards, does not remove the id again.
        m_leftTables = true;
        // Owned curves leave the curve table together with their track. The array stays allocated
        // until the destructor.
        for (int32_t i = 0; i < ownedCurveCount; ++i)
            AnimCurveManager::RemoveCurve(ownedCurves[i]);
        TrackMap().Delete(id);
    }
    ZqObjectBase::DetachWeakRefs();
}

void CSequenceBaseTrack::CreateScriptView()
{
    InstallScriptView(&s_trackPrototype, "SequenceTrack", "SequenceTrackPrototype", SequenceTrack_Properties());
}

// Adds at the front: adding A, B, C gives the order C, B, A, so a caller that wants file order has
// to add from the last to the first. The track's parent field is not touched here.
void CSequenceBaseTrack::AddSubTrack(CSequenceBaseTrack* track)
{
    SequenceTrack_AddToList(subTracks, lastSubTrack, track);
    GC_WriteBarrier(this, track);
}

void CSequenceBaseTrack::AddOwnedCurve(CAnimCurve* curve)
{
    if (ownedCurveCount == ownedCurveCapacity)
    {
        // Capacity doubles from 1: adding five curves reallocates at counts 0, 1, 2 and 4 and ends
        // with room for 8.
        ownedCurveCapacity = ownedCurveCapacity == 0 ? 1 : ownedCurveCapacity * 2;
        MemoryManager::ReAllocInto(&ownedCurves, sizeof(CAnimCurve*) * static_cast<uint64_t>(ownedCurveCapacity),
                                   __FILE__, __LINE__);
    }
    ownedCurves[ownedCurveCount++] = curve;
    GC_WriteBarrier(this, curve);
}

// Takes ownership of tag and keeps one per kind. The tag must be a new one: handing in the tag
// already held would delete it just before storing it.
void CSequenceBaseTrack::AddTag(TrackTag* tag)
{
    if (tags == nullptr)
        tags = new TrackTagMap(kTagMapCapacity);
    if (TrackTag** old = tags->FindValue(tag->kind))
        delete *old;
    tags->Insert(tag->kind, tag);
}

bool CSequenceBaseTrack::HasTag(int32_t tagKind) const
{
    return tags != nullptr && tags->FindValue(tagKind) != nullptr;
}

// The stored id is resolved on first use and the pointer is cached. If the target does not exist
// yet the cache stays null, so a later call tries again and loading order does not matter.
CSequenceBaseTrack* CSequenceBaseTrack::GetLinkedTrack()
{
    TrackTag** tag = tags != nullptr ? tags->FindValue(TRACK_TAG_LINK) : nullptr;
    if (tag == nullptr)
        return nullptr;
    auto* link = static_cast<TagLink*>(*tag);
    if (link->linkedTrack == nullptr)
        link->linkedTrack = SequenceTrack_FindById(link->linkedTrackId);
    return link->linkedTrack;
}

// Follows links to the last track of this track's type and gives its store. If A links to B and B
// to C, all real tracks, the result is C's store; were C a colour track, it would be B's. Without
// a link it is the track's own store.
IKeyframeStore* CSequenceBaseTrack::GetLinkedKeyframeStore()
{
    // A link to a track of another type would hand out keys of another
    // class: the chain ends before it.
    CSequenceBaseTrack* track = this;
    // In a cycle the walk ends after 64 steps and uses the track it stands on, which still has the
    // right type.
    for (int step = 0; step < kMaxLinkChain; ++step)
    {
        CSequenceBaseTrack* linked = track->GetLinkedTrack();
        if (linked == nullptr || linked->type != type)
            break;
        track = linked;
    }
    return track->GetKeyframeStore();
}

// last changes just when the list was empty, because the first track added stays at the end. The
// track must not be in another list, since its links are overwritten.
void SequenceTrack_AddToList(CSequenceBaseTrack*& first, CSequenceBaseTrack*& last, CSequenceBaseTrack* track)
{
    track->previous = nullptr;
    track->next = first;
    if (first != nullptr)
        first->previous = track;
    else
        last = track;
    first = track;
}

// mask and subject are held outside subTracks, so the base marking would miss them and they could
// be collected while in use.
bool CSequenceClipMaskTrack::MarkForGC(uint32_t* markBitmap, int32_t bitmapWords)
{
    if (!CSequenceBaseTrack::MarkForGC(markBitmap, bitmapWords))
        return false;
    Sequence_Mark(this, mask);
    Sequence_Mark(this, subject);
    return true;
}

void CSequenceClipMaskTrack::CreateScriptView()
{
    InstallScriptView(&s_clipMaskPrototype, "SequenceClipMaskTrack", "SequenceClipMaskTrackPrototype",
                      SequenceClipMaskTrack_Properties());
}

CSequenceBaseTrack* SequenceTrack_Create(int32_t type)
{
    CSequenceBaseTrack* track = NewTrack(type);
    // Called after construction, when the virtual call reaches the version of the finished class.
    // Types without a class, such as 12, give null.
    if (track != nullptr)
        track->CreateScriptView();
    return track;
}

// The name must not be null, and case matters. An unknown name gives -1, for which
// SequenceTrack_Create returns null.
int32_t SequenceTrack_TypeFromRecordName(const char* name)
{
    for (const TrackTypeName& entry : kRecordTypeNames)
        if (std::strcmp(entry.name, name) == 0)
            return entry.type;
    return -1;
}

// Detached and deleted tracks have left the map, so their ids give null here.
CSequenceBaseTrack* SequenceTrack_FindById(int32_t id)
{
    CSequenceBaseTrack** track = TrackMap().FindValue(id);
    return track != nullptr ? *track : nullptr;
}
