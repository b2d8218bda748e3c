// Sequence elements in a running room: the instances that instance tracks
// make and drive, overrides, release on finishing, and what the instance
// driver does to them.
#include "animation/sequences/CSequenceInstance.h"
#include "animation/sequences/SequenceEvaluate.h"
#include "animation/sequences/TrackEvalNode.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/sequences/SpriteSequence.h"
#include "base/time/FrameClock.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runner/run/Run_Animation.h"
#include "world/instances/Run_Command_Instance.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/objects/Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace gamedata;
using namespace seqbuild;

namespace
{
// Starts a room with one layer, places sequence elements on it and checks which instances their
// tracks make, drive, show and release. A test builds a sequence, Place puts an element for it on
// the layer, and Step updates that element once; Playing and Of then give the sequence instance
// behind it and the live instances of an object. Walk and Override run a binding walk directly,
// without moving the head. The sequences, the game clock and the event counter are shared state,
// which SetUp prepares for each test. The last tests cover sprites that play a sequence themselves
// and creations that fail.
constexpr int32_t kLayerId = 1;

// Kept outside the fixture because the event code that raises it is a plain function. SetUp sets
// it back to 0.
int32_t s_animationEnds = 0;

void CountAnimationEnd(ZqObjectBase*, ZqObjectBase*)
{
    ++s_animationEnds;
}

// Entry 0 of the code table, the index that SetUp gives to object 3's Animation End event.
CodeTableEntry s_codes[] = {{"tsl_Object_o_3_Other_7", reinterpret_cast<void*>(CountAnimationEnd), nullptr}};

// Objects 0 to 9 and one room with the layer "Actors"; the game runs at 60
// steps a second.
class SequenceBindingsTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        // The base class is set up first, and the room is started last, once the clock, the code
        // table and the game data it uses are in place.
        WriterRoomTest::SetUp();
        Sequence_FreeAll();
        // Saved before the rate is changed, so that TearDown can put back the clock as it was.
        m_savedClock = g_GameClock;
        FrameClock_SetRate(&g_GameClock, 60.0);
        UseCode(s_codes, 1);
        s_animationEnds = 0;
        GameDataWriter w = OneRoomGame();
        std::vector<std::optional<ObjectDesc>> objects(10);
        for (size_t i = 0; i < objects.size(); ++i)
        {
            // Every slot gets a description, so objects 0 to 9 all exist and 42, used by the last
            // test, does not.
            objects[i] = ObjectDesc{};
            objects[i]->name = "o_" + std::to_string(i);
        }
        // The final 0 is an index into s_codes. Only object 3 counts its animation ends, so the
        // animation test makes its instance from that object.
        objects[3]->Event(EVENT_OTHER, EVENT_OTHER_ANIMATION_END, 0);
        WriteObjects(w, objects);
        RoomLayerDesc actors;
        actors.name = "Actors";
        actors.id = kLayerId;
        RoomDesc room;
        room.name = "room";
        room.layers = {actors};
        WriteRooms(w, {room});
        LoadAndStartFirstRoom(w);
    }

    void TearDown() override
    {
        // The base class tears down while the sequences still exist; they are freed after it.
        WriterRoomTest::TearDown();
        Sequence_FreeAll();
        g_GameClock = m_savedClock;
    }

    CLayerSequenceElement* Place(const CSequence* sequence)
    {
        CLayerSequenceElement* element = Layer_NewSequenceElement();
        // The index is set before the element joins the layer. Tests call Playing straight after
        // Place, so the sequence instance has to exist by then, though its tracks make no
        // instances until the first Step or a binding walk.
        element->sequenceIndex = sequence->index;
        Layer_AddElement(Run_CurrentRoom, Layer_FindById(Run_CurrentRoom, kLayerId), element, true);
        return element;
    }

    static CSequenceInstance* Playing(const CLayerSequenceElement* element)
    {
        // Looked up by id at each call, so the result is null once the sequence instance is gone.
        return SequenceManager::GetInstance(element->instanceId);
    }

    // The live instances of the object, by id.
    static std::vector<CInstance*> Of(int32_t object)
    {
        std::vector<CInstance*> found;
        Instance_IdTable().ForEach([&](CInstance* instance) {
            // A destroyed instance may still be in the table with its deleted flag set, so the
            // flag is checked too.
            if (instance->m_objectIndex == object && (instance->m_instanceFlags & INSTANCE_DELETED) == 0)
                found.push_back(instance);
        });
        // The table's own order is not relied on. Sorted by id, made[0] is the instance of the
        // first key and made[1] that of the second in the tests below.
        std::sort(found.begin(), found.end(), [](CInstance* a, CInstance* b) { return a->m_id < b->m_id; });
        return found;
    }

    // Updates this element alone, not the whole room, so a test decides exactly how many times the
    // head moves.
    static void Step(CLayerSequenceElement* element) { SequenceManager::UpdateElement(element, false); }

    // A binding walk over the instance's sequence; the path is restored
    // also when it throws.
    static void Walk(CSequenceInstance* instance, int32_t object, int32_t replacement, int32_t layerId)
    {
        const TrackPathScope scope;
        CSequence* sequence = instance->Sequence();
        // The walk starts with the sequence itself on the path. There is no matching pop, because
        // the scope above restores the path on the way out.
        SequenceTrackPath_Push(sequence);
        instance->BindInstances(sequence->tracks, object, replacement, layerId);
    }

    // The replacement is either the id of an existing instance, which is then driven, or an object
    // index, from which a later walk makes instances. No layer is named here, yet such a walk can
    // still create.
    static void Override(CSequenceInstance* instance, int32_t object, int32_t replacement)
    {
        Walk(instance, object, replacement, -1);
    }

    static int32_t Entries(CSequenceInstance* instance)
    {
        // The map is counted by visiting it. The failure test uses this to tell an instance that
        // was never recorded from one that was.
        int32_t entries = 0;
        instance->instanceMap.ForEach([&](SequenceInstanceBinding&) { ++entries; });
        return entries;
    }

    FrameClock m_savedClock;
};

// The two marks part ways when a sequence finishes: the driven one is cleared and the created one
// stays.
constexpr uint32_t kInSequence = INSTANCE_SEQUENCE_DRIVEN | INSTANCE_SEQUENCE_CREATED;

TEST_F(SequenceBindingsTest, EachKeyOfAnInstanceTrackMakesAFlaggedInstanceOwnedByTheSequence)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f, 5.0f}));
    CLayerSequenceElement* element = Place(sequence);
    Step(element);
    const std::vector<CInstance*> made = Of(5);
    // Both instances exist after one step, although the head is nowhere near the key at 5: the
    // first update makes the instances of all keys.
    ASSERT_EQ(made.size(), 2u);
    for (CInstance* instance : made)
    {
        EXPECT_EQ(instance->m_x, 0.0f);
        EXPECT_EQ(instance->m_y, 0.0f);
        // The mask keeps three flags and all three must be set.
        EXPECT_EQ(instance->m_instanceFlags & (kInSequence | INSTANCE_SEQUENCE_STRUCT), kInSequence | INSTANCE_SEQUENCE_STRUCT);
        EXPECT_EQ(instance->m_pSequenceInstance, Playing(element));
        EXPECT_EQ(instance->m_layerId, kLayerId);
    }
    // Later steps make nothing more.
    Step(element);
    EXPECT_EQ(Of(5).size(), 2u);
}

TEST_F(SequenceBindingsTest, APausedInstanceStillMakesItsInstancesOnceAndStaysWhereItIs)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f}, 10.0f));
    CLayerSequenceElement* element = Place(sequence);
    // Paused before the first step, so both steps below run on a paused instance. Making instances
    // belongs to the first update and not to the movement of the head, so one is made while the
    // head stays at 0.
    Playing(element)->paused = true;
    Step(element);
    Step(element);
    EXPECT_EQ(Of(5).size(), 1u);
    EXPECT_EQ(Playing(element)->headPosition, 0.0f);
    EXPECT_TRUE(Playing(element)->started);
}

TEST_F(SequenceBindingsTest, ASequenceNestedTwiceGetsInstancesForEachOccurrence)
{
    CSequence* inner = NewSequence(10.0f);
    inner->AddTrack(InstanceTrack(5, {0.0f}, 10.0f));
    CSequence* outer = NewSequence(10.0f);
    outer->AddTrack(SequenceTrack(inner, 0.0f, 10.0f));
    // Both outer tracks play the same inner sequence, with one track and one key. Two instances
    // are expected, so the track and key alone cannot identify a binding; the way down to them
    // counts as well.
    outer->AddTrack(SequenceTrack(inner, 0.0f, 10.0f));
    Step(Place(outer));
    EXPECT_EQ(Of(5).size(), 2u);
}

TEST_F(SequenceBindingsTest, AnInstanceGivenBeforeTheFirstUpdateIsDrivenAndNothingIsDestroyed)
{
    CInstance* existing = Command_InstanceCreateDepth(3, 40.0f, 40.0f, 0, nullptr, nullptr);
    ASSERT_NE(existing, nullptr);
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f}, 10.0f));
    sequence->AddTrack(InstanceTrack(6, {0.0f}, 10.0f));
    CLayerSequenceElement* element = Place(sequence);
    // Given before any update, so the track for object 5 takes the existing instance and makes
    // none of its own. Object 6 is not overridden and shows that the other track still creates as
    // usual.
    Override(Playing(element), 5, existing->m_id);
    Step(element);
    EXPECT_TRUE(Of(5).empty());
    EXPECT_EQ(Of(6).size(), 1u);
    EXPECT_EQ(Of(3), std::vector<CInstance*>{existing});
    EXPECT_NE(existing->m_instanceFlags & INSTANCE_SEQUENCE_DRIVEN, 0u);
    EXPECT_EQ(existing->m_pSequenceInstance, Playing(element));
}

TEST_F(SequenceBindingsTest, AnObjectGivenAfterTheFirstUpdateReplacesTheMadeInstancesWithoutMakingAny)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f, 5.0f}));
    CLayerSequenceElement* element = Place(sequence);
    Step(element);
    ASSERT_EQ(Of(5).size(), 2u);
    // The override removes both made instances at once but creates nothing of object 9. The next
    // step does not create them either, as only the first update or another binding walk does.
    Override(Playing(element), 5, 9);
    EXPECT_TRUE(Of(5).empty());
    Step(element);
    EXPECT_TRUE(Of(9).empty());
}

TEST_F(SequenceBindingsTest, AFinishedInstanceLetsItsInstancesGo)
{
    // One frame long and moving one frame per step, the sequence goes from 0 to its end in a
    // single step and finishes there.
    CSequence* sequence = NewSequence(1.0f, SEQUENCE_PLAY_ONCE, 1.0f, SEQUENCE_FRAMES_PER_GAME_FRAME);
    sequence->AddTrack(InstanceTrack(5, {0.0f}));
    CLayerSequenceElement* element = Place(sequence);
    Step(element);
    ASSERT_TRUE(Playing(element)->finished);
    const std::vector<CInstance*> left = Of(5);
    ASSERT_EQ(left.size(), 1u);
    // Out of the sequence, but still left to its element to draw.
    EXPECT_EQ(left[0]->m_instanceFlags & kInSequence, INSTANCE_SEQUENCE_CREATED);
    EXPECT_EQ(left[0]->m_pSequenceInstance, nullptr);
}

TEST_F(SequenceBindingsTest, OnlyTheInstanceOfTheKeyUnderTheHeadIsShownAndPlaced)
{
    // At speed 1 per game frame a step moves the head by exactly 1. The keys last 2 frames, so
    // they cover 0 to 2 and 5 to 7 with a gap between them.
    CSequence* sequence = NewSequence(10.0f, SEQUENCE_PLAY_ONCE, 1.0f, SEQUENCE_FRAMES_PER_GAME_FRAME);
    CSequenceBaseTrack* track = InstanceTrack(5, {0.0f, 5.0f}, 2.0f);
    track->AddSubTrack(Parameter(PARAM_POSITION, 30.0f, 10.0f));
    sequence->AddTrack(track);
    CLayerSequenceElement* element = Place(sequence);
    element->x = 100.0f;
    Step(element); // head 1: the first key
    std::vector<CInstance*> made = Of(5);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made[0]->m_instanceFlags & INSTANCE_VISIBLE, 0u);
    EXPECT_EQ(made[1]->m_instanceFlags & INSTANCE_VISIBLE, 0u);
    // The element's x of 100 plus the track's position of 30 gives 130. The element's y was left
    // at 0, so y is 30.
    EXPECT_FLOAT_EQ(made[0]->m_x, 130.0f);
    EXPECT_FLOAT_EQ(made[0]->m_y, 30.0f);
    // Both instances exist already, so jumping the head only changes which one is shown.
    Playing(element)->headPosition = 5.0f;
    Step(element); // head 6: the second key
    EXPECT_EQ(made[0]->m_instanceFlags & INSTANCE_VISIBLE, 0u);
    EXPECT_NE(made[1]->m_instanceFlags & INSTANCE_VISIBLE, 0u);
    EXPECT_FLOAT_EQ(made[1]->m_x, 130.0f);
}

TEST_F(SequenceBindingsTest, AnInstanceDestroyedByAScriptIsNeverTouchedOrMadeAgain)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f}, 10.0f));
    CLayerSequenceElement* element = Place(sequence);
    Step(element);
    ASSERT_EQ(Of(5).size(), 1u);
    CInstance* gone = Of(5)[0];
    Instance_DestroyById(gone->m_id, true);
    // Read after the destruction, so a later difference would mean that the sequence still writes
    // to the dead instance.
    const uint32_t flags = gone->m_instanceFlags;
    Step(element);
    // No track uses object 6, so this override replaces nothing. It is there for the walk it runs,
    // which would be the chance to make the lost instance again.
    Override(Playing(element), 6, 7); // a later binding walk for another object
    Step(element);
    EXPECT_TRUE(Of(5).empty());
    EXPECT_EQ(gone->m_instanceFlags, flags);

    // Nor is an instance of an object given by override.
    Override(Playing(element), 5, 9);
    Override(Playing(element), 6, 7); // makes the instance of object 9
    ASSERT_EQ(Of(9).size(), 1u);
    Instance_DestroyById(Of(9)[0]->m_id, true);
    Step(element);
    Override(Playing(element), 6, 7);
    EXPECT_TRUE(Of(9).empty());
}

TEST_F(SequenceBindingsTest, RemovingTheElementDestroysWhatItsSequenceMade)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f}, 10.0f));
    CLayerSequenceElement* element = Place(sequence);
    Step(element);
    // Copied now because the element is gone after Layer_DeleteElement, and the id is needed to
    // check that its sequence instance went with it.
    const int32_t instanceId = element->instanceId;
    ASSERT_EQ(Of(5).size(), 1u);
    Layer_DeleteElement(Run_CurrentRoom, element->id, false, false);
    EXPECT_TRUE(Of(5).empty());
    EXPECT_EQ(SequenceManager::GetInstance(instanceId), nullptr);
    // The room's own list of sequence elements must lose the id as well.
    EXPECT_TRUE(Run_CurrentRoom->m_sequenceElements.empty());
}
} // namespace

namespace
{
// A sprite whose 4 frames (10 to 13) a looping sequence of 4 frames plays
// at speed 1 (per game frame unless said otherwise).
int32_t SpriteWithSequence(int32_t speedType = SEQUENCE_FRAMES_PER_GAME_FRAME)
{
    CSequence* sequence = NewSequence(4.0f, SEQUENCE_LOOP, 1.0f, speedType);
    CSequenceBaseTrack* frames = SequenceTrack_Create(SEQUENCE_TRACK_SPRITE_FRAMES);
    for (int32_t i = 0; i < 4; ++i)
    {
        auto* key = new CSpriteFramesTrackKey();
        // The images start at 10 so that an image index cannot be mistaken for a head position: a
        // head at 2.5 lies in the key at 2 and shows image 12.
        key->imageIndex = 10 + i;
        AddKey(frames, static_cast<float>(i), 1.0f, key);
    }
    sequence->AddTrack(frames);
    const int32_t sprite = Sprite_AddEmpty();
    // The sprite has no frames of its own here, just the sequence. The caller deletes the sprite
    // when done.
    Sprite_Data(sprite)->sequence = sequence;
    return sprite;
}

TEST_F(SequenceBindingsTest, AnInstanceWhoseSpritePlaysALoopingSequenceEndsItsAnimationAtTheWrap)
{
    const int32_t sprite = SpriteWithSequence();
    CInstance* instance = Command_InstanceCreateDepth(3, 0.0f, 0.0f, 0, nullptr, nullptr);
    instance->m_spriteIndex = sprite;
    // 3.8 + 0.4 = 4.2, which passes the length of 4 and wraps to 0.2. The key at 0 shows image 10
    // and the fraction is added, giving 10.2. The second advance reaches 0.6 without a wrap, so
    // the event count stays at 1.
    instance->m_sequenceHeadPosition = 3.8f;
    instance->m_imageSpeed = 0.4f;
    Instance_AdvanceAnimation(instance);
    EXPECT_NEAR(instance->m_sequenceHeadPosition, 0.2f, 1e-5f);
    EXPECT_NEAR(instance->m_imageIndex, 10.2f, 1e-5f);
    EXPECT_EQ(s_animationEnds, 1);
    Instance_AdvanceAnimation(instance);
    EXPECT_NEAR(instance->m_sequenceHeadPosition, 0.6f, 1e-5f);
    EXPECT_EQ(s_animationEnds, 1);
    Sprite_Delete(sprite);
}

TEST_F(SequenceBindingsTest, ADrivenInstanceWithASequenceSpriteShowsTheFrameItsImageSpeedReaches)
{
    // This sprite's sequence runs in frames per second. At 60 steps a second, five steps at half
    // speed would advance it by about 0.04 and leave it on image 10, so image 12 below shows that
    // the frame follows the driving sequence's head.
    const int32_t sprite = SpriteWithSequence(SEQUENCE_FRAMES_PER_SECOND);
    CSequence* sequence = NewSequence(10.0f, SEQUENCE_PLAY_ONCE, 1.0f, SEQUENCE_FRAMES_PER_GAME_FRAME);
    CSequenceBaseTrack* track = InstanceTrack(5, {0.0f}, 10.0f);
    track->AddSubTrack(Parameter(PARAM_IMAGE_SPEED, 0.5f, 10.0f));
    sequence->AddTrack(track);
    CLayerSequenceElement* element = Place(sequence);
    Step(element); // creates the instance; head 1
    ASSERT_EQ(Of(5).size(), 1u);
    CInstance* driven = Of(5)[0];
    // The instance exists only after the first step, so its sprite can be set no earlier.
    driven->m_spriteIndex = sprite;
    Playing(element)->headPosition = 4.0f;
    Step(element);
    // Head 5: image speed 0.5 over 5 frames reaches 2.5 on the sprite
    // sequence's clock (both speeds 1), inside its key at 2.
    EXPECT_EQ(driven->m_imageSpeed, 0.5f);
    // A driven instance gets the whole image number of the key, without the fraction seen in the
    // test above.
    EXPECT_EQ(driven->m_imageIndex, 12.0f);
    Sprite_Delete(sprite);
}
} // namespace

// A failed creation is reported and records nothing, so a later walk tries
// again: a missing layer on the console, a missing object as a script error.
TEST_F(SequenceBindingsTest, AFailedCreationIsReportedAndLeavesNoEntry)
{
    CSequence* sequence = NewSequence(10.0f);
    sequence->AddTrack(InstanceTrack(5, {0.0f}, 10.0f));
    // Created without an element, so no layer comes with it and the walks below have to name one.
    CSequenceInstance* instance = SequenceManager::CreateInstance(sequence->index);
    ::testing::internal::CaptureStdout();
    // The room has no layer 99. Output is captured around this walk alone, so the message can only
    // come from it.
    Walk(instance, -1, -1, 99);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Specified layer does not exist"), std::string::npos) << out;
    EXPECT_TRUE(Of(5).empty());
    EXPECT_EQ(Entries(instance), 0);
    // The same walk with a layer that exists. Had the failed one left an entry, the track would
    // count as bound and nothing would be made here.
    Walk(instance, -1, -1, kLayerId);
    EXPECT_EQ(Of(5).size(), 1u);
    EXPECT_EQ(Entries(instance), 1);

    CSequence* missing = NewSequence(10.0f);
    missing->AddTrack(InstanceTrack(42, {0.0f}, 10.0f));
    CSequenceInstance* orphan = SequenceManager::CreateInstance(missing->index);
    std::string message;
    try {
        // The exception leaves through Walk, whose scope restores the track path on the way. If
        // nothing were thrown, the message would stay empty and the search below would fail the
        // test.
        Walk(orphan, -1, -1, kLayerId);
    } catch (const ZqTSLException& e) {
        message = e.Message();
    }
    EXPECT_NE(message.find("Creating instance for non-existing object: 42"), std::string::npos) << message;
    EXPECT_EQ(Entries(orphan), 0);
}
