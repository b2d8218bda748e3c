// The game-function group: its registration order, and the instance
// builtins over a writer-made room.
#include "runtime/code/CScriptRef.h"
#include "runtime/code/CodeTable.h"
#include "runtime/gc/GC_RootStack.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Run_NewRoom.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/builtins/Builtins_World.h"
#include "world/instances/Run_Command_Instance.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <cstring>
#include <string>
#include <vector>

using namespace gamedata;

namespace {

// One row of the expected table. A count of -1 stands where the number of arguments may vary: the
// tests below call instance_destroy with none, one and two.
struct Registered
{
    const char* name;
    int32_t argumentCount;
};

// The game-function group as the runner's interface lists it.
const Registered kExpected[] = {
    {"move_random", 2},
    {"place_free", 2},
    {"place_empty", 2},
    {"place_meeting", 3},
    {"place_snapped", 2},
    {"move_snap", 2},
    {"move_towards_point", 3},
    {"move_contact_solid", 2},
    {"move_contact_all", 2},
    {"move_outside_solid", 2},
    {"move_outside_all", 2},
    {"move_and_collide", 5},
    {"move_bounce_solid", 1},
    {"move_bounce_all", 1},
    {"move_wrap", 3},
    {"motion_set", 2},
    {"motion_add", 2},
    {"distance_to_point", 2},
    {"distance_to_object", 1},
    {"path_start", 4},
    {"path_end", 0},
    {"mp_linear_step", 4},
    {"mp_linear_path", 5},
    {"mp_linear_step_object", 4},
    {"mp_linear_path_object", 5},
    {"mp_potential_settings", 4},
    {"mp_potential_step", 4},
    {"mp_potential_path", 6},
    {"mp_potential_step_object", 4},
    {"mp_potential_path_object", 6},
    {"mp_grid_create", 6},
    {"mp_grid_destroy", 1},
    {"mp_grid_clear_all", 1},
    {"mp_grid_clear_cell", 3},
    {"mp_grid_clear_rectangle", 5},
    {"mp_grid_add_cell", 3},
    {"mp_grid_get_cell", 3},
    {"mp_grid_add_rectangle", 5},
    {"mp_grid_add_instances", 3},
    {"mp_grid_path", 7},
    {"mp_grid_draw", 1},
    {"mp_grid_to_ds_grid", 1},
    {"collision_point", 5},
    {"collision_point_list", 7},
    {"collision_rectangle", 7},
    {"collision_rectangle_list", 9},
    {"collision_circle", 6},
    {"collision_circle_list", 8},
    {"collision_ellipse", 7},
    {"collision_ellipse_list", 9},
    {"collision_line", 7},
    {"collision_line_list", 9},
    {"instance_find", 2},
    {"instance_exists", 1},
    {"instance_number", 1},
    {"instance_position", 3},
    {"instance_position_list", 4},
    {"instance_nearest", 3},
    {"instance_furthest", 3},
    {"instance_place", 3},
    {"instance_place_list", 5},
    {"instance_create_depth", 4},
    {"instance_create_layer", 4},
    {"instance_copy", 1},
    {"instance_change", 2},
    {"instance_destroy", -1},
    {"position_empty", 2},
    {"position_meeting", 3},
    {"position_destroy", 2},
    {"position_change", 4},
    {"instance_id_get", 1},
    {"instance_deactivate_all", 1},
    {"instance_deactivate_object", 1},
    {"instance_deactivate_region", 6},
    {"instance_activate_all", 0},
    {"instance_activate_object", 1},
    {"instance_activate_region", 5},
    {"room_goto", 1},
    {"room_goto_previous", 0},
    {"room_goto_next", 0},
    {"room_previous", 1},
    {"room_next", 1},
    {"room_restart", 0},
    {"game_end", -1},
    {"game_restart", 0},
    {"game_load", 1},
    {"game_save", 1},
    {"game_save_buffer", 1},
    {"game_load_buffer", 1},
    {"transition_define", 2},
    {"transition_exists", 1},
    {"sleep", 1},
    {"scheduler_resolution_set", 1},
    {"scheduler_resolution_get", 0},
    {"point_in_rectangle", 6},
    {"point_in_triangle", 8},
    {"point_in_circle", 5},
    {"rectangle_in_rectangle", 8},
    {"rectangle_in_triangle", 10},
    {"rectangle_in_circle", 7},
};

// Compares the function table with kExpected row by row, so both the order of registration and the
// argument counts are fixed. A builtin added, dropped or moved in Builtins_RegisterGame needs the
// same edit in kExpected.
TEST(GameFunctionRegistration, HoldsTheGroupInItsOrder)
{
    // The table is global, so it is emptied first; entries left by an earlier test would shift the
    // indices and raise the count.
    Function_Clear();
    Builtins_RegisterGame();
    // This must be an ASSERT: the loop below indexes kExpected by the registered count, and a
    // longer table would read past its end.
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(std::size(kExpected)));
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, kExpected[i].name);
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, kExpected[i].argumentCount);
        EXPECT_NE(g_pBuiltinFunctions[i].function, nullptr);
    }
    // Leaves the global table empty for whatever test runs next.
    Function_Clear();
}

// The events that ran, in order, as "label id" strings such as "Create 100011". Record appends to
// it, and the tests compare it whole, so an event too many fails as surely as a missing one.
std::vector<std::string> s_log;

// These values serve three times: as positions in s_codeTable, as positions in kLabels and as the
// code numbers that SetUp gives the events of o_thing. A new value has to go into both tables at
// the same place.
enum CodeIndex : int32_t
{
    CODE_PRE_CREATE,
    CODE_CREATE,
    CODE_DESTROY,
    CODE_CLEANUP,
    CODE_COUNT
};

constexpr const char* kLabels[CODE_COUNT] = {"PreCreate", "Create", "Destroy", "CleanUp"};

// The event code receives only the two objects and no hint of which event is running, so the code
// index is a template argument. Each instantiation is a function with an address of its own to put
// in the table. The cast requires that self really is an instance.
template <int Code>
void Record(ZqObjectBase* self, ZqObjectBase*)
{
    s_log.push_back(std::string(kLabels[Code]) + " " + std::to_string(static_cast<CInstance*>(self)->m_id));
}

// The rows follow CodeIndex, since an event finds its function by position. The function pointers
// are stored as void*, so a wrong signature would not be caught by the compiler.
CodeTableEntry s_codeTable[CODE_COUNT] = {
    {"tsl_Object_PreCreate", reinterpret_cast<void*>(Record<CODE_PRE_CREATE>), nullptr},
    {"tsl_Object_Create", reinterpret_cast<void*>(Record<CODE_CREATE>), nullptr},
    {"tsl_Object_Destroy", reinterpret_cast<void*>(Record<CODE_DESTROY>), nullptr},
    {"tsl_Object_CleanUp", reinterpret_cast<void*>(Record<CODE_CLEANUP>), nullptr},
};

// Object indices, equal to the positions in the list given to WriteObjects in SetUp. The room's
// instances name their objects by the same numbers.
constexpr int32_t kThing = 0;
constexpr int32_t kOther = 1;

// A room with o_thing 100001 at (10, 10), o_thing 100002 at (30, 10) and
// o_other 100003 at (20, 10), all on the layer "Actors" (id 1).
class InstanceBuiltinsTest : public WriterRoomTest
{
protected:
    // Builds the game in memory, loads it and starts its room, then fills the function table. The
    // code table is put in place before the load, because starting the room can already run
    // events.
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        UseCode(s_codeTable, CODE_COUNT);
        s_log.clear();

        GameDataWriter w = OneRoomGame();
        ObjectDesc thing;
        thing.name = "o_thing";
        thing.Event(EVENT_PRE_CREATE, 0, CODE_PRE_CREATE);
        thing.Event(EVENT_CREATE, 0, CODE_CREATE);
        thing.Event(EVENT_DESTROY, 0, CODE_DESTROY);
        thing.Event(EVENT_CLEANUP, 0, CODE_CLEANUP);
        // This object gets no events, so its instances leave no trace in s_log; tests that need
        // silent creation use it.
        ObjectDesc other;
        other.name = "o_other";
        WriteObjects(w, {thing, other});
        RoomLayerDesc actors;
        actors.name = "Actors";
        actors.id = 1;
        // The layer lists its instances by id, and these ids must match the ones in room.instances
        // below.
        actors.instanceIds = {100001, 100002, 100003};
        RoomDesc room;
        room.name = "room";
        room.instances = {RoomInstanceDesc{10, 10, kThing, 100001}, RoomInstanceDesc{30, 10, kThing, 100002},
                          RoomInstanceDesc{20, 10, kOther, 100003}};
        room.layers = {actors};
        WriteRooms(w, {room});
        LoadAndStartFirstRoom(w);
        // Only the game group is registered here, so Call finds no builtins from other groups.
        Function_Clear();
        Builtins_RegisterGame();
        // Drops whatever the start of the room logged, so each test sees only the events that it
        // causes itself.
        s_log.clear();
    }

    static RValue Real(double d)
    {
        RValue v{};
        RValue_FromReal(&v, d);
        return v;
    }

    // Calls a registered builtin by name.
    RValue Call(const char* name, CInstance* self, std::vector<RValue> args)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, index)) << name;
        RValue result{};
        // The result starts out unset, so what a test reads afterwards was put there by the
        // builtin.
        RValue_InitUnset(&result);
        // The same instance is passed as self and as other. It may be null, which tests do for
        // builtins that work without a calling instance. The arguments live in the local vector
        // and are gone once Call returns.
        g_pBuiltinFunctions[index].function(result, self, self, static_cast<int>(args.size()), args.data());
        return result;
    }

    // Looks an instance up by id whatever its state: the tests below also use it on destroyed and
    // deactivated instances to read their flags.
    static CInstance* Get(int32_t id) { return Instance_FindById(id); }

    // The id of an instance reference, or the number a builtin returned.
    static int32_t IdOf(const RValue& v) { return v.v32; }
};

// The first call has no arguments and destroys self; the second names the same instance again and
// must add nothing to the log. The third passes 0 as its second argument, which leaves out Destroy
// but still runs CleanUp, hence the three entries for three calls.
TEST_F(InstanceBuiltinsTest, DestroyRunsItsEventsOnce)
{
    Call("instance_destroy", Get(100001), {});
    Call("instance_destroy", Get(100001), {Real(100001)});
    Call("instance_destroy", Get(100001), {Real(100002), Real(0)});
    EXPECT_EQ(s_log, (std::vector<std::string>{"Destroy 100001", "CleanUp 100001", "CleanUp 100002"}));
    // A destroyed instance is only marked at this point and can still be found by id, while the
    // counting builtins below already leave it out.
    EXPECT_NE(Get(100001)->m_instanceFlags & INSTANCE_DELETED, 0u);
    EXPECT_EQ(Call("instance_number", nullptr, {Real(kThing)}).real, 0.0);
    EXPECT_EQ(Call("instance_exists", nullptr, {Real(100002)}).real, 0.0);
}

// A deactivated instance is passed over by instance_number, instance_destroy and instance_find,
// even when it is named by its own id or by self.
TEST_F(InstanceBuiltinsTest, DeactivatedInstancesAreLeftAlone)
{
    CInstance* first = Get(100001);
    Call("instance_deactivate_object", first, {Real(100001)});
    // The id -1 means self here, so the answer is 0 or 1 depending on whether the calling instance
    // is active.
    EXPECT_EQ(Call("instance_number", first, {Real(-1)}).real, 0.0);
    Call("instance_destroy", first, {Real(100001)});
    EXPECT_TRUE(s_log.empty());
    // With 100001 out of the count, position 0 of o_thing falls to 100002.
    EXPECT_EQ(IdOf(Call("instance_find", nullptr, {Real(kThing), Real(0)})), 100002);

    // Activation reaches the instance through its object index, although the walks above no longer
    // see it.
    Call("instance_activate_object", nullptr, {Real(kThing)});
    EXPECT_EQ(Call("instance_number", first, {Real(-1)}).real, 1.0);
}

// A hit comes back as an instance reference, a miss as the plain number -4, so callers have to
// look at the kind before they read the value.
TEST_F(InstanceBuiltinsTest, FindCountsOnlyLiveInstances)
{
    const RValue second = Call("instance_find", nullptr, {Real(kThing), Real(1)});
    EXPECT_EQ(RValue_GetKind(&second), static_cast<uint32_t>(VALUE_REF));
    EXPECT_EQ(IdOf(second), 100002);
    // The room has two o_thing instances, at positions 0 and 1, so -1 and 2 are the nearest
    // positions outside the range on either side.
    for (double n : {-1.0, 2.0}) {
        const RValue none = Call("instance_find", nullptr, {Real(kThing), Real(n)});
        EXPECT_EQ(RValue_GetKind(&none), static_cast<uint32_t>(VALUE_REAL));
        EXPECT_EQ(none.real, -4.0);
    }
    // instance_id_get is a plain number and counts the dead still listed.
    Call("instance_destroy", Get(100001), {});
    // Position 0 still gives 100001 although it was destroyed just above. The list therefore holds
    // three entries, and position 3 is the first one past the end.
    const RValue first = Call("instance_id_get", nullptr, {Real(0)});
    EXPECT_EQ(RValue_GetKind(&first), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(first.real, 100001.0);
    EXPECT_EQ(Call("instance_id_get", nullptr, {Real(3)}).real, -4.0);
}

// A value that is no number gives 0 and does not throw. The second check passes the object index
// 1, which matches through the one o_other instance.
TEST_F(InstanceBuiltinsTest, ExistsOfNonNumbersIsZero)
{
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    EXPECT_EQ(Call("instance_exists", nullptr, {undefined}).real, 0.0);
    EXPECT_EQ(Call("instance_exists", nullptr, {Real(kOther)}).real, 1.0);
}

TEST_F(InstanceBuiltinsTest, NearestAndFurthestPreferTheFirstOnATie)
{
    // 100001 and 100002 are both 10 from (20, 10).
    EXPECT_EQ(IdOf(Call("instance_nearest", nullptr, {Real(20), Real(10), Real(kThing)})), 100001);
    // The tie goes to the first instance here as well, so a later one must be strictly farther
    // away to replace it; 100003 is at distance 0 and loses outright.
    EXPECT_EQ(IdOf(Call("instance_furthest", nullptr, {Real(20), Real(10), Real(kThing)})), 100001);
    // The id -3 takes in all objects, so 100003, standing on the point itself, beats the two at
    // distance 10.
    EXPECT_EQ(IdOf(Call("instance_nearest", nullptr, {Real(20), Real(10), Real(-3)})), 100003);
    // An instance id is not accepted as the object to search: the result is -4 although 100001
    // exists.
    EXPECT_EQ(Call("instance_nearest", nullptr, {Real(20), Real(10), Real(100001)}).real, -4.0);
}

// The second argument 0 asks for no events. The counts move from two and one to one and two
// without a step being run in between, and neither Destroy, CleanUp nor the creation events are
// logged.
TEST_F(InstanceBuiltinsTest, ChangeWithoutEventsCountsAtOnce)
{
    Call("instance_change", Get(100001), {Real(kOther), Real(0)});
    EXPECT_EQ(Call("instance_number", nullptr, {Real(kOther)}).real, 2.0);
    EXPECT_EQ(Call("instance_number", nullptr, {Real(kThing)}).real, 1.0);
    EXPECT_TRUE(s_log.empty());
}

TEST_F(InstanceBuiltinsTest, CreationRunsPreCreateThenCreate)
{
    const RValue made = Call("instance_create_depth", nullptr, {Real(1), Real(2), Real(5), Real(kThing)});
    ASSERT_EQ(RValue_GetKind(&made), static_cast<uint32_t>(VALUE_REF));
    const int32_t id = IdOf(made);
    // Ids are handed out one after the other: this instance gets 100011 and the copy made below
    // gets 100012.
    EXPECT_EQ(id, 100011);
    EXPECT_EQ(s_log, (std::vector<std::string>{"PreCreate 100011", "Create 100011"}));
    EXPECT_NE(Get(id)->m_instanceFlags & INSTANCE_CREATED, 0u);

    // A copy without events: no Create.
    s_log.clear();
    // The copied instance is self, not an argument; the argument only says whether events run.
    const RValue copy = Call("instance_copy", Get(id), {Real(0)});
    EXPECT_EQ(IdOf(copy), 100012);
    EXPECT_TRUE(s_log.empty());
    // The x comes from the source, which was created at (1, 2).
    EXPECT_FLOAT_EQ(Get(100012)->m_x, 1.0f);
}

// The variables struct of a creation: plain members are copied; a method
// bound to the struct itself is copied bound to the new instance, and the
// struct's own method is rebound to the instance too. Other methods are
// shared as they are.
TEST_F(InstanceBuiltinsTest, CreationVariablesRebindTheStructsOwnMethods)
{
    constexpr uint32_t kAttributes = MEMBER_ENUMERABLE | MEMBER_CONFIGURABLE | MEMBER_WRITABLE;
    RValue holder{};
    ZqObjectBase* variables = RValue_NewStruct(&holder);
    // Keeps the struct alive while the test allocates more objects, as a local pointer alone is no
    // root for the collector.
    GC_RootScope root(variables);
    const RValue power = Real(7);
    variables->SetMemberValue("power", &power, kAttributes);
    RValue own{};
    RValue_NewScriptRef(&own);
    auto* method = static_cast<CScriptRef*>(own.pObj);
    // Binding the method to the struct that holds it is what makes it the struct's own. The method
    // stored as "wave" is left unbound and shows the other case.
    method->BindSelf(variables);
    variables->SetMemberValue("act", &own, kAttributes);
    RValue shared{};
    RValue_NewScriptRef(&shared);
    variables->SetMemberValue("wave", &shared, kAttributes);

    // Calls the command directly, because this is where the variables struct goes in. It uses
    // o_other, so no event code interferes with the members.
    CInstance* made = Command_InstanceCreateDepth(kOther, 0, 0, 0, nullptr, variables);
    ASSERT_NE(made, nullptr);
    const RValue* copiedPower = made->FindMemberByName("power");
    ASSERT_NE(copiedPower, nullptr);
    EXPECT_EQ(copiedPower->real, 7.0);
    const RValue* act = made->FindMemberByName("act");
    ASSERT_NE(act, nullptr);
    ASSERT_EQ(RValue_GetKind(act), static_cast<uint32_t>(VALUE_OBJECT));
    // The instance has a different method object from the struct, yet both are now bound to the
    // instance: the original, bound to the struct before the call, has changed as well.
    EXPECT_NE(act->pObj, method);
    EXPECT_EQ(static_cast<CScriptRef*>(act->pObj)->BoundSelf(), made);
    EXPECT_EQ(method->BoundSelf(), made);
    const RValue* wave = made->FindMemberByName("wave");
    ASSERT_NE(wave, nullptr);
    // The unbound method is the same object in both places, and it stays unbound.
    EXPECT_EQ(wave->pObj, shared.pObj);
    EXPECT_EQ(static_cast<CScriptRef*>(wave->pObj)->BoundSelf(), nullptr);
}

// A missing object throws, and so does a layer missing by name. A layer missing by number only
// prints a message and returns a reference to -4.
TEST_F(InstanceBuiltinsTest, MissingObjectsAndLayers)
{
    EXPECT_THROW(Call("instance_create_depth", nullptr, {Real(0), Real(0), Real(0), Real(42)}), ZqTSLException);

    RValue name{};
    RValue_InitString(&name, "Missing");
    // Stays empty if nothing is thrown, and the search for the text below then fails the test.
    std::string message;
    try {
        Call("instance_create_layer", nullptr, {Real(0), Real(0), name, Real(kThing)});
    } catch (const ZqTSLException& e) {
        // The text is copied out, as the exception is gone after the handler.
        message = e.Message();
    }
    // Comes after the try block so that the string is freed on the path through the handler too.
    RValue_Free(&name);
    EXPECT_NE(message.find("instance_create_layer :: specified layer \"Missing\" does not exist"), std::string::npos)
        << message;

    ::testing::internal::CaptureStdout();
    const RValue none = Call("instance_create_layer", nullptr, {Real(0), Real(0), Real(99), Real(kThing)});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Specified layer does not exist"), std::string::npos);
    // Here the miss has the kind of a reference, unlike the plain -4 of instance_find, so the
    // number is read through IdOf.
    EXPECT_EQ(RValue_GetKind(&none), static_cast<uint32_t>(VALUE_REF));
    EXPECT_EQ(IdOf(none), -4);
    EXPECT_TRUE(s_log.empty());
}

// The region runs from 0 to 100 on both axes and holds all three instances. Self stands at (20,
// 10) and stays active only because the last argument is 1.
TEST_F(InstanceBuiltinsTest, RegionDeactivationSparesSelfWhenAsked)
{
    CInstance* self = Get(100003);
    // Instances without a sprite have a box at their position.
    Call("instance_deactivate_region", self,
         {Real(0), Real(0), Real(100), Real(100), Real(1), Real(1)});
    EXPECT_NE(Get(100001)->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(Get(100002)->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_EQ(self->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);

    // Activation by position, bounds included: only 100001 at x = 10.
    Call("instance_activate_region", nullptr, {Real(0), Real(0), Real(10), Real(10), Real(1)});
    // 100001 stands exactly on the corner (10, 10) of the region, while 100002 at x = 30 lies
    // outside and stays deactivated.
    EXPECT_EQ(Get(100001)->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);
    EXPECT_NE(Get(100002)->m_instanceFlags & INSTANCE_DEACTIVATED, 0u);
}

TEST_F(InstanceBuiltinsTest, ManagedObjectsAreGuardedWhileRollbackSaysSo)
{
    // The flag is set after the instances were made, so the guard has to look at the object and
    // not at what an instance took over at creation.
    Object_Find(kThing)->m_flags |= OBJECT_MANAGED;
    // A depth above zero puts the session in its read-only state, in which both builtins below
    // must throw for a managed object.
    g_RollbackSessionState.readOnlyDepth = 1;
    struct Case
    {
        const char* builtin;
        std::vector<RValue> args;
        const char* message;
    };
    const Case cases[] = {
        {"instance_destroy", {}, "Unable to destroy managed object during draw or destroy event"},
        {"instance_change", {Real(kOther), Real(1)}, "Unable to change managed object: o_thing"},
    };
    for (const Case& c : cases) {
        std::string message;
        try {
            Call(c.builtin, Get(100001), c.args);
        } catch (const ZqTSLException& e) {
            message = e.Message();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.builtin << ": " << message;
    }
    // This state is global and must be back at 0, or the guard would also fire in later tests.
    g_RollbackSessionState.readOnlyDepth = 0;
    // Both builtins refuse before they touch anything: no event ran and the instance still has its
    // object.
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(Get(100001)->m_objectIndex, kThing);
}

} // namespace
