/*
 * Writes small game files in memory, loads them and checks the object table that results: slots
 * and names, record fields, events found through parents, collision targets, broken parent cycles
 * and instance lists. Most tests describe objects with Named, hand the list to LoadObjects and
 * read the result through Object_Find, where an object's index is its place in the list. The table
 * and the sprite marker are global, so TearDown clears them between tests. The tests of event keys
 * and names at the end call plain functions and load nothing.
 */
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InternalObject.h"
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataObjects.h"
#include "world/objects/CObject.h"
#include "world/objects/EventNames.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Object_Startup.h"

#include <algorithm>
#include <optional>

namespace
{
using gamedata::ObjectDesc;
using Objects = std::vector<std::optional<ObjectDesc>>;

// The parent is an index into the same list, with -1 for none. It may name a later object or the
// object itself, which the cycle test relies on.
ObjectDesc Named(const char* name, int32_t parent = -1)
{
    ObjectDesc o;
    o.name = name;
    o.parent = parent;
    return o;
}

class ObjectTableTest : public GameDataTest
{
protected:
    void TearDown() override
    {
        Object_FreeAll();
        // Loading a sprite field can set bits in this global; left alone, they would still be
        // there when the next test compares it.
        g_SpriteIndexMarker = 0;
        GameDataTest::TearDown();
    }

    // A file with a header of the format version, strings and the objects.
    bool LoadObjects(const Objects& objects, uint8_t version = 15)
    {
        gamedata::GameDataWriter w;
        gamedata::HeaderDesc h;
        h.version = version;
        gamedata::WriteHeader(w, h);
        w.AddStringTable();
        // The version is given twice: the header tells the loader which layout to expect, and this
        // call writes that layout. The two must agree, or the records would be read with the wrong
        // size.
        gamedata::WriteObjects(w, objects, version);
        return Load(w.Build());
    }

    static int32_t EventOwner(int32_t object, int32_t type, int32_t subtype)
    {
        // An event carries the index of the object that declared it, so an inherited one names the
        // ancestor. The -100 for no event cannot be mistaken for an index or for the usual -1. The
        // object itself must exist, as the result of Object_Find is used unchecked.
        CEvent* event = Object_Find(object)->GetEvent(type, subtype);
        return event != nullptr ? event->m_objectIndex : -100;
    }
};
} // namespace

TEST_F(ObjectTableTest, EmptySlotsKeepTheirIndexAndTheInternalObjectFollows)
{
    // Slot 2 is empty, while slot 3 holds an object without a name: the first does not exist and
    // reads as "<undefined>", the second exists and its name is null. The internal object takes
    // index 5, right behind the list.
    Objects objects = {Named("o_a"), Named("o_b"), std::nullopt, ObjectDesc{}, Named("o_e")};
    ASSERT_TRUE(LoadObjects(objects));
    for (int32_t i : {0, 1, 3, 4})
        EXPECT_TRUE(Object_Exists(i)) << i;
    EXPECT_FALSE(Object_Exists(2));
    EXPECT_STREQ(Object_Name(2), "<undefined>");
    EXPECT_EQ(Object_Name(3), nullptr);
    EXPECT_STREQ(Object_Name(5), "__ZqInternalObject__5");
    EXPECT_EQ(Object_InternalIndex(), 5);
    // The count is of slots, not of existing objects: five from the file, the empty one included,
    // plus the internal object.
    EXPECT_EQ(Object_Count(), 6);
    EXPECT_EQ(Object_FindByName("o_e"), 4);
    // Only a whole name matches; a shared prefix finds nothing.
    EXPECT_EQ(Object_FindByName("o_"), -1);

    EXPECT_EQ(Object_Add(), 6);
    EXPECT_STREQ(Object_Name(6), "__ZqInternalObject__6");
    EXPECT_EQ(Object_Count(), 7);
    EXPECT_NE(m_output.find("Collision Event time(microsecs)="), std::string::npos);

    ::testing::internal::CaptureStdout();
    // Capture starts just before this call, so the exact comparison sees only its line. The 7
    // again includes the empty slot.
    EXPECT_EQ(Object_Prepare(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Preparing 7 objects:\n");
}

// The name lookup walks the table's 512 buckets in order, each oldest
// first: of two objects named alike, 513 (bucket 1) comes before 5.
TEST_F(ObjectTableTest, NameLookupWalksTheTableBucketByBucket)
{
    // Slots 0 to 517, empty but for the three filled below. Object 517 falls into bucket 5 behind
    // object 5, so finding it means going past the first entry of a bucket.
    Objects objects(518);
    objects[5] = Named("o_twin");
    objects[513] = Named("o_twin");
    objects[517] = Named("o_late");
    ASSERT_TRUE(LoadObjects(objects));
    EXPECT_EQ(Object_FindByName("o_twin"), 513);
    EXPECT_EQ(Object_FindByName("o_late"), 517);
}

TEST_F(ObjectTableTest, RecordFieldsAndTheSpriteMarker)
{
    ObjectDesc a = Named("o_a");
    // The top bit is split off into g_SpriteIndexMarker and the rest, 3, becomes the sprite index.
    a.spriteField = 0x80000003u;
    a.solid = true;
    a.visible = false;
    a.persistent = true;
    a.managed = true;
    a.depth = -40;
    a.mask = 7;
    ObjectDesc b = Named("o_b");
    ASSERT_TRUE(LoadObjects({a, b}));
    const CObject* oa = Object_Find(0);
    EXPECT_EQ(oa->m_spriteIndex, 3);
    EXPECT_EQ(g_SpriteIndexMarker, 0x80000000u);
    // The flags are compared whole, so the missing OBJECT_VISIBLE is checked too.
    // OBJECT_TREE_ALLOWED and OBJECT_EVENTS_RESOLVED are not in the description; loading adds
    // them.
    EXPECT_EQ(oa->m_flags, OBJECT_SOLID | OBJECT_PERSISTENT | OBJECT_MANAGED | OBJECT_TREE_ALLOWED |
                               OBJECT_EVENTS_RESOLVED);
    EXPECT_EQ(oa->m_depth, -40);
    EXPECT_EQ(oa->m_maskIndex, 7);
    EXPECT_TRUE(g_fAnyObjectManaged);

    g_SpriteIndexMarker = 0;
    EXPECT_EQ(Object_Find(1)->m_spriteIndex, -1);
    EXPECT_EQ(Object_Find(1)->m_flags & OBJECT_VISIBLE, OBJECT_VISIBLE);
}

TEST_F(ObjectTableTest, PhysicsBlockByFormatVersion)
{
    ObjectDesc o = Named("o_box");
    o.physics.usesPhysics = true;
    o.physics.density = 2.5f;
    o.physics.friction = 0.7f;
    o.physics.awake = false;
    o.physics.kinematic = true;
    o.physics.points = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    o.Event(EVENT_CREATE, 0, 0);

    struct Case
    {
        uint8_t version;
        float friction;
        uint8_t awake;
        uint8_t kinematic;
    };
    // The same description is written in both versions. In version 8 friction, awake and kinematic
    // come out as 0.2, 1 and 0 whatever was described; in version 15 they keep the described
    // values.
    for (const Case& c : {Case{8, 0.2f, 1, 0}, Case{15, 0.7f, 0, 1}})
    {
        ASSERT_TRUE(LoadObjects({o}, c.version)) << int(c.version);
        const CObject* object = Object_Find(0);
        EXPECT_EQ(object->m_usesPhysics, 1);
        EXPECT_FLOAT_EQ(object->m_density, 2.5f);
        EXPECT_FLOAT_EQ(object->m_friction, c.friction);
        EXPECT_EQ(object->m_awake, c.awake);
        EXPECT_EQ(object->m_kinematic, c.kinematic);
        ASSERT_EQ(object->m_shapePointCount, 2);
        // Points are stored as a flat run of x and y, so index 3 is the y of the second point,
        // although the count is 2.
        EXPECT_FLOAT_EQ(object->m_pShapePoints[3], 4.0f);
        // The event table comes after the points.
        EXPECT_TRUE(object->HasEvent(EVENT_CREATE, 0));
        // Each load starts from an unloaded game, so no object from version 8 can answer the
        // checks for version 15.
        GameData_Unload();
    }

    // Version 5 yields no shape points, yet the event table must still be found, which shows that
    // the shorter record is stepped over correctly.
    ASSERT_TRUE(LoadObjects({o}, 5));
    EXPECT_EQ(Object_Find(0)->m_pShapePoints, nullptr);
    EXPECT_TRUE(Object_Find(0)->HasEvent(EVENT_CREATE, 0));
}

TEST_F(ObjectTableTest, ChildrenInheritTheNearestAncestorsEvents)
{
    ObjectDesc a = Named("o_a");
    a.Event(EVENT_CREATE, 0, 0).Event(EVENT_DESTROY, 0, 0).Event(EVENT_STEP, EVENT_STEP_NORMAL, 0);
    ObjectDesc b = Named("o_b", 0);
    b.Event(EVENT_CREATE, 0, 0).Event(EVENT_STEP, EVENT_STEP_NORMAL, 0).Event(EVENT_DRAW, EVENT_DRAW_NORMAL, 0);
    ObjectDesc c = Named("o_c", 1);
    ASSERT_TRUE(LoadObjects({a, b, c}));

    // Objects 0, 1 and 2 form a chain of parents. Both 0 and 1 declare step and create, and the
    // nearer one, 1, wins; destroy exists only in 0 and reaches 2 across two levels.
    EXPECT_EQ(EventOwner(1, EVENT_STEP, 0), 1);
    EXPECT_EQ(EventOwner(1, EVENT_DRAW, 0), 1);
    EXPECT_EQ(EventOwner(1, EVENT_CREATE, 0), 1);
    EXPECT_EQ(EventOwner(1, EVENT_DESTROY, 0), 0);
    EXPECT_EQ(EventOwner(2, EVENT_CREATE, 0), 1);
    EXPECT_EQ(EventOwner(2, EVENT_DESTROY, 0), 0);
    EXPECT_EQ(Object_Find(1)->GetOwnEvent(EVENT_DESTROY, 0), nullptr);
    EXPECT_NE(Object_Find(1)->GetOwnEvent(EVENT_DRAW, 0), nullptr);
    EXPECT_FALSE(Object_Find(2)->HasEvent(EVENT_ALARM, 0));
    // Inheriting shares the CEvent itself instead of copying it, so parent and child return the
    // same pointer.
    EXPECT_EQ(Object_Find(1)->GetEvent(EVENT_CREATE, 0), Object_Find(2)->GetEvent(EVENT_CREATE, 0));

    EXPECT_TRUE(Object_Find(2)->IsDescendantOf(0));
    EXPECT_FALSE(Object_Find(2)->IsDescendantOf(2));
    EXPECT_FALSE(Object_Find(0)->IsDescendantOf(2));

    CObject* b1 = Object_Find(1);
    // Inherited events sit in m_events beside the declared ones. Removing them takes destroy away
    // and leaves the three that o_b declared: create, step and draw.
    b1->RemoveInheritedEvents();
    EXPECT_FALSE(b1->HasEvent(EVENT_DESTROY, 0));
    EXPECT_EQ(b1->m_events.Count(), 3);
}

TEST_F(ObjectTableTest, CollisionEventsSpreadOverTheNamedObjectsDescendants)
{
    // 0 o_self collides with 1 (P); P has children 2 (Q) and 3 (R); R has
    // child 4 (S); 5 inherits from o_self; 6 also declares R.
    ObjectDesc self = Named("o_self");
    self.Event(EVENT_COLLISION, 1, 0);
    ObjectDesc both = Named("o_both");
    both.Event(EVENT_COLLISION, 1, 0).Event(EVENT_COLLISION, 3, 0);
    ASSERT_TRUE(LoadObjects(
        {self, Named("o_p"), Named("o_q", 1), Named("o_r", 1), Named("o_s", 3), Named("o_heir", 0), both}));

    CObject* o = Object_Find(0);
    CEvent* withP = o->GetEvent(EVENT_COLLISION, 1);
    ASSERT_NE(withP, nullptr);
    // The subtype of a collision event is the index of the other object. Declaring it for 1 also
    // answers for its children 2 and 3 and its grandchild 4, with the same event.
    for (int32_t target : {2, 3, 4})
        EXPECT_EQ(o->GetEvent(EVENT_COLLISION, target), withP) << target;

    CObject* heir = Object_Find(5);
    for (int32_t target : {1, 2, 3, 4})
        EXPECT_EQ(heir->GetEvent(EVENT_COLLISION, target), withP) << target;

    CObject* b = Object_Find(6);
    // The more specific declaration wins: 4 descends from 3, so it gets the event declared for 3,
    // while 2 falls back to the one for 1.
    CEvent* bWithR = b->GetOwnEvent(EVENT_COLLISION, 3);
    ASSERT_NE(bWithR, nullptr);
    EXPECT_EQ(b->GetEvent(EVENT_COLLISION, 2), b->GetEvent(EVENT_COLLISION, 1));
    EXPECT_EQ(b->GetEvent(EVENT_COLLISION, 4), bWithR);
}

TEST_F(ObjectTableTest, ParentCycleInTheFileIsBroken)
{
    ObjectDesc a = Named("o_a", 1);
    a.Event(EVENT_CREATE, 0, 0);
    ObjectDesc b = Named("o_b", 0);
    b.Event(EVENT_COLLISION, 0, 0);
    ObjectDesc self = Named("o_self", 2);
    ASSERT_TRUE(LoadObjects({a, b, self}));
    const CObject* oa = Object_Find(0);
    const CObject* ob = Object_Find(1);
    // Exactly one of the two links must be cut, which the inequality of the two tests expresses;
    // either one will do. An object that is its own parent loses that link.
    EXPECT_TRUE((oa->m_pParent == nullptr) != (ob->m_pParent == nullptr));
    EXPECT_FALSE(oa->IsDescendantOf(0));
    EXPECT_FALSE(ob->IsDescendantOf(1));
    EXPECT_EQ(Object_Find(2)->m_pParent, nullptr);
}

TEST_F(ObjectTableTest, DamagedEventTableFailsTheLoad)
{
    gamedata::GameDataWriter w;
    gamedata::WriteHeader(w, gamedata::HeaderDesc{});
    w.AddStringTable();
    ObjectDesc o = Named("o_a");
    o.Event(EVENT_STEP, 0, 0);
    gamedata::WriteObjects(w, {o});
    std::vector<uint8_t> image = w.Build();
    // The step list's offset: record at 8, event table after 36 + 48 bytes.
    const uint32_t stepListAt = 8 + 36 + 48 + 4 + 4 * EVENT_STEP;
    const std::string tag = "OBJT";
    const auto chunk = std::search(image.begin(), image.end(), tag.begin(), tag.end()) - image.begin();
    // Adding 8 skips the chunk's tag and size. EVENT_STEP is 3, so the offset is 8 + 36 + 48 + 4 +
    // 12 = 108 bytes into the data; zeroing its four bytes leaves the step events without a list.
    std::fill_n(image.begin() + chunk + 8 + stepListAt, 4, uint8_t{0});
    EXPECT_FALSE(Load(image));
    EXPECT_TRUE(GameData_IsDamaged());
}

TEST_F(ObjectTableTest, InstancesJoinTheListsOfEveryAncestor)
{
    ASSERT_TRUE(LoadObjects({Named("o_a"), Named("o_b", 0), Named("o_c", 1)}));
    CObject* a = Object_Find(0);
    CObject* b = Object_Find(1);
    CObject* c = Object_Find(2);
    // These instances live on the stack while the objects' lists point at them, so both are
    // removed again before the test ends.
    CInstance first(0.0f, 0.0f, 100001, 2, false);
    CInstance second(0.0f, 0.0f, 100002, 1, false);
    c->AddInstance(&first);
    b->AddInstance(&second);
    EXPECT_EQ(c->m_instances.count, 1);
    EXPECT_EQ(b->m_instances.count, 1);
    EXPECT_EQ(a->m_instances.count, 0);
    // Adding to an object also enters the instance in the recursive list of that object and each
    // of its ancestors. Object 0 has none of its own but sees both, oldest first; removal undoes
    // the same chain.
    EXPECT_EQ(a->m_instancesRecursive.count, 2);
    EXPECT_EQ(a->m_instancesRecursive.oldest->instance, &first);
    EXPECT_EQ(b->m_instancesRecursive.newest->instance, &second);
    EXPECT_TRUE(c->m_instancesRecursive.Contains(&first));

    c->RemoveInstance(&first);
    EXPECT_EQ(c->m_instances.count, 0);
    EXPECT_EQ(c->m_instancesRecursive.count, 0);
    EXPECT_FALSE(b->m_instancesRecursive.Contains(&first));
    EXPECT_EQ(a->m_instancesRecursive.count, 1);
    b->RemoveInstance(&second);
    EXPECT_EQ(a->m_instancesRecursive.count, 0);
}

TEST(EventKey, TypeAboveSubtypeSignExtended)
{
    EXPECT_EQ(Event_Key(EVENT_OTHER, EVENT_OTHER_USER0 + 3), (int64_t{7} << 32) | 13);
    EXPECT_EQ(Event_Key(EVENT_STEP, EVENT_STEP_BEGIN), (int64_t{3} << 32) | 1);
    EXPECT_EQ(Event_Key(EVENT_DRAW, EVENT_DRAW_GUI_END), (int64_t{8} << 32) | 75);
    // The subtype is sign-extended to 64 bits before it is combined, so -1 fills the upper half as
    // well and the type can no longer be read from the key.
    EXPECT_EQ(Event_Key(EVENT_KEYBOARD, -1), -1);
    // 70000 does not fit into 16 bits, so the round trip shows that an object index keeps its full
    // width.
    EXPECT_EQ(Event_KeyType(Event_Key(EVENT_COLLISION, 70000)), EVENT_COLLISION);
    EXPECT_EQ(Event_KeySubtype(Event_Key(EVENT_COLLISION, 70000)), 70000);
}

TEST(EventNames, MouseAndOtherTexts)
{
    EXPECT_STREQ(Event_MouseText(3), "No Button");
    EXPECT_STREQ(Event_MouseText(43), "Joystick 2 Button 8");
    // Numbers without a text, negative ones included, give "<unknown>" and not a null pointer.
    EXPECT_STREQ(Event_MouseText(12), "<unknown>");
    EXPECT_STREQ(Event_OtherText(EVENT_OTHER_USER0 + 15), "User Defined 15");
    EXPECT_STREQ(Event_OtherText(EVENT_OTHER_SAVE_LOAD), "Save-Load");
    EXPECT_STREQ(Event_OtherText(EVENT_OTHER_BROADCAST_MESSAGE), "<unknown>");
    EXPECT_STREQ(Event_OtherText(-1), "<unknown>");
}
