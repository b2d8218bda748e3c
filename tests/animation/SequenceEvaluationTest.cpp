// Sequence evaluation without a room: the loop modes, the head advance by
// speed and game speed, parameter inheritance down the node tree, creation
// tracks, the track path maps and the pure parts of the drivers.
#include "animation/particles/ParticleRecords.h"
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/SpriteSequence.h"
#include "animation/sequences/TrackDrivers.h"
#include "animation/sequences/TrackEvalNode.h"
#include "base/time/FrameClock.h"
#include "tests/animation/ParticleFixture.h"
#include "tests/animation/SequenceBuild.h"
#include "world/rooms/CLayer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace seqbuild;

namespace
{
class SequenceEvaluation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sequence_FreeAll();
        // The clock is global, so a copy is taken before the rate changes and TearDown puts it
        // back for the tests of other fixtures.
        m_savedClock = g_GameClock;
        FrameClock_SetRate(&g_GameClock, 60.0);
    }

    void TearDown() override
    {
        g_GameClock = m_savedClock;
        Sequence_FreeAll();
    }

    // An element showing a new instance of the sequence.
    CSequenceInstance* Show(const CSequence* sequence)
    {
        // A second call points the one element at the newer instance; Step then no longer updates
        // the earlier one.
        CSequenceInstance* instance = SequenceManager::CreateInstance(sequence->index);
        m_element.instanceId = instance->id;
        return instance;
    }

    void Step() { SequenceManager::UpdateElement(&m_element, false); }

    FrameClock m_savedClock;
    CLayerSequenceElement m_element;
};

// One call of the loop mode function on a sequence of length 10: head and direction go in, and the
// want fields with the two flags are what must come out.
struct LoopCase
{
    int32_t mode;
    float head;
    float direction;
    float wantHead;
    float wantDirection;
    bool finished;
    bool wrapped;
};

TEST_F(SequenceEvaluation, LoopModesWrapClampAndReflectTheHead)
{
    // Loop adds or takes off the length: 10.25 gives 0.25 and -0.5 gives 9.5. Ping pong reflects
    // at the end it passed: 12 gives 20 - 12 = 8 with the direction turned. From 23 the head
    // reflects at 10 to -3 and then at 0 to 3, and two turns leave the direction as it was. Play
    // once clamps, and finishes only when the direction points out of the range.
    const LoopCase cases[] = {
        {SEQUENCE_PLAY_ONCE, 10.5f, 1.0f, 10.0f, 1.0f, true, true},
        {SEQUENCE_PLAY_ONCE, -1.0f, -1.0f, 0.0f, -1.0f, true, true},
        {SEQUENCE_PLAY_ONCE, 10.0f, 0.0f, 10.0f, 0.0f, false, false}, // no direction never finishes
        {SEQUENCE_PLAY_ONCE, -1.0f, 1.0f, 0.0f, 1.0f, false, false},
        {SEQUENCE_LOOP, 10.25f, 1.0f, 0.25f, 1.0f, false, true},
        {SEQUENCE_LOOP, -0.5f, -1.0f, 9.5f, -1.0f, false, true},
        {SEQUENCE_LOOP, 9.75f, 1.0f, 9.75f, 1.0f, false, false},
        {SEQUENCE_PING_PONG, 12.0f, 1.0f, 8.0f, -1.0f, false, true},
        {SEQUENCE_PING_PONG, -3.0f, -1.0f, 3.0f, 1.0f, false, true},
        {SEQUENCE_PING_PONG, 23.0f, 1.0f, 3.0f, 1.0f, false, true},
    };
    for (const LoopCase& c : cases)
    {
        CSequence* sequence = NewSequence(10.0f, c.mode);
        float head = c.head;
        float direction = c.direction;
        // Starts as true so that the cases expecting false also prove that the call writes the
        // flag.
        bool finished = true;
        bool wrapped = false;
        Sequence_ApplyLoopMode(sequence, &head, &direction, &finished, &wrapped);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " head " << c.head);
        EXPECT_FLOAT_EQ(head, c.wantHead);
        EXPECT_EQ(direction, c.wantDirection);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(wrapped, c.wrapped);
    }
}

TEST_F(SequenceEvaluation, PlayOnceAtThirtyPerSecondMovesHalfAFramePerStepAndStopsAtTheEnd)
{
    // Two frames at half a frame per step take four steps. The step that lands exactly on 2.0
    // already sets finished, and the fifth leaves head and flag as they are.
    CSequenceInstance* instance = Show(NewSequence(2.0f));
    std::vector<float> heads;
    std::vector<bool> finished;
    for (int i = 0; i < 5; ++i)
    {
        Step();
        heads.push_back(instance->headPosition);
        finished.push_back(instance->finished);
    }
    EXPECT_EQ(heads, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f, 2.0f}));
    EXPECT_EQ(finished, (std::vector<bool>{false, false, false, true, true}));

    // Backwards it stops at 0.
    instance->finished = false;
    instance->headDirection = -1.0f;
    // From 0.75 one step back gives 0.25, still inside. The next would give -0.25, which is
    // clamped to 0 and finishes the instance.
    instance->headPosition = 0.75f;
    Step();
    EXPECT_FLOAT_EQ(instance->headPosition, 0.25f);
    EXPECT_FALSE(instance->finished);
    Step();
    EXPECT_EQ(instance->headPosition, 0.0f);
    EXPECT_TRUE(instance->finished);
}

TEST_F(SequenceEvaluation, APausedInstanceIsEvaluatedOnceWithoutMovingAndAMovedElementAgain)
{
    CSequence* sequence = NewSequence(10.0f);
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    // The group gives the evaluation a node to build, so that activeTracks shows whether it ran.
    sequence->AddTrack(group);
    CSequenceInstance* instance = Show(sequence);
    // Paused before the first step, so started can only come from the one evaluation that a paused
    // instance still gets.
    instance->paused = true;
    Step();
    EXPECT_TRUE(instance->started);
    ASSERT_NE(instance->activeTracks, nullptr);
    EXPECT_EQ(instance->headPosition, 0.0f);
    EXPECT_EQ(instance->activeTracks->matrix[12], 0.0f);

    // Paused and started: nothing, until the element moves.
    m_element.x = 40.0f;
    Step();
    EXPECT_EQ(instance->activeTracks->matrix[12], 0.0f);
    // Writing x alone does not mark the element as moved. With a change flag set and true passed,
    // the update handles the move and clears the flags, while the head stays at 0.
    m_element.changeFlags = 0x4000;
    SequenceManager::UpdateElement(&m_element, true);
    EXPECT_EQ(instance->headPosition, 0.0f);
    EXPECT_EQ(m_element.changeFlags, 0u);
}

// A group with gain parentGain holding a group with gain childGain (none
// when negative).
TrackEvalNode* EvaluateGains(CSequenceInstance* instance, CLayerSequenceElement& element, float parentGain,
                             float childGain)
{
    // The element must already show the instance. The tracks are added to its sequence before the
    // first update, because that update builds the nodes returned here.
    CSequence* sequence = SequenceManager::GetSequence(instance->sequence);
    CSequenceBaseTrack* parent = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CSequenceBaseTrack* child = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    // A parameter track sets a value on the node of the group that holds it and gets no node of
    // its own, so the child group is the parent's firstChild although it was added second.
    parent->AddSubTrack(Parameter(PARAM_GAIN, parentGain, 10.0f));
    parent->AddSubTrack(child);
    if (childGain >= 0.0f)
        child->AddSubTrack(Parameter(PARAM_GAIN, childGain, 10.0f));
    sequence->AddTrack(parent);
    SequenceManager::UpdateElement(&element, false);
    return instance->activeTracks;
}

TEST_F(SequenceEvaluation, AChildsGainIsMultipliedByItsParentsOrTakesIt)
{
    // The child's own 0.5 times the parent's 0.5 gives 0.25, while the parent's node keeps its
    // 0.5.
    TrackEvalNode* both = EvaluateGains(Show(NewSequence(10.0f)), m_element, 0.5f, 0.5f);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(both->firstChild, nullptr);
    EXPECT_FLOAT_EQ(both->gain, 0.5f);
    EXPECT_FLOAT_EQ(both->firstChild->gain, 0.25f);

    // A negative gain leaves out the child's parameter track. The child then takes the parent's
    // 0.5 and its mask bit is set as well, as if it had a gain track itself.
    TrackEvalNode* parentOnly = EvaluateGains(Show(NewSequence(10.0f)), m_element, 0.5f, -1.0f);
    ASSERT_NE(parentOnly->firstChild, nullptr);
    EXPECT_FLOAT_EQ(parentOnly->firstChild->gain, 0.5f);
    EXPECT_NE(parentOnly->firstChild->setMask & ParameterBit(PARAM_GAIN), 0u);
}

TEST_F(SequenceEvaluation, ACreationTrackSetsItsParameterOnTheFirstEvaluationOnly)
{
    // One frame per game frame puts the head at 1 and then 2. Both lie inside the key's [0, 10),
    // so the key covers the second evaluation too, and only the creation flag can keep its value
    // out.
    CSequence* sequence = NewSequence(10.0f, SEQUENCE_LOOP, 1.0f, SEQUENCE_FRAMES_PER_GAME_FRAME);
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    CSequenceBaseTrack* position = Parameter(PARAM_POSITION, 7.0f, 10.0f, true);
    group->AddSubTrack(position);
    sequence->AddTrack(group);
    CSequenceInstance* instance = Show(sequence);
    Step();
    TrackEvalNode* node = instance->activeTracks;
    EXPECT_FLOAT_EQ(node->posx, 7.0f);
    EXPECT_FLOAT_EQ(node->matrix[12], 7.0f);
    // A later value of the track is not taken.
    static_cast<CRealTrackKey*>(position->GetKeyframeStore()->At(0)->Key(0))->value = 20.0f;
    // The key is marked as changed so that the 7 seen afterwards is not just an old value the
    // track had kept from before the edit.
    static_cast<CRealTrackKey*>(position->GetKeyframeStore()->At(0)->Key(0))->MarkChanged();
    Step();
    // The node lives on between steps and keeps the 7, but the cleared mask bit tells that no
    // track set the position in this evaluation.
    EXPECT_FLOAT_EQ(node->posx, 7.0f);
    EXPECT_EQ(node->setMask & ParameterBit(PARAM_POSITION), 0u);
}

TEST_F(SequenceEvaluation, ElementPlacementAndSequenceOriginFormTheRootMatrix)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->xorigin = 4.0f;
    CSequenceBaseTrack* group = SequenceTrack_Create(SEQUENCE_TRACK_GROUP);
    group->AddSubTrack(Parameter(PARAM_POSITION, 10.0f, 10.0f));
    sequence->AddTrack(group);
    CSequenceInstance* instance = Show(sequence);
    m_element.x = 100.0f;
    m_element.y = 50.0f;
    m_element.xscale = 2.0f;
    Step();
    // The node's own position is local; the world is (10 - 4) x 2 + 100.
    TrackEvalNode* node = instance->activeTracks;
    // The root is rebuilt here with the element's placement and the sequence's origin. With x
    // scale 2 and origin 4, root[0] is 2 and root[12] is 100 - 4 x 2 = 92, so the local 10 lands
    // on 10 x 2 + 92 = 112.
    float root[16];
    Sequence_BuildTransform(root, 4.0f, 0.0f, 2.0f, 1.0f, 0.0f, 100.0f, 50.0f);
    EXPECT_FLOAT_EQ(node->matrix[12], 10.0f);
    EXPECT_FLOAT_EQ(node->matrix[12] * root[0] + root[12], 112.0f);
}

// A mirrored matrix can be read in two ways: as a negative x scale, or as a half turn with a
// negative y scale. The angle passed in decides which one is returned.
TEST_F(SequenceEvaluation, AMirroredWorldTurnsTheAngleOrFlipsTheYScale)
{
    float m[16];
    // Mirrored in x: the angle read (180) differs from the node's 0, so it
    // turns 180 back and the x scale takes the mirror.
    Sequence_BuildTransform(m, 0.0f, 0.0f, -2.0f, 3.0f, 0.0f, 5.0f, 6.0f);
    DrivenPlacement at = Sequence_DecomposeWorld(m, 0.0f);
    // The result may be off by a full turn, so 720 is added before the remainder: -360, 0 and 360
    // all come to 0.
    EXPECT_NEAR(std::fmod(at.angle + 720.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(at.xscale, -2.0f);
    EXPECT_FLOAT_EQ(at.yscale, 3.0f);
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_FLOAT_EQ(at.y, 6.0f);
    // When the angle read is the node's own, the y scale flips instead.
    DrivenPlacement same = Sequence_DecomposeWorld(m, at.angle + 180.0f);
    EXPECT_FLOAT_EQ(same.angle, at.angle + 180.0f);
    EXPECT_FLOAT_EQ(same.xscale, 2.0f);
    EXPECT_FLOAT_EQ(same.yscale, -3.0f);
    // Not mirrored: both scales stay positive.
    Sequence_BuildTransform(m, 0.0f, 0.0f, 2.0f, 3.0f, 30.0f, 0.0f, 0.0f);
    // Scales of 2 and 3 with a turn of 30 have no mirror, so the angle comes back as it was put in
    // although the angle passed is 0.
    at = Sequence_DecomposeWorld(m, 0.0f);
    EXPECT_NEAR(at.angle, 30.0f, 1e-4f);
    EXPECT_GT(at.xscale, 0.0f);
    EXPECT_GT(at.yscale, 0.0f);
}

TEST_F(SequenceEvaluation, AVoiceStartsWhereTheHeadEntersItsKey)
{
    // Forwards from the key's start; backwards from its last frame.
    EXPECT_FLOAT_EQ(AudioKey_StartPosition(1, 12.0f, 10.0f, 5.0f), 2.0f);
    // The key covers [10, 15), so its last frame is 4 frames in. A head at 13 is 3 frames past the
    // start, and the voice begins at 4 - 3 = 1.
    EXPECT_FLOAT_EQ(AudioKey_StartPosition(-1, 13.0f, 10.0f, 5.0f), 5.0f - 1.0f + 10.0f - 13.0f);
    // Here 4 - 4.5 would be -0.5, and the position is clamped to 0. Forwards the rule is simply
    // head minus key start, 12 - 10 = 2.
    EXPECT_FLOAT_EQ(AudioKey_StartPosition(-1, 14.5f, 10.0f, 5.0f), 0.0f);
}

// The keys of one sprite frames track, and the image index it must give at head.
struct FrameCase
{
    std::vector<std::array<float, 3>> keys; // time, frame, length
    float head;
    float want;
};

TEST_F(SequenceEvaluation, SpriteFramesGiveTheImageIndexAtAHead)
{
    // A head between keys gives a fractional index: 1.5 is half a frame into image 1, and 2.5 is
    // half a frame into the last key. In the third case the head is halfway through a key of
    // length 4 that runs from image 3 to the next key's 7, which gives 5. A head before the first
    // key gives -1.
    const FrameCase cases[] = {
        {{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}, 1.5f, 1.5f},
        {{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}, 2.5f, 2.5f},
        {{{0, 3, 4}, {4, 7, 1}}, 2.0f, 5.0f},
        {{{1, 3, 1}}, 0.5f, -1.0f},
    };
    for (const FrameCase& c : cases)
    {
        // The factory returns the base type, so the cast relies on the type constant passed to it;
        // GetImageIndex is called through the sprite frames class.
        auto* track = static_cast<CSequenceSpriteFramesTrack*>(SequenceTrack_Create(SEQUENCE_TRACK_SPRITE_FRAMES));
        for (const auto& k : c.keys)
        {
            auto* key = new CSpriteFramesTrackKey();
            key->imageIndex = static_cast<int32_t>(k[1]);
            AddKey(track, k[0], k[2], key);
        }
        EXPECT_FLOAT_EQ(track->GetImageIndex(c.head), c.want) << "head " << c.head;
    }
}

TEST_F(SequenceEvaluation, ALoopingSpriteSequenceWrapsAndEndsTheAnimation)
{
    CSequence* sequence = NewSequence(4.0f, SEQUENCE_LOOP, 1.0f, SEQUENCE_FRAMES_PER_GAME_FRAME);
    CSequenceBaseTrack* frames = SequenceTrack_Create(SEQUENCE_TRACK_SPRITE_FRAMES);
    // Four keys of one frame each cover [0, 4) without a gap, and images from 10 upwards keep the
    // index apart from the head.
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* key = new CSpriteFramesTrackKey();
        key->imageIndex = 10 + i;
        AddKey(frames, static_cast<float>(i), 1.0f, key);
    }
    sequence->AddTrack(frames);
    float head = 3.8f;
    // A start value that is no image of the track shows that the call writes the result.
    float image = -1.0f;
    // The head goes from 3.8 to 4.2 and wraps by the length 4 to 0.2; the wrap is what returns
    // true. The image is key 0's 10 plus the 0.2.
    EXPECT_TRUE(SpriteSequence_Advance(sequence, &head, 0.4f, 1.0f, 60.0f, 100001, &image));
    EXPECT_NEAR(head, 0.2f, 1e-5f);
    EXPECT_NEAR(image, 10.2f, 1e-5f);
    // Going on from the head the first call left, 0.2 + 0.4 = 0.6 stays inside the sequence, so no
    // end is reported.
    EXPECT_FALSE(SpriteSequence_Advance(sequence, &head, 0.4f, 1.0f, 60.0f, 100001, &image));
    EXPECT_NEAR(head, 0.6f, 1e-5f);
}

TEST_F(SequenceEvaluation, ANestedKeyAtAStandingHeadIsNotPlayedUntilTheHeadMoves)
{
    CSequence* nested = NewSequence(4.0f);
    // At 60 frames per second the head moves one whole frame per step.
    CSequence* outer = NewSequence(10.0f, SEQUENCE_PLAY_ONCE, 60.0f);
    outer->AddTrack(SequenceTrack(nested, 0.0f, 4.0f));
    CSequenceInstance* instance = Show(outer);
    // The paused step evaluates at head 0, which lies inside the nested key. The node is made, but
    // its sequenceID stays -1 because the head has not moved.
    instance->paused = true;
    Step();
    ASSERT_NE(instance->activeTracks, nullptr);
    EXPECT_EQ(instance->activeTracks->sequenceID, -1);
    instance->paused = false;
    // Now the head moves from 0 to 1, still within the same key, and the node takes the nested
    // sequence's index.
    Step();
    EXPECT_EQ(instance->activeTracks->sequenceID, nested->index);
}

// Particle systems need the layer-mode tables, empty at both ends.
class SequenceParticles : public SequenceEvaluation
{
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so the tables are still
    // in place while the sequences are freed.
    ScopedParticleTables m_particles;
};

TEST_F(SequenceParticles, AParticleKeyOverALoopingSequenceBurstsAgainAtEveryWrap)
{
    const int32_t system = ParticleSystem_Create(-1, true);
    const int32_t type = ParticleType_Create();
    // One burst emits 3 particles and the other none, so each burst of the system adds exactly 3
    // to the count.
    for (int32_t number : {3, 0}) {
        const int32_t id = ParticleEmitter_Create(system);
        CParticleEmitter& emitter = ParticleSystem_Get(system)->emitters[id];
        emitter.mode = PART_EMITTER_BURST;
        emitter.type = type;
        emitter.number = number;
    }
    CSequence* sequence = NewSequence(2.0f, SEQUENCE_LOOP, 60.0f);
    CSequenceBaseTrack* track = SequenceTrack_Create(SEQUENCE_TRACK_PARTICLE);
    // The key spans the whole sequence, so the head never leaves it: only a wrap can make it burst
    // again.
    AddKey(track, 0.0f, 2.0f, new CParticleTrackKey());
    sequence->AddTrack(track);
    CSequenceInstance* instance = Show(sequence);
    // The system made above is stored under the track's id, which ties this instance's track to
    // it.
    instance->particleSystems.Insert(track->id, system);
    std::vector<int32_t> counts;
    for (int i = 0; i < 5; ++i) {
        Step();
        counts.push_back(ParticleSystem_ParticleCount(system));
    }
    // The head runs 1, 0 (wrapped), 1, 0 (wrapped), 1.
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 3, 3, 6, 6}));
}

// The live path is state outside the map, so each push needs its pop. The addresses of the locals
// serve only as distinct path elements.
TEST_F(SequenceEvaluation, PathMapsFindEntriesByTheLivePath)
{
    TrackPathMap<int32_t> map;
    int a = 0, b = 0, c = 0;
    SequenceTrackPath_Push(&a);
    SequenceTrackPath_Push(&b);
    map.InsertCurrent(1);
    SequenceTrackPath_Pop();
    SequenceTrackPath_Push(&c);
    // The path is now a, c. Sharing its first element with the stored a, b is not enough for a
    // match.
    EXPECT_EQ(map.FindCurrent(), nullptr);
    map.InsertCurrent(2);
    SequenceTrackPath_Pop();
    // The path a, b is built anew and finds its entry, so keys are compared by their elements in
    // order.
    SequenceTrackPath_Push(&b);
    ASSERT_NE(map.FindCurrent(), nullptr);
    EXPECT_EQ(*map.FindCurrent(), 1);
    SequenceTrackPath_Pop();
    SequenceTrackPath_Pop();
    // The shorter path is another key.
    EXPECT_EQ(map.FindCurrent(), nullptr);
    // The lookups that found nothing added no entries.
    EXPECT_EQ(map.Count(), 2);
    // Each element's low word shifted by its place and folded.
    const void* items[] = {reinterpret_cast<const void*>(uintptr_t{1}), reinterpret_cast<const void*>(uintptr_t{2})};
    // The left shift falls by one per place and the right shift grows by one. Both terms come to 1
    // << 24 here, so the expected hash is 0.
    EXPECT_EQ(TrackPathKey_Hash({2, items}), (1u << 24 | 1u >> 7) ^ (2u << 23 | 2u >> 8));
}
} // namespace
