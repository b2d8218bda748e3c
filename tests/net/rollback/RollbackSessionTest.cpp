// The session through its builtins over a writer-made game: the session
// kinds, define calls after create, the confirmed frame, leaving and the
// reset, and a sync test that catches a variable set from the wall clock.
#include "animation/curves/AnimCurveManager.h"
#include "animation/curves/CAnimCurve.h"
#include "library/builtins/Builtins_Method.h"
#include "net/rollback/RollbackDiff.h"
#include "net/rollback/RollbackInput.h"
#include "net/rollback/RollbackListener.h"
#include "net/rollback/RollbackSession.h"
#include "net/rollback/RollbackState.h"
#include "net/rollback/Builtins_Rollback.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "platform/input/IO_Main.h"
#include "platform/input/IO_WindowState.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/FunctionNumber.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/rooms/Run_Room.h"
#include "runner/run/Run_Step.h"
#include "base/memory/CAllocation.h"
#include "base/test/TestHooks.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/library/LibraryTestSupport.h"
#include "tests/support/CapturingConsole.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/objects/Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Life.h"

#include <chrono>
#include <string>

using namespace gamedata;

namespace
{
// The values index s_codeTable and are what the object events name, so the order here and the
// order of the table rows must stay the same.
enum CodeIndex : int32_t
{
    CODE_CLOCK_STEP,
    CODE_CLOCK_ROLLBACK_START,
    CODE_COUNT
};

// The wall clock on one frame only: the second run of that frame sees
// another time.
void ClockStep(ZqObjectBase* self, ZqObjectBase*)
{
    // The test is on the session's frame counter, so the replay of frame 3 passes it too and reads
    // a later time.
    if (Rollback_Session().currentFrame != 3)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    self->SetMemberReal("t", static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()), 7);
}

// The room the first rollback start event goes to; none when -1.
int32_t s_startRoom = ROOM_CHANGE_NONE;
void ClockRollbackStart(ZqObjectBase*, ZqObjectBase*)
{
    // The request works once: the variable is put back to none, so a later start event leaves the
    // room alone. With none set, the event just writes "no change".
    g_NewRoom = s_startRoom;
    s_startRoom = ROOM_CHANGE_NONE;
}

CodeTableEntry s_codeTable[CODE_COUNT] = {
    {"tsl_o_clock_Step", reinterpret_cast<void*>(ClockStep), nullptr},
    {"tsl_o_clock_Other_77", reinterpret_cast<void*>(ClockRollbackStart), nullptr},
};

int32_t s_draws = 0;
// Stands in for the room's draw function, so that the tests can count the drawn steps.
void CountDraw()
{
    ++s_draws;
}

// Builds a one-room game with a clock object and a player object, loads it and registers the
// rollback builtins. The tests then drive it through CallBuiltin and Run_Step, or call the
// session's listener directly where a backend would.
class RollbackSessionTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        // The code table is in place before the game is loaded, since the objects' events refer to
        // it by index.
        UseCode(s_codeTable, CODE_COUNT);
        GameDataWriter w = OneRoomGame();
        ObjectDesc clock;
        clock.name = "o_clock";
        // Managed objects are the ones whose instances the rollback state holds; without this the
        // saved state would not carry the clock.
        clock.managed = true;
        clock.Event(EVENT_STEP, EVENT_STEP_NORMAL, CODE_CLOCK_STEP);
        clock.Event(EVENT_OTHER, EVENT_OTHER_ROLLBACK_START, CODE_CLOCK_ROLLBACK_START);
        ObjectDesc player;
        player.name = "o_player";
        player.managed = true;
        // The order gives the object indexes the tests rely on: the clock is 0 and the player 1.
        WriteObjects(w, {clock, player});
        RoomDesc room;
        room.name = "arena";
        RoomLayerDesc layer;
        layer.name = "Instances";
        layer.id = 1;
        // The layer lists the same id that the room's instance carries; 100001 is how the tests
        // find the clock.
        layer.instanceIds = {100001};
        room.instances = {RoomInstanceDesc{5, 5, 0, 100001}};
        room.layers = {layer};
        WriteRooms(w, {room});
        LoadAndStartFirstRoom(w);
        // The step's event lists, as game preparation makes them.
        Object_LinkParents();
        Object_PrepareEvents();
        ObjectLists_Rebuild();
        // The function table is emptied first, then filled with the builtins these tests use, so
        // lookups by name do not depend on earlier tests.
        Function_Clear();
        Builtins_RegisterMath(); // "method", which restores method values
        Rollback_RegisterBuiltins();
        // The real room access is copied and its draw function alone replaced. The copy is a
        // member because the hook receives its address and it must last until TearDown clears the
        // hook.
        m_access = Run_Room();
        m_access.draw = CountDraw;
        TestHooks_SetRoomAccess(&m_access);
        s_draws = 0;
        s_startRoom = ROOM_CHANGE_NONE;
    }

    void TearDown() override
    {
        // The session is reset first, while the room and input it refers to still exist; the
        // globals the tests may have changed follow. The hook is cleared before the fixture, and
        // m_access with it, goes away.
        Rollback_Reset();
        g_NewRoom = ROOM_CHANGE_NONE;
        RollbackInput_Clear();
        Rollback_Settings() = RollbackSettings{};
        g_RollbackSessionState = RollbackSessionState{};
        TestHooks_SetRoomAccess(nullptr);
        Room_FreeRunning();
        WriterRoomTest::TearDown();
    }

    static ZqObjectBase* NewStruct()
    {
        RValue v{};
        return JS_NewPlainStruct(&v);
    }

    static std::string ErrorOf(const char* name, std::initializer_list<TestValue> args)
    {
        try {
            CallBuiltin(name, args);
        } catch (const ZqTSLException& e) {
            // A call that raises nothing gives an empty string, so the tests compare with "" to
            // say that a call was accepted.
            return e.Message();
        }
        return {};
    }

    // The diff of the state before change against the state after it.
    template <typename Change>
    static std::string DiffAround(Change change)
    {
        std::vector<uint8_t> base;
        std::vector<int32_t> ids;
        // The change must fall between the two saves. The second save refills the same id list,
        // which the diff does not need.
        EXPECT_TRUE(Rollback_GetListener()->SaveGameState(base, ids));
        change();
        std::vector<uint8_t> rollback;
        EXPECT_TRUE(Rollback_GetListener()->SaveGameState(rollback, ids));
        // Capturing starts after both saves and the change, so the returned text is that of the
        // diff alone.
        ConsoleCapture console(g_pMainConsole);
        Rollback_StateDiff(base.data(), static_cast<int32_t>(base.size()), rollback.data(),
                           static_cast<int32_t>(rollback.size()));
        return console.Text();
    }

    // The room's clock instance, made persistent: its references are checked.
    static CInstance* PersistentClock()
    {
        // Gives null when the instance is missing; callers assert on that before they use it.
        CInstance* clock = Instance_FindById(100001);
        if (clock != nullptr)
            clock->m_instanceFlags |= INSTANCE_PERSISTENT;
        return clock;
    }

    // A reference to an instance that no room holds.
    static RValue OutsideReference()
    {
        RValue reference{};
        // The room holds 100001 alone when this is used, so the id 100009 finds nothing.
        reference.v64 = 100009;
        reference.kind = VALUE_REF;
        return reference;
    }

    RunRoomAccess m_access{};
};

TEST_F(RollbackSessionTest, CreateGameChoosesTheSessionKind)
{
    const struct
    {
        double count;
        // The number of arguments matters as well as the values: without the flag the call makes a
        // sync test, with it a one-player game for a count of 1 and a multiplayer game for more.
        bool withFlag; // the second argument given, as false
        int32_t kind;
        bool backend;
        const char* error;
    } cases[] = {
        {2, false, ROLLBACK_SYNC_TEST, true, ""},
        {1, true, ROLLBACK_ONE_PLAYER, true, ""},
        {2, true, ROLLBACK_MULTIPLAYER, false, "Multiplayer rollback is only supported in the Pvxnet target."},
        {5, false, ROLLBACK_SYNC_TEST, true,
         "rollback_create_game, number of players set to 5 but must be in the range 1 to 4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case starts without a session, as a game can be created only from that state.
        Rollback_Reset();
        const std::string error = c.withFlag ? ErrorOf("rollback_create_game", {Num(c.count), Bool(false)})
                                             : ErrorOf("rollback_create_game", {Num(c.count)});
        EXPECT_EQ(error, c.error);
        // An error does not undo the fields already set: the refused multiplayer game keeps its
        // kind and player count but has no backend, and the count of 5 reports its range yet
        // leaves a sync test behind.
        EXPECT_EQ(Rollback_Session().kind, c.kind);
        EXPECT_EQ(Rollback_Session().backend != nullptr, c.backend);
        EXPECT_EQ(Rollback_Session().playerCount, static_cast<int32_t>(c.count));
    }
}

TEST_F(RollbackSessionTest, DefineCallsAfterCreateAreRefused)
{
    CallBuiltin("rollback_define_player", {Num(1)});
    CallBuiltin("rollback_create_game", {Num(1), Bool(false)});
    const char* names[] = {"rollback_use_manual_start", "rollback_use_late_join", "rollback_use_player_prefs",
                           "rollback_define_input", "rollback_define_mock_input"};
    // All five get the same two arguments. The refusal names the function that was called, so the
    // expected text is built from the name.
    for (const char* name : names)
        EXPECT_EQ(ErrorOf(name, {Num(0), Undefined()}),
                  std::string(name) + " must be called before rollback_create_game and rollback_join_game.");
    // Defining the player object that is already set is accepted even now; object 0 would change
    // it and is refused.
    EXPECT_EQ(ErrorOf("rollback_define_player", {Num(1)}), "");
    EXPECT_EQ(ErrorOf("rollback_define_player", {Num(0)}),
              "rollback_define_player must be called before rollback_create_game and rollback_join_game.");
    // The refused rollback_use_manual_start must also have left the setting as it was.
    EXPECT_FALSE(Rollback_Settings().manualStart);
}

TEST_F(RollbackSessionTest, TheConfirmedFrameIsMinusOneWithoutASession)
{
    RValue frame{};
    // Called directly rather than by name, so the result's exact kind can be checked: a 64-bit
    // integer, not a real.
    Rollback_GetConfirmedFrame(nullptr, 0, &frame);
    EXPECT_EQ(RValue_GetKind(&frame), VALUE_INT64);
    EXPECT_EQ(frame.v64, -1);
}

TEST_F(RollbackSessionTest, LeavingResetsOnTheNextStepWithoutDrawing)
{
    ConsoleCapture console(g_pMainConsole);
    CallBuiltin("rollback_define_player", {Num(1)});
    CallBuiltin("rollback_create_game", {Num(1), Bool(false)});
    // Both steps run a frame: the first one starts the game and already counts, so two steps leave
    // the frame counter at 2.
    Run_Step();
    Run_Step();
    EXPECT_TRUE(Rollback_Session().running);
    EXPECT_EQ(Rollback_Session().currentFrame, 2);
    EXPECT_EQ(s_draws, 2);
    // The entry is checked before it is read with [], which would otherwise insert a 0 for a
    // missing player.
    ASSERT_EQ(Rollback_Session().players.count(0), 1u);
    CInstance* player = Instance_FindById(Rollback_Session().players[0]);
    ASSERT_NE(player, nullptr);
    // Object 1 is o_player, the one named to rollback_define_player.
    EXPECT_EQ(player->m_objectIndex, 1);

    CallBuiltin("rollback_leave_game", {});
    // Leaving takes effect in the next step, which resets the game and does not draw: the count
    // stays at 2. The step after it draws again and must not reset a second time.
    Run_Step();
    EXPECT_EQ(Count(console.Text(), "Resetting the game state\n"), 1u);
    EXPECT_EQ(s_draws, 2);
    EXPECT_EQ(Rollback_Session().kind, ROLLBACK_NO_SESSION);
    EXPECT_EQ(Rollback_Session().backend, nullptr);
    Run_Step();
    EXPECT_EQ(s_draws, 3);
    EXPECT_EQ(Count(console.Text(), "Resetting the game state\n"), 1u);
}

// A start event that changes the room holds the players and the first frame
// back until the frame has changed rooms: they are made once, in that room.
TEST_F(RollbackSessionTest, AStartEventThatChangesTheRoomHoldsTheFirstFrameBack)
{
    ConsoleCapture console(g_pMainConsole);
    CallBuiltin("rollback_define_player", {Num(1)});
    CallBuiltin("rollback_create_game", {Num(1), Bool(false)});
    // Room 0 is the one room of this game. The clock's start event passes the request on to
    // g_NewRoom during the first step.
    s_startRoom = 0;
    Run_Step();
    // The session already counts as running although no frame has been simulated, so the frame
    // counter and the missing player are what show the wait.
    EXPECT_TRUE(Rollback_Session().running);
    EXPECT_EQ(g_NewRoom, 0);
    EXPECT_EQ(Rollback_Session().currentFrame, 0);
    EXPECT_EQ(Count(console.Text(), "Creating player object for player 0.\n"), 0u) << console.Text();
    // The frame carries the change out after the step.
    g_NewRoom = ROOM_CHANGE_NONE;
    // With the request gone, these two steps run frames 0 and 1 and leave the counter at 2. The
    // start event's request was used up, so it cannot hold the game back again.
    Run_Step();
    Run_Step();
    EXPECT_EQ(Rollback_Session().currentFrame, 2);
    EXPECT_EQ(Count(console.Text(), "Creating player object for player 0.\n"), 1u) << console.Text();
}

// What a network backend reports: the server's player information sets up
// this peer (a start frame makes it a late join), and a joining player
// gets a player object; scripts see both.
TEST_F(RollbackSessionTest, PlayerInformationAndAJoiningPlayerTakeEffect)
{
    ConsoleCapture console(g_pMainConsole);
    CallBuiltin("rollback_define_player", {Num(1)});
    CallBuiltin("rollback_create_game", {Num(1), Bool(false)});
    // The first field is this peer's player number, the second the number of players and the third
    // the frame to start from.
    SessionEvent info;
    info.code = SESSION_PLAYER_INFO;
    info.first = 1;
    info.second = 3;
    info.payload.third = 40;
    // The event goes straight to the listener, in the place of a backend that would receive it
    // from a server.
    Rollback_GetListener()->OnEvent(info);
    // A reference, so the later checks see what the following events change without fetching the
    // session again.
    const RollbackSession& s = Rollback_Session();
    EXPECT_NE(console.Text().find("Server says you are player 1 of total 3 players.\n"), std::string::npos);
    EXPECT_EQ(s.localPlayer, 1);
    EXPECT_EQ(s.playerCount, 3);
    EXPECT_EQ(s.currentFrame, 40);
    EXPECT_TRUE(s.lateJoin);
    EXPECT_TRUE(s.connected);
    // The input storage has to follow the new number of players, from 1 to 3, or reads for players
    // 1 and 2 would be out of range.
    EXPECT_EQ(RollbackInput_PlayerCount(), 3);
    EXPECT_EQ(s.eventId, SESSION_PLAYER_INFO);
    // The kind is asserted before the parameter is used as an object, since reading its members
    // goes through that pointer.
    ASSERT_EQ(RValue_GetKind(&s.eventParam), VALUE_OBJECT);
    EXPECT_EQ(s.eventParam.pObj->FindMemberByName("num_players")->real, 3.0);

    SessionEvent joined;
    joined.code = SESSION_PLAYER_JOINED;
    joined.first = 2;
    Rollback_GetListener()->OnEvent(joined);
    // The two lines are searched as one text, which also fixes their order: the join is reported
    // before the object is made.
    EXPECT_NE(console.Text().find("Player 2 joined the game.\nCreating player object for player 2.\n"),
              std::string::npos)
        << console.Text();
    ASSERT_EQ(s.players.count(2), 1u);
    CInstance* player = Instance_FindById(s.players.at(2));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->FindMemberByName("player_id")->real, 2.0);
    EXPECT_EQ(s.eventId, SESSION_PLAYER_JOINED);

    // A start frame of -1 means there is none, so the counter goes from 40 back to 0.
    info.payload.third = -1;
    Rollback_GetListener()->OnEvent(info);
    EXPECT_EQ(s.currentFrame, 0);
}

TEST_F(RollbackSessionTest, GetInputBeforeTheGameRunsIsAnError)
{
    EXPECT_EQ(ErrorOf("rollback_get_input", {Num(0)}),
              "Do not read player input before the game has started. Call to rollback_get_input().");
}

TEST_F(RollbackSessionTest, PreferencesTravelToThePlayersAndLargeOnesAreRefused)
{
    // The string's 900 characters are stored with 5 more bytes, 905 in all, which is over the
    // limit.
    EXPECT_EQ(ErrorOf("rollback_use_player_prefs", {Str(std::string(900, 'p').c_str())}),
              "Player preferences take 905 bytes, more than the 800 bytes allowed.");
    // The refused preferences must not be kept as the default.
    EXPECT_EQ(Rollback_Settings().defaultPrefs.valid, 0);
    CallBuiltin("rollback_use_player_prefs", {Num(3)});
    // The default preferences given before the create call are what the session later hands back
    // for player 0.
    CallBuiltin("rollback_create_game", {Num(1), Bool(false)});
    // With preferences the game waits for its start.
    Run_Step();
    EXPECT_FALSE(Rollback_Session().running);
    CallBuiltin("rollback_start_game", {});
    // The start request is acted on by this step; until it, the session was waiting.
    Run_Step();
    EXPECT_TRUE(Rollback_Session().running);
    const TestValue prefs = CallBuiltin("rollback_get_player_prefs", {Num(0)});
    // The value comes back as a real again, so its type survives the trip and not just its bytes.
    ASSERT_EQ(RValue_GetKind(prefs.get()), VALUE_REAL);
    EXPECT_EQ(prefs->real, 3.0);
}

TEST_F(RollbackSessionTest, ARunningGameReadsThePlayersInput)
{
    ZqObjectBase* definition = NewStruct();
    // The label "jump" is bound to keycode 32, the one pressed below.
    definition->SetMemberReal("jump", 32, 7);
    RValue holder{};
    holder.pObj = definition;
    holder.kind = VALUE_OBJECT;
    TestValue value;
    // The argument gets a counted copy of the struct value, made by the runtime's own copy
    // function, not a plain copy of its fields.
    RValue_CopyConstruct(&value.v, &holder);
    CallBuiltin("rollback_define_input", {value});
    CallBuiltin("rollback_create_game", {Num(1), Bool(false)});
    // The first step starts the game (and takes the input state it finds).
    Run_Step();
    IO_ResetKeyMap();
    // The key goes down after the first step and before the second, so the second step is the
    // first to see it.
    IO_OnKeyDown(32, false);
    Run_Step();
    // Letting the key go after the step does not touch the input already recorded for that frame.
    IO_OnKeyUp(32);
    const TestValue input = CallBuiltin("rollback_get_input", {Num(0)});
    ASSERT_EQ(RValue_GetKind(input.get()), VALUE_OBJECT);
    EXPECT_EQ(input->pObj->FindMemberByName("jump")->real, 1.0);
    // The frame before had the key up, so the held key also reads as just pressed.
    EXPECT_EQ(input->pObj->FindMemberByName("jump_pressed")->real, 1.0);
}

TEST_F(RollbackSessionTest, TheSyncTestCatchesAVariableSetFromTheWallClock)
{
    ConsoleCapture console(g_pMainConsole);
    testing::internal::CaptureStderr();
    // With the count alone the session is a sync test, which runs frames a second time and
    // compares the states.
    CallBuiltin("rollback_create_game", {Num(1)});
    // The clock writes "t" while the counter is 3, and the state with the new value is saved under
    // the next number, so the mismatch is reported for frame 4. Six steps reach past it and leave
    // room for the reset.
    for (int i = 0; i < 6; ++i)
        Run_Step();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string& out = console.Text();
    EXPECT_NE(err.find("Checksum for frame 4 does not match saved ("), std::string::npos) << err;
    EXPECT_EQ(Count(out, "============= Diff =============\n"), 1u) << out;
    // One line means that "t" is the only value that differs; anything else changing between the
    // two runs would add a line.
    EXPECT_EQ(Count(out, " diff in "), 1u) << out;
    // The 0 is not the instance's id, which is 100001; the path after it names the variable.
    EXPECT_NE(out.find("Instance 0 (o_clock) diff in varMap.t: "), std::string::npos) << out;
    // The mismatch ends the session: the ending is reported and the game is reset, as after
    // leaving.
    EXPECT_NE(out.find("The game has ended. Error: "), std::string::npos);
    EXPECT_NE(out.find("Resetting the game state\n"), std::string::npos);
}

// An instance destroyed after the save, and removed from the room, comes
// back with its id; one made after the save goes.
TEST_F(RollbackSessionTest, LoadBringsBackDestroyedInstancesAndRemovesNewOnes)
{
    CInstance* clock = Instance_FindById(100001);
    ASSERT_NE(clock, nullptr);
    // A variable set before the save shows that the instance returns with its own data and not as
    // the room first made it.
    clock->SetMemberReal("hp", 12, 7);
    std::vector<uint8_t> state;
    std::vector<int32_t> ids;
    ASSERT_TRUE(Rollback_GetListener()->SaveGameState(state, ids));

    Instance_DestroyById(100001, true);
    // Destroying only marks the instance; this takes it out, so the lookup finds nothing and the
    // load has to make it again.
    Run_Room().removeDeadInstances();
    ASSERT_EQ(Instance_FindById(100001), nullptr);
    CInstance* extra = Run_CurrentRoom->AddInstance(3.0f, 4.0f, 1);
    ASSERT_NE(extra, nullptr);
    // The id is copied now because the load may free the instance, after which the pointer must
    // not be read.
    const int32_t extraId = extra->m_id;

    ASSERT_TRUE(Rollback_GetListener()->LoadGameState(state, ids));
    CInstance* back = Instance_FindById(100001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_objectIndex, 0);
    EXPECT_FLOAT_EQ(back->m_x, 5.0f);
    EXPECT_EQ(back->FindMemberByName("hp")->real, 12.0);
    // The deleted mark must not come back with the instance, or the next removal would take it out
    // again.
    EXPECT_EQ(back->m_instanceFlags & INSTANCE_DELETED, 0u);
    CInstance* gone = Instance_FindById(extraId);
    // The load may have freed the new instance or only marked it; both count as gone.
    EXPECT_TRUE(gone == nullptr || (gone->m_instanceFlags & INSTANCE_DELETED) != 0);
}

// A method keeps its function (here a builtin, by its table index) and its
// bound self, which is the instance being saved.
TEST_F(RollbackSessionTest, AMethodComesBackWithItsFunctionAndBoundSelf)
{
    CInstance* clock = Instance_FindById(100001);
    ASSERT_NE(clock, nullptr);
    // The number is looked up by name, since it depends on the order in which the builtins were
    // registered.
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("rollback_sync_on_frame", index));
    RValue unbound{};
    Method_FromFunctionNumber(&unbound, index);
    ASSERT_EQ(RValue_GetKind(&unbound), VALUE_OBJECT);
    RValue bound{};
    // The bound copy points to the clock, the very instance that holds it, so the state must
    // record a reference back to the instance being written.
    bound.pObj = static_cast<CScriptRef*>(unbound.pObj)->CopyBoundTo(clock);
    bound.kind = VALUE_OBJECT;
    clock->SetMemberValue("act", &bound, 7);
    std::vector<uint8_t> state;
    std::vector<int32_t> ids;
    ASSERT_TRUE(Rollback_GetListener()->SaveGameState(state, ids));
    // The variable is overwritten after the save, so a method found there later can only come from
    // the loaded state.
    clock->SetMemberReal("act", 0, 7);

    ASSERT_TRUE(Rollback_GetListener()->LoadGameState(state, ids));
    // The instance was not destroyed, so the load fills it in place and the old pointer still
    // serves.
    const RValue* act = clock->FindMemberByName("act");
    ASSERT_EQ(RValue_GetKind(act), VALUE_OBJECT);
    ASSERT_EQ(act->pObj->m_objectKind, OBJECT_KIND_SCRIPTREF);
    const auto* method = static_cast<const CScriptRef*>(act->pObj);
    // The loaded method is a new object, built from the function index and the bound self.
    EXPECT_NE(method, bound.pObj);
    EXPECT_EQ(Method_GetIndex(method), index);
    // The bound self must resolve to the live instance itself, not to a copy of it.
    EXPECT_EQ(method->BoundSelf(), clock);
}

// A persistent managed instance that holds a reference to an instance the
// state cannot hold is warned about.
TEST_F(RollbackSessionTest, ReferencesOutsideTheManagedInstancesAreWarnedAbout)
{
    CInstance* clock = PersistentClock();
    ASSERT_NE(clock, nullptr);
    const RValue reference = OutsideReference();
    clock->SetMemberValue("target", &reference, 7);
    ConsoleCapture console(g_pMainConsole);
    Rollback_CheckManagedReferences();
    // The whole text is compared, so a second warning for the same variable would fail the test
    // too.
    EXPECT_EQ(console.Text(), "Warning! Object referenced in variable 'target' does not exist in the current room. "
                              "Likely caused by creating the object in a different room. This reference will be "
                              "replaced with 'undefined' in Rollback state.\n");
}

// Every such reference is warned about: an array's elements under the
// array's name, a struct's members under their own.
TEST_F(RollbackSessionTest, EachReferenceOutsideIsWarnedAboutUnderItsVariable)
{
    CInstance* clock = PersistentClock();
    ASSERT_NE(clock, nullptr);
    const RValue reference = OutsideReference();
    RValue squad{};
    RefDynamicArrayOfRValue* array = Array_New();
    squad.pArray = array;
    squad.kind = VALUE_ARRAY;
    // The same reference is pushed twice: warnings are counted by element, not by distinct id, so
    // two are expected.
    array->Push(&reference);
    array->Push(&reference);
    clock->SetMemberValue("squad", &squad, 7);
    RValue pack{};
    ZqObjectBase* members = JS_NewPlainStruct(&pack);
    // The warning names the member, 'leader', and not the variable 'pack' that holds the struct.
    members->SetMemberValue("leader", &reference, 7);
    clock->SetMemberValue("pack", &pack, 7);
    ConsoleCapture console(g_pMainConsole);
    Rollback_CheckManagedReferences();
    EXPECT_EQ(Count(console.Text(), "Warning! Object referenced in variable 'squad' does not exist"), 2u)
        << console.Text();
    EXPECT_EQ(Count(console.Text(), "Warning! Object referenced in variable 'leader' does not exist"), 1u)
        << console.Text();
    // Two for the array and one for the struct; the total shows that the containers themselves
    // bring no warning.
    EXPECT_EQ(Count(console.Text(), "Warning!"), 3u) << console.Text();
}

TEST_F(RollbackSessionTest, IdenticalStatesDiffToTheHeaderPositionAndFooter)
{
    ConsoleCapture console(g_pMainConsole);
    Rollback_Session().currentFrame = 3;
    std::vector<uint8_t> state;
    std::vector<int32_t> ids;
    ASSERT_TRUE(Rollback_GetListener()->SaveGameState(state, ids));
    const auto size = static_cast<int32_t>(state.size());
    // The same buffer on both sides cannot differ, so the comparison runs to the end and the
    // position printed is the full size.
    Rollback_StateDiff(state.data(), size, state.data(), size);
    EXPECT_EQ(console.Text(), "============= Diff =============\nDiff at byte position " + std::to_string(size) +
                                  "\n=========== End Diff ===========\n");

    CInstance* clock = Instance_FindById(100001);
    ASSERT_NE(clock, nullptr);
    // One field is changed directly, from the 5 given in the room to 7.
    clock->m_x = 7.0f;
    std::vector<uint8_t> moved;
    ASSERT_TRUE(Rollback_GetListener()->SaveGameState(moved, ids));
    // A second capture gives this diff a text of its own, apart from the first one's.
    ConsoleCapture second(g_pMainConsole);
    Rollback_StateDiff(state.data(), size, moved.data(), static_cast<int32_t>(moved.size()));
    EXPECT_EQ(Count(second.Text(), " diff in "), 1u) << second.Text();
    EXPECT_NE(second.Text().find("Instance 0 (o_clock) diff in i_x: 5.000000 7.000000\n"), std::string::npos)
        << second.Text();
}

// The visited sets span the whole diff: a struct that two instances share is
// compared at its first encounter only, whichever instance holds it.
TEST_F(RollbackSessionTest, AStructSharedByTwoInstancesIsComparedOnce)
{
    CInstance* clock = Instance_FindById(100001);
    ASSERT_NE(clock, nullptr);
    // Another instance of object 0, so both holders of the struct are clocks and both are managed.
    CInstance* other = Run_CurrentRoom->AddInstance(3.0f, 4.0f, 0);
    ASSERT_NE(other, nullptr);
    RValue shared{};
    ZqObjectBase* stats = JS_NewPlainStruct(&shared);
    stats->SetMemberReal("hp", 10, 7);
    clock->SetMemberValue("stats", &shared, 7);
    other->SetMemberValue("stats", &shared, 7);
    // The struct is changed once and both instances see it. Without the visited sets the same 10
    // to 4 would be printed for each holder.
    const std::string out = DiffAround([stats] { stats->SetMemberReal("hp", 4, 7); });
    EXPECT_EQ(Count(out, " diff in "), 1u) << out;
    EXPECT_NE(out.find("Instance 0 (o_clock) diff in varMap.stats.varMap.hp: 10.000000 4.000000\n"), std::string::npos)
        << out;
}

// A method is compared by its function, a curve by its channels and a
// channel by its points, each field on a line of its own.
TEST_F(RollbackSessionTest, MethodsAndCurvesAreComparedFieldByField)
{
    int32_t first = -1;
    int32_t second = -1;
    ASSERT_TRUE(Function_Find("rollback_sync_on_frame", first));
    // The second function takes as many arguments as the first, so the two methods differ in their
    // function alone.
    ASSERT_TRUE(Function_Find("method_get_index", second)); // takes one argument too
    struct Case
    {
        const char* what;
        // The changes are plain functions without captures, so each gets the clock, the curve and
        // the other function's number, and uses what it needs.
        void (*change)(CInstance* clock, CAnimCurve* curve, int32_t otherFunction);
        std::string line;
    };
    const std::string prefix = "Instance 0 (o_clock) diff in varMap.";
    char methodValues[64];
    // Function numbers are printed as reals with six decimals, and are filled in here because they
    // depend on registration.
    std::snprintf(methodValues, sizeof methodValues, "%d.000000 %d.000000\n", first, second);
    const Case cases[] = {
        {"function",
         [](CInstance* clock, CAnimCurve*, int32_t other) {
             RValue method{};
             Method_FromFunctionNumber(&method, other);
             clock->SetMemberValue("act", &method, 7);
         },
         prefix + "act: " + methodValues},
        {"from game data", [](CInstance*, CAnimCurve* curve, int32_t) { curve->fromGameData = true; },
         prefix + "curve.fromGameData: 0 1\n"},
        {"channel count",
         [](CInstance*, CAnimCurve* curve, int32_t) {
             // The old channel is held aside while the list is made anew and then put back at 0.
             // It is unchanged, so the count is the one difference; the added channel gets no line
             // of its own.
             CAnimCurveChannel* kept = curve->channels[0];
             curve->AllocateChannels(2);
             curve->SetChannel(0, kept);
             curve->SetChannel(1, new CAnimCurveChannel());
         },
         prefix + "curve.channelCount: 1 2\n"},
        {"channel name",
         [](CInstance*, CAnimCurve* curve, int32_t) {
             // The name is owned by the channel and comes from the runtime's allocator, so the old
             // one is freed there before the new copy takes its place.
             MemoryManager::Free(curve->channels[0]->name);
             curve->channels[0]->name = MemoryManager_StrDup("x");
         },
         prefix + "curve.channels[0].name: y x\n"},
        {"channel type", [](CInstance*, CAnimCurve* curve, int32_t) { curve->channels[0]->type = ANIMCURVE_BEZIER; },
         prefix + "curve.channels[0].type: 0 2\n"},
        {"iterations", [](CInstance*, CAnimCurve* curve, int32_t) { curve->channels[0]->iterations = 3; },
         prefix + "curve.channels[0].iterations: 16 3\n"},
        {"point count",
         [](CInstance*, CAnimCurve* curve, int32_t) {
             // The two points are carried over into the longer list in the same way, leaving the
             // count as the one change.
             CAnimCurveChannel* channel = curve->channels[0];
             CCurvePoint* a = channel->points[0];
             CCurvePoint* b = channel->points[1];
             channel->AllocatePoints(3);
             channel->SetPoint(0, a);
             channel->SetPoint(1, b);
             channel->SetPoint(2, new CCurvePoint());
         },
         prefix + "curve.channels[0].pointCount: 2 3\n"},
        {"point value", [](CInstance*, CAnimCurve* curve, int32_t) { curve->channels[0]->points[1]->value = 2.5f; },
         prefix + "curve.channels[0].points[1].value: 20.000000 2.500000\n"},
        {"point handle",
         [](CInstance*, CAnimCurve* curve, int32_t) { curve->channels[0]->points[0]->inHandleY = std::nanf(""); },
         prefix + "curve.channels[0].points[0].inHandleY: 0.000000 nan\n"},
    };
    CInstance* clock = Instance_FindById(100001);
    ASSERT_NE(clock, nullptr);
    // The method and the curve are built afresh for each case, so a change made by one case cannot
    // show up in the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RValue method{};
        Method_FromFunctionNumber(&method, first);
        clock->SetMemberValue("act", &method, 7);
        CAnimCurve* curve = AnimCurveManager::CreateCurve();
        curve->AllocateChannels(1);
        auto* channel = new CAnimCurveChannel();
        channel->name = MemoryManager_StrDup("y");
        channel->AllocatePoints(2);
        // The points are (0, 10) and (1, 20); the expected line for the point value starts from
        // that 20.
        for (int32_t p = 0; p < 2; ++p) {
            auto* point = new CCurvePoint();
            point->posx = static_cast<float>(p);
            point->value = 10.0f * static_cast<float>(p + 1);
            channel->SetPoint(p, point);
        }
        curve->SetChannel(0, channel);
        RValue held{};
        held.pObj = curve;
        held.kind = VALUE_OBJECT;
        clock->SetMemberValue("curve", &held, 7);
        const std::string out = DiffAround([&] { test.change(clock, curve, second); });
        // One line for each case shows both that the field is compared and that its neighbours do
        // not report along with it.
        EXPECT_EQ(Count(out, " diff in "), 1u) << out;
        EXPECT_NE(out.find(test.line), std::string::npos) << out;
        AnimCurveManager::FreeAll();
    }
}
} // namespace
