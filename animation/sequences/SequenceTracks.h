// Tracks: the tree under a sequence. Each track has a type, a name, tags,
// the curves embedded in its record, child tracks and (for the types with
// keys) a keyframe store. Every track has a process-unique id under which
// the global track map finds it.
#pragma once

#include "animation/sequences/KeyframeStore.h"
#include "runtime/gc/GC_WriteBarrier.h"

class CAnimCurve;

enum TrackTagKind : int32_t
{
    TRACK_TAG_LINK = 0,
    TRACK_TAG_INVISIBLE = 1,
    TRACK_TAG_DISABLE = 2,
};

class TrackTag
{
public:
    explicit TrackTag(int32_t tagKind) : kind(tagKind) {}
    virtual ~TrackTag() = default;

    int32_t kind;
};

// Makes the track use the keys of the track with the linked id.
class TagLink : public TrackTag
{
public:
    explicit TagLink(int32_t id) : TrackTag(TRACK_TAG_LINK), linkedTrackId(id) {}

    int32_t linkedTrackId;
    class CSequenceBaseTrack* linkedTrack = nullptr; // resolved on first use
};

class TagInvisible : public TrackTag
{
public:
    TagInvisible() : TrackTag(TRACK_TAG_INVISIBLE) {}
};

class TagDisable : public TrackTag
{
public:
    TagDisable() : TrackTag(TRACK_TAG_DISABLE) {}
};

using TrackTagMap = CHashMap<int32_t, TrackTag*>;

class CSequenceBaseTrack : public CSequenceBaseClass
{
public:
    explicit CSequenceBaseTrack(int32_t trackType);
    ~CSequenceBaseTrack() override;

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    // Leaves the track map and takes the owned curves out of the curve
    // table before the collector releases the track.
    void DetachWeakRefs() override;

    virtual void CreateScriptView();
    // The track's own keyframe store (its slot); null for tracks without keys.
    virtual IKeyframeStore** GetKeyframeStoreRef() { return nullptr; }
    virtual IKeyframeStore* GetKeyframeStore() { return nullptr; }

    // Makes the track the new first child (the first added stays last).
    void AddSubTrack(CSequenceBaseTrack* track);
    // Appends a curve embedded in the track record.
    void AddOwnedCurve(CAnimCurve* curve);
    // Stores the tag under its kind, replacing (and deleting) one of that kind.
    void AddTag(TrackTag* tag);
    bool HasTag(int32_t tagKind) const;
    bool IsEnabled() const { return !HasTag(TRACK_TAG_DISABLE); }
    bool IsVisible() const { return !HasTag(TRACK_TAG_INVISIBLE); }
    // The track named by the link tag (resolved once through the track
    // map), or null.
    CSequenceBaseTrack* GetLinkedTrack();
    // The keyframe store at the end of the link chain (this track's own
    // when it is not linked); links to tracks of another type are not followed.
    IKeyframeStore* GetLinkedKeyframeStore();
    // The number of keys of the store at the end of the link chain; 0 without one.
    int32_t GetLinkedKeyframeCount();
    // Evaluates the parameter child tracks at head into the node (only the
    // parameters a creation track already gave, and that the parent mask
    // lets through, are skipped).
    void EvaluateParameters(float head, float length, class TrackEvalNode* node, uint32_t parentMask);

    int32_t id;
    int32_t type;
    char* name = nullptr;
    int32_t builtinName = 0;
    int32_t traits = 0; // bit 0: the parent's origin is not added
    bool isCreationTrack = false;
    int32_t ownedCurveCount = 0;
    int32_t ownedCurveCapacity = 0;
    CAnimCurve** ownedCurves = nullptr;
    CSequenceBaseTrack* parent = nullptr;
    CSequenceBaseTrack* subTracks = nullptr;
    CSequenceBaseTrack* lastSubTrack = nullptr;
    TrackTagMap* tags = nullptr;
    CSequenceBaseTrack* next = nullptr;
    CSequenceBaseTrack* previous = nullptr;

private:
    bool m_leftTables = false;
};

// Adds the track in front of a list reached from first (the list's last
// track is the first one ever added).
void SequenceTrack_AddToList(CSequenceBaseTrack*& first, CSequenceBaseTrack*& last, CSequenceBaseTrack* track);

// A track whose keys are of class Key.
template <typename Key, int32_t Type>
class CSequenceKeyedTrack : public CSequenceBaseTrack
{
public:
    CSequenceKeyedTrack() : CSequenceBaseTrack(Type), keyframes(new CKeyFrameStore<Key>())
    {
        GC_WriteBarrier(this, keyframes);
    }

    IKeyframeStore** GetKeyframeStoreRef() override { return &keyframes; }
    IKeyframeStore* GetKeyframeStore() override { return keyframes; }

    IKeyframeStore* keyframes;
};

// Group and clip-mask parts: children and parameters only.
template <int32_t Type>
class CSequencePlainTrack : public CSequenceBaseTrack
{
public:
    CSequencePlainTrack() : CSequenceBaseTrack(Type) {}
};

using CSequenceGraphicTrack = CSequenceKeyedTrack<CGraphicTrackKey, SEQUENCE_TRACK_GRAPHIC>;
using CSequenceAudioTrack = CSequenceKeyedTrack<CAudioTrackKey, SEQUENCE_TRACK_AUDIO>;
using CSequenceBoolTrack = CSequenceKeyedTrack<CBoolTrackKey, SEQUENCE_TRACK_BOOL>;
using CSequenceStringTrack = CSequenceKeyedTrack<CStringTrackKey, SEQUENCE_TRACK_STRING>;
using CSequenceSequenceTrack = CSequenceKeyedTrack<CSequenceTrackKey, SEQUENCE_TRACK_SEQUENCE>;
using CSequenceInstanceTrack = CSequenceKeyedTrack<CInstanceTrackKey, SEQUENCE_TRACK_INSTANCE>;
using CSequenceTextTrack = CSequenceKeyedTrack<CTextTrackKey, SEQUENCE_TRACK_TEXT>;
using CSequenceParticleTrack = CSequenceKeyedTrack<CParticleTrackKey, SEQUENCE_TRACK_PARTICLE>;
using CSequenceClipMask_MaskTrack = CSequencePlainTrack<SEQUENCE_TRACK_CLIPMASK_MASK>;
using CSequenceClipMask_SubjectTrack = CSequencePlainTrack<SEQUENCE_TRACK_CLIPMASK_SUBJECT>;
using CSequenceGroupTrack = CSequencePlainTrack<SEQUENCE_TRACK_GROUP>;

// The frames of a sprite played by the sprite's own sequence.
class CSequenceSpriteFramesTrack : public CSequenceKeyedTrack<CSpriteFramesTrackKey, SEQUENCE_TRACK_SPRITE_FRAMES>
{
public:
    // The image index at a head: from one key's frame toward the next key's
    // (or, after the last, toward the following frame); -1 when no key gives one.
    float GetImageIndex(float head);
};

class CSequenceClipMaskTrack : public CSequenceBaseTrack
{
public:
    CSequenceClipMaskTrack() : CSequenceBaseTrack(SEQUENCE_TRACK_CLIPMASK) {}

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;
    void CreateScriptView() override;

    CSequenceBaseTrack* mask = nullptr;
    CSequenceBaseTrack* subject = nullptr;
};

// A new track of the type (with its keyframe store, script view and a fresh
// id); null for a number that names no track class.
CSequenceBaseTrack* SequenceTrack_Create(int32_t type);
// The track type that a record's type name (after its two-character
// prefix) selects; -1 when none.
int32_t SequenceTrack_TypeFromRecordName(const char* name);
// The track with this id, or null.
CSequenceBaseTrack* SequenceTrack_FindById(int32_t id);
