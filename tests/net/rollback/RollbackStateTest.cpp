// The saved game state: shared objects, references to the instance being
// written and to instances the state cannot hold, save and load of the same
// bytes, values that cannot be saved, and damaged states refused whole.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "base/gamedata/GameData_Header.h"
#include "base/memory/CAllocation.h"
#include "base/support/Random.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "net/rollback/RollbackListener.h"
#include "net/rollback/RollbackState.h"
#include "runtime/buffers/SaveReader.h"
#include "runtime/rollback/Run_Rollback.h"
#include "tests/net/rollback/RollbackWorld.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/objects/Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"

#include <cstring>

namespace
{
// Fixture with two managed instances, m_a and m_b, and one unmanaged instance, m_loose. Most tests
// save, change the live world so that the loaded values can be told from leftovers, then load and
// compare. RollbackDeferredDestruction builds on it with rollback switched on.
class RollbackState : public RollbackWorld
{
protected:
    // The base SetUp comes first, then both objects, then PrepareEvents, and only then the
    // instances. The second argument of Spawn is the x position, which LoadRestoresAnOlderFrame
    // relies on when it expects 5.
    void SetUp() override
    {
        RollbackWorld::SetUp();
        m_managed = AddManagedObject();
        m_free = AddObject();
        PrepareEvents();
        m_a = Spawn(m_managed, 5.0f);
        m_b = Spawn(m_managed, 9.0f);
        m_loose = Spawn(m_free);
    }

    // Fills ids with the managed instances that were written, and Load needs the same list back
    // along with the bytes. The check is EXPECT because a fatal ASSERT can't be used in a function
    // that returns a value.
    std::vector<uint8_t> Save(std::vector<int32_t>& ids)
    {
        std::vector<uint8_t> state;
        EXPECT_TRUE(Rollback_GetListener()->SaveGameState(state, ids));
        return state;
    }

    // A refusal may show up as a false return or as a raised error, so tests with damaged states
    // wrap this call in ErrorOf.
    bool Load(const std::vector<uint8_t>& state, const std::vector<int32_t>& ids)
    {
        return Rollback_GetListener()->LoadGameState(state, ids);
    }

    // The active flag and both frame numbers live outside the fixture and would carry over into
    // the next test, so they are put back to 0 before the base class tears down its world.
    void TearDown() override
    {
        Run_SetRollbackActive(0);
        Run_SetRollbackFrame(0);
        Run_SetConfirmedFrame(0);
        RollbackWorld::TearDown();
    }

    int32_t m_managed = -1;
    int32_t m_free = -1;
    CInstance* m_a = nullptr;
    CInstance* m_b = nullptr;
    CInstance* m_loose = nullptr;
};

TEST_F(RollbackState, OnlyManagedInstancesAreSaved)
{
    std::vector<int32_t> ids;
    Save(ids);
    // The comparison covers order as well: m_a was spawned before m_b and comes first. The id of
    // m_loose must be absent.
    EXPECT_EQ(ids, (std::vector<int32_t>{m_a->m_id, m_b->m_id}));
}

TEST_F(RollbackState, AStructSharedByTwoInstancesComesBackShared)
{
    ZqObjectBase* shared = NewStruct();
    SetReal(shared, "hp", 10);
    SetObject(m_a, "stats", shared);
    SetObject(m_b, "stats", shared);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);

    // Both members are overwritten, one with another struct and one with a number, so finding the
    // same object in both afterwards can only be the work of the load.
    SetObject(m_a, "stats", NewStruct());
    SetReal(m_b, "stats", 0);
    ASSERT_TRUE(Load(state, ids));
    const RValue* a = Member(m_a, "stats");
    const RValue* b = Member(m_b, "stats");
    ASSERT_EQ(RValue_GetKind(a), VALUE_OBJECT);
    ASSERT_EQ(RValue_GetKind(b), VALUE_OBJECT);
    EXPECT_EQ(a->pObj, b->pObj);
    // The load builds a fresh struct and does not hand back the one that was saved, so pointers to
    // structs taken before a load don't match the restored members.
    EXPECT_NE(a->pObj, shared);
    EXPECT_EQ(Real(a->pObj, "hp"), 10);
}

TEST_F(RollbackState, ABackReferenceReadsAsItsInstance)
{
    // The struct hangs from m_a and points back at it, so writing m_a meets m_a again. The second
    // member points at the other managed instance, which is not the one being written.
    ZqObjectBase* s = NewStruct();
    SetObject(s, "owner", m_a);
    SetObject(s, "other", m_b);
    SetObject(m_a, "link", s);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    SetReal(m_a, "link", 0);
    ASSERT_TRUE(Load(state, ids));
    const RValue* link = Member(m_a, "link");
    ASSERT_EQ(RValue_GetKind(link), VALUE_OBJECT);
    // The pointers equal the live instances themselves: a load writes into existing instances and
    // resolves references to them, unlike structs, which are made anew.
    EXPECT_EQ(Member(link->pObj, "owner")->pObj, m_a);
    EXPECT_EQ(Member(link->pObj, "other")->pObj, m_b);
}

TEST_F(RollbackState, AReferenceToAnUnmanagedInstanceReadsUndefined)
{
    // Builds a reference by hand, with the instance id in v64 and the kind marking it as a
    // reference and not a plain number.
    auto reference = [](int32_t id) {
        RValue v{};
        v.v64 = static_cast<int64_t>(id);
        v.kind = VALUE_REF;
        return v;
    };
    const RValue loose = reference(m_loose->m_id);
    const RValue kept = reference(m_b->m_id);
    m_a->SetMemberValue("target", &loose, 7);
    m_a->SetMemberValue("friend", &kept, 7);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    ASSERT_TRUE(Load(state, ids));
    // Nothing changed this member between save and load, so undefined shows that the state
    // replaced the reference. The id of m_loose is not among the saved ones, while that of m_b is
    // and survives below.
    EXPECT_EQ(RValue_GetKind(Member(m_a, "target")), VALUE_UNDEFINED);
    ASSERT_EQ(RValue_GetKind(Member(m_a, "friend")), VALUE_REF);
    EXPECT_EQ(static_cast<int32_t>(Member(m_a, "friend")->v64), m_b->m_id);
}

TEST_F(RollbackState, AnArrayHoldingOneInnerArrayTwiceWritesItOnce)
{
    auto arrayOf = [](std::initializer_list<RValue> values) {
        RValue v{};
        RefDynamicArrayOfRValue* array = Array_New();
        // GrowTo takes the last index, not the length: three values call GrowTo(2) and give an
        // array of length 3.
        array->GrowTo(static_cast<int32_t>(values.size()) - 1);
        int32_t i = 0;
        for (const RValue& e : values)
            RValue_CopyConstruct(array->ElementAt(i++), &e);
        v.pArray = array;
        v.kind = VALUE_ARRAY;
        return v;
    };
    RValue one{};
    RValue_FromReal(&one, 1);
    RValue inner = arrayOf({one, one, one});
    RValue twice = arrayOf({inner, inner});
    RValue innerCopy = arrayOf({one, one, one});
    // Equal in content to twice but made of two distinct arrays, so the second is written in full.
    // That costs 40 bytes more: 4 for the length and 3 times 12 for the numbers.
    RValue copies = arrayOf({inner, innerCopy});
    std::vector<uint8_t> shared;
    std::vector<uint8_t> separate;
    ASSERT_TRUE(Rollback_EncodeValue(&twice, shared));
    ASSERT_TRUE(Rollback_EncodeValue(&copies, separate));
    // The second occurrence is its tag and id alone, without the length and
    // the three numbers.
    EXPECT_EQ(shared.size() + 4 + 3 * 12, separate.size());

    RValue back{};
    ASSERT_TRUE(Rollback_DecodeValue(shared.data(), shared.size(), &back));
    ASSERT_EQ(RValue_GetKind(&back), VALUE_ARRAY);
    ASSERT_EQ(back.pArray->Length(), 2);
    // Comparing the array pointers, not the contents, shows that the repeated id leads back to the
    // array already decoded and not to an equal copy.
    EXPECT_EQ(back.pArray->ElementAt(0)->pArray, back.pArray->ElementAt(1)->pArray);
    EXPECT_EQ(back.pArray->ElementAt(0)->pArray->Length(), 3);
    // No instance holds these arrays, so the five values that refer to them are released by hand.
    for (RValue* v : {&inner, &twice, &innerCopy, &copies, &back})
        RValue_Destroy(v);
}

TEST_F(RollbackState, SaveThenLoadOfTheSameBytesChangesNothing)
{
    ZqObjectBase* s = NewStruct();
    SetReal(s, "n", 3);
    SetObject(m_a, "s", s);
    RValue text{};
    RValue_InitString(&text, "name");
    m_b->SetMemberValue("label", &text, 7);
    RValue_Destroy(&text);
    m_a->m_alarms[3] = 17;
    m_b->PathAndTimeline()->pathSpeed = 2.5f;
    Rollback_Session().currentFrame = 41;
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(2);
    RollbackInput_AllPrevious() = {1, 2, 3, 4};
    Random_SetSeed(1234);
    // One draw moves the generator past its freshly seeded state, so a load that merely seeded it
    // again with 1234 would fail the comparison below.
    Random_Next();
    RandomState before{};
    Random_GetState(&before);

    std::vector<int32_t> ids;
    const std::vector<uint8_t> first = Save(ids);
    ASSERT_TRUE(Load(first, ids));
    std::vector<int32_t> againIds;
    const std::vector<uint8_t> second = Save(againIds);
    // Comparing two saves byte for byte also covers what has no check of its own here, such as the
    // label string and the struct in s. The single checks below catch a value that both saves
    // might leave out.
    EXPECT_EQ(first, second);
    EXPECT_EQ(ids, againIds);
    EXPECT_EQ(Rollback_Session().currentFrame, 41);
    EXPECT_EQ(RollbackInput_AllPrevious(), (std::vector<uint8_t>{1, 2, 3, 4}));
    RandomState after{};
    Random_GetState(&after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(m_a->m_alarms[3], 17);
    EXPECT_FLOAT_EQ(m_b->m_pPathAndTimeline->pathSpeed, 2.5f);
}

TEST_F(RollbackState, LoadRestoresAnOlderFrame)
{
    SetReal(m_a, "hp", 100);
    Rollback_Session().currentFrame = 5;
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    // Each value now differs from the saved one, so the load has to undo all three: hp from 40 to
    // 100, x from 77 to 5, and the frame from 9 to 5.
    SetReal(m_a, "hp", 40);
    m_a->m_x = 77;
    Rollback_Session().currentFrame = 9;
    ASSERT_TRUE(Load(state, ids));
    EXPECT_EQ(Real(m_a, "hp"), 100);
    EXPECT_FLOAT_EQ(m_a->m_x, 5.0f);
    EXPECT_EQ(Rollback_Session().currentFrame, 5);
}

TEST_F(RollbackState, AValueOfAKindWithoutAnEncodingFailsTheSave)
{
    RValue vector{};
    // Only the kind is set, since the save has to stop at the kind before the contents matter. Its
    // number is the 4 in the expected message.
    vector.kind = VALUE_VEC3;
    m_a->SetMemberValue("v", &vector, 7);
    std::vector<uint8_t> state;
    std::vector<int32_t> ids;
    const std::string error = ErrorOf([&] { Rollback_GetListener()->SaveGameState(state, ids); });
    // Searching backwards from position 0 can match only at the very start, so this tests a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(error.rfind("Can't serialize RValue with kind=4", 0), 0u) << error;
}

// Every cut and a spread of flipped bytes: a state is loaded whole or
// refused with an error and the instances left as they were.
TEST_F(RollbackState, TruncatedAndCorruptedStatesAreRefusedWhole)
{
    ZqObjectBase* s = NewStruct();
    SetReal(s, "n", 3);
    // Together with the two members below, this gives the state a reference back to an instance
    // and a struct shared by both, so cuts also fall inside those encodings.
    SetObject(s, "self", m_a);
    SetObject(m_a, "s", s);
    SetObject(m_b, "s", s);
    RollbackInput_EnsureDefinition();
    RollbackInput_AllocatePlayers(1);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    // Set after the save, so the state holds nothing of it. It must still read 1 after every
    // refused cut.
    SetReal(m_a, "marker", 1);
    // Runs from an empty state up to one byte short; the full length is left out because that
    // state is valid.
    for (size_t cut = 0; cut < state.size(); ++cut) {
        const std::vector<uint8_t> shorter(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(cut));
        bool loaded = true;
        const std::string error = ErrorOf([&] { loaded = Load(shorter, ids); });
        // Fails only if the load returned true without an error. When an error is raised, loaded
        // keeps its initial true, but the error text is not empty and the cut counts as refused.
        EXPECT_FALSE(loaded && error.empty()) << cut;
        EXPECT_EQ(Real(m_a, "marker"), 1) << cut;
    }
    for (size_t at = 8; at < state.size(); at += 3) {
        std::vector<uint8_t> damaged = state;
        damaged[at] ^= 0xA5;
        // The outcome is not checked: a flipped byte may lie inside a plain number and leave a
        // state that still loads. The point is that the call comes back, with or without an error.
        ErrorOf([&] { Load(damaged, ids); });
    }
}

// Events of the managed object of the deferred-destruction tests.
int s_destroyEvents = 0;
int s_cleanUpEvents = 0;
// Handlers are plain functions without access to the fixture, so they count in variables at
// namespace scope. Those outlive a test, which is why SetUp zeroes them.
void CountDestroy(ZqObjectBase*, ZqObjectBase*) { ++s_destroyEvents; }
void CountCleanUp(ZqObjectBase*, ZqObjectBase*) { ++s_cleanUpEvents; }

class RollbackDeferredDestruction : public RollbackState
{
protected:
    void SetUp() override
    {
        RollbackState::SetUp();
        AddEvent(m_managed, EVENT_DESTROY, 0, CountDestroy);
        AddEvent(m_managed, EVENT_CLEANUP, 0, CountCleanUp);
        // The base SetUp prepared the events before these two handlers were added, so they have to
        // be prepared again.
        PrepareEvents();
        s_destroyEvents = 0;
        s_cleanUpEvents = 0;
        Run_SetRollbackActive(1);
    }

    // A waiting instance is Deferred but not Deleted. Once its destruction is carried out, the
    // flags swap and it is Deleted but no longer Deferred.
    static bool Deferred(const CInstance* i) { return (i->m_instanceFlags & INSTANCE_EXCLUDED) != 0; }
    static bool Deleted(const CInstance* i) { return (i->m_instanceFlags & INSTANCE_DELETED) != 0; }
};

// Under rollback a managed instance is only marked, stamped with its frame,
// and left out of the saved state; it is destroyed, with the events asked
// for, once a later frame is confirmed. Unmanaged instances go at once.
TEST_F(RollbackDeferredDestruction, ManagedInstancesWaitForTheirFrameToBeConfirmed)
{
    Run_SetRollbackFrame(7);
    // The fourth argument asks for the Destroy event. It is true for m_a and false for m_b, yet
    // CleanUp runs for both, which gives the totals of 1 and 2 at the end.
    Instance_DestroyById(nullptr, nullptr, m_a->m_id, true, false);
    Instance_DestroyById(nullptr, nullptr, m_b->m_id, false, false);
    Instance_DestroyById(nullptr, nullptr, m_loose->m_id, false, false);
    EXPECT_TRUE(Deferred(m_a));
    EXPECT_TRUE(Deferred(m_b));
    EXPECT_FALSE(Deleted(m_a));
    EXPECT_EQ(m_a->m_deferredDestroyFrame, 7);
    EXPECT_TRUE(Deleted(m_loose));
    EXPECT_EQ(s_cleanUpEvents, 0);
    std::vector<int32_t> ids;
    Save(ids);
    EXPECT_TRUE(ids.empty());

    // Both were stamped with frame 7, and confirming 7 itself is not enough. The confirmed frame
    // must be greater than the stamp, so 8 is the first to finish them.
    Instance_FinishDeferredDestructions(m_instances, 7);
    EXPECT_FALSE(Deleted(m_a));
    EXPECT_FALSE(Deleted(m_b));
    Instance_FinishDeferredDestructions(m_instances, 8);
    EXPECT_TRUE(Deleted(m_a));
    EXPECT_TRUE(Deleted(m_b));
    EXPECT_FALSE(Deferred(m_a));
    EXPECT_EQ(s_destroyEvents, 1); // only m_a asked for its Destroy event
    EXPECT_EQ(s_cleanUpEvents, 2);
}

// Each instance counts once while it waits, however often it is destroyed
// again, and leaves the count when its destruction is carried out.
TEST_F(RollbackDeferredDestruction, CountsTheDestructionsThatWait)
{
    // The count is not tied to one test, so the checks are made relative to its value at the
    // start.
    const int32_t before = Instance_DeferredDestructionCount();
    Run_SetRollbackFrame(7);
    Instance_DestroyById(nullptr, nullptr, m_a->m_id, true, false);
    Instance_DestroyById(nullptr, nullptr, m_a->m_id, false, false);
    Instance_DestroyById(nullptr, nullptr, m_b->m_id, false, false);
    Instance_DestroyById(nullptr, nullptr, m_loose->m_id, true, false);
    // Four calls add two: the second call on m_a finds it already waiting, and m_loose is
    // unmanaged and goes at once.
    EXPECT_EQ(Instance_DeferredDestructionCount(), before + 2);
    Instance_FinishDeferredDestructions(m_instances, 7);
    EXPECT_EQ(Instance_DeferredDestructionCount(), before + 2);
    Instance_FinishDeferredDestructions(m_instances, 8);
    EXPECT_EQ(Instance_DeferredDestructionCount(), before);
}

// Rolling back to frame 5: an instance destroyed at frame 7 comes back with
// its id; one made after frame 5 is destroyed now with its CleanUp event;
// one whose destruction dates from frame 5 or before stays as it is.
TEST_F(RollbackDeferredDestruction, ARestoreBringsBackWhatLaterFramesDestroyed)
{
    // Destroyed at frame 4 and still waiting when frame 5 is saved, so its id is missing from the
    // state even though the instance still exists.
    CInstance* old = Spawn(m_managed);
    Run_SetRollbackFrame(4);
    Instance_DestroyById(nullptr, nullptr, old->m_id, false, false);
    Rollback_Session().currentFrame = 5;
    Run_SetRollbackFrame(5);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{m_a->m_id, m_b->m_id}));

    Run_SetRollbackFrame(7);
    Instance_DestroyById(nullptr, nullptr, m_a->m_id, true, false);
    // Made and destroyed at frame 7, after the save, so its id is not in ids. The load must tell
    // it from old, which is missing from ids too but was stamped with frame 4.
    CInstance* late = Spawn(m_managed);
    Instance_DestroyById(nullptr, nullptr, late->m_id, true, false);
    ASSERT_TRUE(Load(state, ids));
    EXPECT_EQ(Run_GetRollbackFrame(), 5);
    EXPECT_FALSE(Deferred(m_a));
    EXPECT_FALSE(Deleted(m_a));
    EXPECT_TRUE(Deleted(late));
    EXPECT_FALSE(Deferred(late));
    EXPECT_TRUE(Deferred(old));
    EXPECT_FALSE(Deleted(old));
    // The destructions of m_a and late both asked for a Destroy event, but neither reached
    // confirmation. The single CleanUp belongs to late, which the load destroys on the spot.
    EXPECT_EQ(s_destroyEvents, 0);
    EXPECT_EQ(s_cleanUpEvents, 1);
}

// A layer change that had not been carried out when the frame is rolled
// back: the instance's element joins the layer its id names.
TEST_F(RollbackState, ARestoredInstanceGoesBackToTheLayerItsIdNames)
{
    const bool format2 = g_fFormat2;
    g_fFormat2 = true;
    CRoom* previous = Run_CurrentRoom;
    auto room = std::make_unique<CRoom>();
    Run_CurrentRoom = room.get();
    CLayer* first = Layer_Create(room.get(), 0, "First");
    CLayer* second = Layer_Create(room.get(), 10, "Second");
    Layer_AddInstanceToLayer(room.get(), first, m_a);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    // Only the id changes here; the element stays in the first layer until the load moves it. The
    // load then keeps this newer id.
    m_a->m_layerId = second->id;
    // EXPECT and not ASSERT, because a fatal failure would leave the test before the globals are
    // restored, with Run_CurrentRoom pointing at a room that is already gone.
    EXPECT_TRUE(Load(state, ids));
    EXPECT_EQ(first->elements.count, 0);
    EXPECT_EQ(second->elements.count, 1);
    EXPECT_EQ(m_a->m_layerId, second->id);
    EXPECT_NE(m_a->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
    // The instance belongs to the fixture and outlives this room, so its element is taken out
    // while the layer still exists. The global is then pointed elsewhere before the room is freed.
    Layer_RemoveInstanceElement(room.get(), second, m_a);
    Run_CurrentRoom = previous;
    room.reset();
    g_fFormat2 = format2;
}

// A curve held in a variable comes back with its channels and points, in a
// new curve of the game's curve table; a channel held alone comes back too.
TEST_F(RollbackState, AnAnimationCurveComesBackWhole)
{
    auto* curve = AnimCurveManager::CreateCurve();
    curve->name = MemoryManager_StrDup("bounce");
    curve->AllocateChannels(1);
    auto* channel = new CAnimCurveChannel();
    channel->name = MemoryManager_StrDup("y");
    channel->type = ANIMCURVE_BEZIER;
    channel->iterations = 4;
    channel->AllocatePoints(2);
    for (int32_t p = 0; p < 2; ++p) {
        auto* point = new CCurvePoint();
        point->posx = static_cast<float>(p);
        // Gives 10 at x 0 and 20 at x 1, so points that came back in the wrong order would show.
        point->value = 10.0f * static_cast<float>(p + 1);
        point->outHandleY = 0.5f;
        channel->SetPoint(p, point);
    }
    curve->SetChannel(0, channel);
    SetObject(m_a, "curve", curve);
    // The same channel is held inside the curve and on its own by m_b, so both encodings are tried
    // in one state.
    SetObject(m_b, "channel", channel);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    SetReal(m_a, "curve", 0);
    SetReal(m_b, "channel", 0);
    // Counted after the members were cleared and just before the load, so the rise by one comes
    // from the load alone. The channel held alone adds no curve to the table.
    const int32_t curves = AnimCurveManager::Count();
    ASSERT_TRUE(Load(state, ids));

    const RValue* held = Member(m_a, "curve");
    ASSERT_TRUE(held != nullptr && RValue_GetKind(held) == VALUE_OBJECT);
    // The kind has to be checked before the cast below, which does no check of its own.
    ASSERT_EQ(held->pObj->m_objectKind, OBJECT_KIND_ANIMCURVE);
    auto* back = static_cast<CAnimCurve*>(held->pObj);
    EXPECT_NE(back, curve);
    EXPECT_STREQ(back->name, "bounce");
    ASSERT_EQ(back->channelCount, 1);
    const CAnimCurveChannel* c = back->channels[0];
    EXPECT_STREQ(c->name, "y");
    EXPECT_EQ(c->type, ANIMCURVE_BEZIER);
    EXPECT_EQ(c->iterations, 4);
    ASSERT_EQ(c->pointCount, 2);
    EXPECT_FLOAT_EQ(c->points[1]->posx, 1.0f);
    EXPECT_FLOAT_EQ(c->points[1]->value, 20.0f);
    EXPECT_FLOAT_EQ(c->points[0]->outHandleY, 0.5f);
    EXPECT_EQ(AnimCurveManager::Count(), curves + 1);
    const RValue* heldChannel = Member(m_b, "channel");
    ASSERT_TRUE(heldChannel != nullptr && RValue_GetKind(heldChannel) == VALUE_OBJECT);
    EXPECT_EQ(heldChannel->pObj->m_objectKind, OBJECT_KIND_ANIMCURVE_CHANNEL);
    // Empties the curve table, and comes last because the checks above read curves that belong to
    // it.
    AnimCurveManager::FreeAll();
}

TEST_F(RollbackState, AStateCompressedForTheWireComesBackTheSame)
{
    SetReal(m_a, "hp", 100);
    std::vector<int32_t> ids;
    const std::vector<uint8_t> state = Save(ids);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(Rollback_GetListener()->CompressState(state, packed));
    EXPECT_LT(packed.size(), state.size());
    std::vector<uint8_t> back;
    ASSERT_TRUE(Rollback_GetListener()->DecompressState(packed, back));
    EXPECT_EQ(back, state);
    // Nothing to pack, and bytes that are no zlib stream, give nothing.
    EXPECT_FALSE(Rollback_GetListener()->CompressState({}, packed));
    // The buffer still held the packed state from before, so finding it empty shows that a failed
    // call clears its output. The same goes for back below.
    EXPECT_TRUE(packed.empty());
    EXPECT_FALSE(Rollback_GetListener()->DecompressState(state, back));
    EXPECT_TRUE(back.empty());
}

// Before the game runs, every player needs its information and an avatar
// that has arrived (the 1 x 1 placeholder has not); once it runs, none do.
TEST_F(RollbackState, PlayersAreReadyWithTheirInformationAndALoadedAvatar)
{
    RollbackSession& session = Rollback_Session();
    SessionListener* listener = Rollback_GetListener();
    // With no players there is nobody to wait for, so the answer is yes.
    EXPECT_TRUE(listener->AllPlayersReady());
    // A slot set to -1 counts as a taken player, and this one has no information yet.
    session.players[0] = -1;
    EXPECT_FALSE(listener->AllPlayersReady());
    const int32_t sprite = Sprite_AddEmpty();
    session.info[0].avatarSprite = sprite;
    // The avatar now names a sprite, but an empty one without a picture's size, so the player is
    // still not ready. Setting it to 32 x 32 below is what makes it count as arrived.
    EXPECT_FALSE(listener->AllPlayersReady());
    Sprite_Data(sprite)->width = 32;
    Sprite_Data(sprite)->height = 32;
    EXPECT_TRUE(listener->AllPlayersReady());
    session.players[1] = -1;
    EXPECT_FALSE(listener->AllPlayersReady());
    // The second player still has no information, so the yes that follows comes from the running
    // flag alone.
    session.running = true;
    EXPECT_TRUE(listener->AllPlayersReady());
    Sprite_Delete(sprite);
}
} // namespace
