/*
 * Builds sequences, tracks, keyframe stores and curves by hand, with no game data involved, and
 * checks the rules the rest of the animation code relies on. Keys go into a channel map, the map
 * into a keyframe, the keyframe into a store, and change stamps travel back up that path when a
 * store is asked whether it has changed. Tracks, curves and the stamp counter live in process-wide
 * state, so ids and stamps are compared with values read during the test, and tests that fill the
 * sequence or curve table end with Sequence_FreeAll. The last two tests run full collections and
 * watch objects through weak references.
 */
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "animation/sequences/CSequence.h"
#include "animation/sequences/ParameterTrack.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/sequences/SequenceTracks.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/TrackEvalNode.h"
#include "world/rooms/CLayer.h"
#include "runtime/gc/GC_Collector.h"
#include "runtime/objects/CWeakRef.h"
#include "tests/support/CollectorKeeper.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// A keyframe with one graphic key on channel 0.
ChannelMap* OneKey(CTrackKeyBase* key = new CGraphicTrackKey())
{
    // The channel number is held twice, in the key and as the map's index, so both are set to 0 to
    // agree.
    key->channel = 0;
    auto* map = new ChannelMap(1);
    map->Insert(0, key);
    return map;
}

std::vector<float> Frames(const IKeyframeStore& store)
{
    // Reads the frames in store order without sorting them, so a comparison with the result also
    // checks the order.
    std::vector<float> frames;
    for (int32_t i = 0; i < store.count; ++i)
        frames.push_back(store.At(i)->frame);
    return frames;
}

std::vector<CSequenceBaseTrack*> List(CSequenceBaseTrack* first)
{
    // Follows only the next pointers; lastTrack, lastSubTrack and previous have to be checked
    // separately.
    std::vector<CSequenceBaseTrack*> tracks;
    for (CSequenceBaseTrack* t = first; t != nullptr; t = t->next)
        tracks.push_back(t);
    return tracks;
}

TEST(SequenceModel, KeyframesStaySortedAndRefuseATakenFrame)
{
    CKeyFrameStore<CGraphicTrackKey> store;
    std::vector<bool> added;
    std::vector<int32_t> capacities;
    // 10 enters an empty store, 5 has to go in front of it, 20 goes at the end, and the second 5
    // meets a frame that is already taken.
    for (float frame : {10.0f, 5.0f, 20.0f, 5.0f})
    {
        ChannelMap* map = OneKey();
        // On success the keyframe holds this very map, so deleting it here as well would leave the
        // store with a dangling pointer.
        added.push_back(store.AddKeyframe(frame, 1.0f, false, false, map));
        if (!added.back())
            delete map; // refused: the caller keeps its map
        capacities.push_back(store.capacity);
    }
    EXPECT_EQ(added, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Frames(store), (std::vector<float>{5.0f, 10.0f, 20.0f}));
    EXPECT_EQ(store.count, 3);
    // 0 -> 1 on the first add, 1 -> 2, then 2 -> 4 on the third.
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4}));
}

TEST(SequenceModel, TheKeyframeTakesTheFlagsAndTheChannelMap)
{
    CKeyFrameStore<CGraphicTrackKey> store;
    auto* key = new CGraphicTrackKey();
    ChannelMap* map = OneKey(key);
    ASSERT_TRUE(store.AddKeyframe(3.0f, 2.0f, true, true, map));
    // Frame returns the keyframe with its key type, while At returns the common base, so KeyAt and
    // First need no cast here.
    const Keyframe<CGraphicTrackKey>* keyframe = store.Frame(0);
    EXPECT_EQ(keyframe->length, 2.0f);
    EXPECT_TRUE(keyframe->stretch);
    // The disabled argument is not applied.
    EXPECT_FALSE(keyframe->disabled);
    // Comparing pointers shows that the map and its key are adopted as they are and not copied.
    EXPECT_EQ(keyframe->channels, map);
    EXPECT_EQ(keyframe->KeyAt(0), key);
    EXPECT_EQ(keyframe->First(), key);
}

TEST(SequenceModel, TracksAddedToASequenceRunNewestFirst)
{
    auto& sequence = *new CSequence();
    CSequenceBaseTrack* a = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CSequenceBaseTrack* b = SequenceTrack_Create(SEQUENCE_TRACK_GRAPHIC);
    CSequenceBaseTrack* c = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    for (CSequenceBaseTrack* t : {a, b, c})
        sequence.AddTrack(t);
    // Each AddTrack puts the track at the head: a, then b a, then c b a. The first track added
    // therefore stays lastTrack.
    EXPECT_EQ(List(sequence.tracks), (std::vector<CSequenceBaseTrack*>{c, b, a}));
    EXPECT_EQ(sequence.lastTrack, a);
    EXPECT_EQ(a->previous, b);
    EXPECT_EQ(c->previous, nullptr);

    // Top-level and sub-track lists are chained through the same next field, so the sequence's own
    // list is not examined again once a and b have moved into the group.
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    group->AddSubTrack(a);
    group->AddSubTrack(b);
    EXPECT_EQ(List(group->subTracks), (std::vector<CSequenceBaseTrack*>{b, a}));
    EXPECT_EQ(group->lastSubTrack, a);
}

TEST(SequenceModel, ChangeStampsOfAFreshAndAChangedObject)
{
    CCurvePoint point;
    // A new object takes a stamp and leaves the counter one above it: if the point holds 5, the
    // counter reads 6.
    const int32_t taken = point.changeIndex;
    EXPECT_EQ(SequenceChangeCounter, taken + 1);
    // The comparison is strict. A stamp equal to the one asked about counts as already seen.
    EXPECT_TRUE(point.HasChangedSince(taken - 1));
    EXPECT_FALSE(point.HasChangedSince(taken));
    EXPECT_FALSE(point.HasChangedSince(taken + 1));

    // MarkChanged returns the advanced counter, not the stamp the point now holds. With c = 6 it
    // returns 7 while the point is stamped 6, so it is newer than 5 but not newer than 6 or 7.
    const int32_t c = SequenceChangeCounter;
    EXPECT_EQ(point.MarkChanged(), c + 1);
    EXPECT_TRUE(point.HasChangedSince(c - 1));
    EXPECT_FALSE(point.HasChangedSince(c));
    EXPECT_FALSE(point.HasChangedSince(c + 1));
}

TEST(SequenceModel, AChangedKeyIsSeenThroughItsStoreAfterTheNextRefresh)
{
    CKeyFrameStore<CRealTrackKey> store;
    auto* key = new CRealTrackKey();
    ASSERT_TRUE(store.AddKeyframe(0.0f, 1.0f, false, false, OneKey(key)));
    // Taken after the add, so that adding the keyframe does not itself count as a change; the next
    // check confirms that baseline.
    const int32_t seen = store.changeIndex;
    EXPECT_FALSE(store.HasChangedSince(seen));
    key->value = 4.0f;
    key->MarkChanged();
    // No MarkChanged on the store or the keyframe: the refresh finds it.
    EXPECT_TRUE(store.HasChangedSince(seen));
    // The HasChangedSince call above raised the store's stamp to the key's, so this comparison has
    // to come after it.
    EXPECT_EQ(store.changeIndex, key->changeIndex);
}

TEST(SequenceModel, ACurveNamedByARealKeyIsAChangeOfItsKeyframe)
{
    CAnimCurve* curve = AnimCurveManager::CreateCurve();
    CKeyFrameStore<CRealTrackKey> store;
    auto* key = new CRealTrackKey();
    // The key refers to the curve by its table index and holds no pointer to it, so the curve's
    // stamp has to be found through the curve table.
    key->curve = curve->index;
    ASSERT_TRUE(store.AddKeyframe(0.0f, 1.0f, false, false, OneKey(key)));
    const int32_t seen = store.changeIndex;
    EXPECT_FALSE(store.HasChangedSince(seen));
    // Only the curve is stamped; the key, the keyframe and the store are left alone.
    curve->MarkChanged();
    EXPECT_TRUE(store.HasChangedSince(seen));
    // The curve sits in a table shared by the whole process, so it must not stay behind for later
    // tests that expect fixed slots.
    Sequence_FreeAll();
}

TEST(SequenceModel, KeysMadeFromScriptsHaveTheirDefaults)
{
    CColorTrackKey colour;
    colour.CreateScriptView();
    EXPECT_EQ(colour.colour, 0xFFFFFFFFu);
    // An index of -1 together with a null embeddedCurve means that the key has no curve, which is
    // what HasCurve reports.
    EXPECT_EQ(colour.curve, -1);
    EXPECT_EQ(colour.embeddedCurve, nullptr);
    EXPECT_FALSE(colour.HasCurve());
    EXPECT_STREQ(colour.m_pClassName, "SequenceColourKeyframeData");
    EXPECT_EQ(colour.m_objectKind, OBJECT_KIND_TRACK_KEY);

    CMomentEventKey moment;
    const RValue* event = moment.FindMemberByName("event");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(RValue_GetKind(event), VALUE_REAL);
    // A moment with nothing bound to it reads as the real number -1, not as undefined.
    EXPECT_EQ(event->real, -1.0);

    CAnimCurveChannel channel;
    EXPECT_EQ(channel.iterations, 16);
    EXPECT_EQ(channel.type, ANIMCURVE_LINEAR);
    EXPECT_EQ(channel.pointCount, 0);
}

TEST(SequenceModel, TracksAreFoundByTheirIdsAndLinksFollowTheChain)
{
    CSequenceBaseTrack* target = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    CSequenceBaseTrack* middle = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    CSequenceBaseTrack* linker = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    EXPECT_EQ(SequenceTrack_FindById(target->id), target);
    EXPECT_NE(target->id, middle->id);
    // A link tag stores the id of its track, not a pointer, so following it goes through the track
    // map.
    middle->AddTag(new TagLink(target->id));
    linker->AddTag(new TagLink(middle->id));
    linker->AddTag(new TagDisable());
    // GetLinkedTrack takes one step, from linker to middle, while GetLinkedKeyframeStore goes on
    // from middle to target and returns the store at the end of the chain.
    EXPECT_EQ(linker->GetLinkedTrack(), middle);
    EXPECT_EQ(linker->GetLinkedKeyframeStore(), target->GetKeyframeStore());
    EXPECT_FALSE(linker->IsEnabled());
    EXPECT_TRUE(linker->IsVisible());
    // A cycle of links ends the walk instead of looping.
    target->AddTag(new TagLink(linker->id));
    // With the three links closed into a ring the test asks only for some store, not for a
    // particular one.
    EXPECT_NE(linker->GetLinkedKeyframeStore(), nullptr);
    // Keys of another class are never handed out through a link.
    CSequenceBaseTrack* graphic = SequenceTrack_Create(SEQUENCE_TRACK_GRAPHIC);
    CSequenceBaseTrack* real = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    real->AddTag(new TagLink(graphic->id));
    // The track falls back to its own store, so code that casts keys by the type of the track it
    // asked still gets matching keys.
    EXPECT_EQ(real->GetLinkedKeyframeStore(), real->GetKeyframeStore());
}

TEST(SequenceModel, TrackTypesMakeTheirClassesAndScriptViews)
{
    struct Case
    {
        int32_t type;
        // Several types share the name "SequenceTrack", so the class name alone does not identify
        // a track's type; the type field does.
        const char* className;
        bool hasKeys;
    };
    for (const Case& c : {Case{SEQUENCE_TRACK_GRAPHIC, "SequenceTrack", true},
                          Case{SEQUENCE_TRACK_REAL, "SequenceRealTrack", true},
                          Case{SEQUENCE_TRACK_COLOUR, "SequenceColourTrack", true},
                          Case{SEQUENCE_TRACK_CLIPMASK, "SequenceClipMaskTrack", false},
                          Case{SEQUENCE_TRACK_GROUP, "SequenceTrack", false},
                          Case{SEQUENCE_TRACK_PARTICLE, "SequenceTrack", true}})
    {
        CSequenceBaseTrack* track = SequenceTrack_Create(c.type);
        ASSERT_NE(track, nullptr) << c.type;
        EXPECT_EQ(track->type, c.type);
        EXPECT_STREQ(track->m_pClassName, c.className) << c.type;
        // Clip mask and group tracks have no store and return null, which callers must expect.
        EXPECT_EQ(track->GetKeyframeStore() != nullptr, c.hasKeys) << c.type;
    }
    // Numbers without a track type give null instead of a generic track, so the result must be
    // checked when the type comes from data.
    for (int32_t unused : {0, 12, 15, 16, 19})
        EXPECT_EQ(SequenceTrack_Create(unused), nullptr) << unused;
}

// A sequence in the table keeps its whole tree through full collections;
// a track that nothing reaches any more leaves the track map, and its own
// curves leave the curve table.
TEST(SequenceModel, TheCollectorKeepsATableSequenceAndReleasesADroppedTrack)
{
    // Declared first, so it is destroyed after the test's other locals and after the final
    // collection.
    ScopedCollectorRoots roots;
    CSequence* sequence = SequenceManager::CreateSequence();
    CSequenceBaseTrack* kept = SequenceTrack_Create(SEQUENCE_TRACK_REAL);
    auto* key = new CRealTrackKey();
    key->value = 7.0f;
    ASSERT_TRUE(kept->GetKeyframeStore()->AddKeyframe(0.0f, 5.0f, false, false, OneKey(key)));
    sequence->AddTrack(kept);
    CSequenceBaseTrack* dropped = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CAnimCurve* owned = AnimCurveManager::CreateCurve();
    dropped->AddOwnedCurve(owned);
    // The id and the index are copied now because neither object may be touched once the
    // collection has run.
    const int32_t droppedId = dropped->id;
    const int32_t ownedIndex = owned->index;

    // The link is made on both sides, in the probe and in its target. The probe itself is rooted
    // so that it can still be read after the collection.
    auto* probe = new CWeakRef();
    probe->SetTarget(dropped);
    ZqObjectBase::AddWeakRef(dropped, probe);
    GC_AddToRootContainer(probe);
    GC_CollectAll();

    EXPECT_EQ(probe->m_pTarget, nullptr);
    EXPECT_EQ(SequenceTrack_FindById(droppedId), nullptr);
    EXPECT_EQ(AnimCurveManager::GetCurve(ownedIndex), nullptr);
    EXPECT_EQ(SequenceTrack_FindById(kept->id), kept);
    ParameterValue value;
    // Frame 1 lies inside the key's span of 0 to 5, so the stored 7 comes back. That shows the
    // store, the map and the key survived along with the track.
    ASSERT_TRUE(static_cast<CSequenceParameterTrack*>(kept)->EvaluateChannel(0, 1.0f, 10.0f, &value));
    EXPECT_EQ(value.real, 7.0f);
    // Emptying the table takes away what kept the sequence reachable, and the collection after it
    // can then release the tree.
    Sequence_FreeAll();
    GC_CollectAll();
}

// A script may hold a node of an instance's tree after the instance is
// gone: the node's parent, which its "parent" property reads, stays alive.
TEST(SequenceModel, ANodeKeepsItsParentNodeAlive)
{
    ScopedCollectorRoots roots;
    CSequence* sequence = SequenceManager::CreateSequence();
    sequence->length = 10.0f;
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    group->AddSubTrack(SequenceTrack_Create(SEQUENCE_TRACK_GROUP));
    sequence->AddTrack(group);
    CSequenceInstance* instance = SequenceManager::CreateInstance(sequence->index);
    CLayerSequenceElement element;
    element.instanceId = instance->id;
    // The node tree is read only after this update. It mirrors the tracks: the outer group gives
    // the parent node and its sub-track the first child.
    SequenceManager::UpdateElement(&element, false);
    TrackEvalNode* parent = instance->activeTracks;
    ASSERT_NE(parent, nullptr);
    TrackEvalNode* child = parent->firstChild;
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->parent, parent);

    auto* probe = new CWeakRef();
    probe->SetTarget(parent);
    ZqObjectBase::AddWeakRef(parent, probe);
    GC_AddToRootContainer(probe);
    // Only the child is rooted, while the parent is merely watched, so the parent can survive the
    // collection only by being reachable from the child.
    GC_AddToRootContainer(child);
    SequenceManager::DestroyInstance(instance);
    GC_CollectAll();

    EXPECT_EQ(probe->m_pTarget, parent);
    // The child's root is dropped before the last collection, as it would otherwise keep both
    // nodes alive.
    GC_RemoveFromRootContainer(child);
    Sequence_FreeAll();
    GC_CollectAll();
}
} // namespace
