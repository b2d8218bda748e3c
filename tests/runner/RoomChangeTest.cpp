// Room changes over a writer-made game of two rooms: the order of the entry
// events, the persistent instance carried over, the room requests and the
// end, restart and abort of the game.
#include "base/console/RemoteDebugger.h"
#include "base/gamedata/GameData_Header.h"
#include "base/support/ProcessState.h"
#include "runner/process/ProcessEntry.h"
#include "runner/run/Run_RoomChange.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/GameModule.h"
#include "runtime/registry/Run_NewRoom.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ScopedHookTable.h"
#include "tests/world/WriterRoomTest.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/builtins/Builtins_World.h"
#include "world/objects/Event.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Command_Room.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace gamedata;

namespace {

std::vector<std::string> s_log;

// Code-table indices of the native code the game binds.
enum CodeIndex : int32_t
{
    CODE_PRE_CREATE,
    CODE_CREATE,
    CODE_GAME_START,
    CODE_ROOM_START,
    CODE_ROOM_END,
    CODE_GAME_END,
    CODE_INSTANCE_PRE,
    CODE_INSTANCE_CREATION,
    CODE_ROOM_CREATION,
    CODE_END_SCRIPT,
    CODE_CLEAN_UP,
    CODE_COUNT
};

constexpr const char* kLabels[CODE_COUNT] = {"PreCreate", "Create",   "GameStart", "RoomStart", "RoomEnd",
                                             "GameEnd",   "precode", "code",      "roomcode", "endcode",
                                             "CleanUp"};

template <int Code>
void Record(ZqObjectBase* self, ZqObjectBase*)
{
    std::string who;
    if (self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE)
        who = std::to_string(static_cast<CInstance*>(self)->m_id);
    else
        who = "room" + std::to_string(Room_CurrentIndex());
    s_log.push_back(std::string(kLabels[Code]) + " " + who);
}

CodeTableEntry s_codeTable[CODE_COUNT] = {
    {"tsl_Object_PreCreate", reinterpret_cast<void*>(Record<CODE_PRE_CREATE>), nullptr},
    {"tsl_Object_Create", reinterpret_cast<void*>(Record<CODE_CREATE>), nullptr},
    {"tsl_Object_GameStart", reinterpret_cast<void*>(Record<CODE_GAME_START>), nullptr},
    {"tsl_Object_RoomStart", reinterpret_cast<void*>(Record<CODE_ROOM_START>), nullptr},
    {"tsl_Object_RoomEnd", reinterpret_cast<void*>(Record<CODE_ROOM_END>), nullptr},
    {"tsl_Object_GameEnd", reinterpret_cast<void*>(Record<CODE_GAME_END>), nullptr},
    {"tsl_Room_InstancePre", reinterpret_cast<void*>(Record<CODE_INSTANCE_PRE>), nullptr},
    {"tsl_Room_InstanceCreation", reinterpret_cast<void*>(Record<CODE_INSTANCE_CREATION>), nullptr},
    {"tsl_Room_Creation", reinterpret_cast<void*>(Record<CODE_ROOM_CREATION>), nullptr},
    {"tsl_GameEnd_Code", reinterpret_cast<void*>(Record<CODE_END_SCRIPT>), nullptr},
    {"tsl_Object_CleanUp", reinterpret_cast<void*>(Record<CODE_CLEAN_UP>), nullptr},
};

ObjectDesc LoggingObject(const char* name, bool persistent)
{
    ObjectDesc o;
    o.name = name;
    o.persistent = persistent;
    o.Event(EVENT_PRE_CREATE, 0, CODE_PRE_CREATE);
    o.Event(EVENT_CREATE, 0, CODE_CREATE);
    o.Event(EVENT_OTHER, EVENT_OTHER_GAME_START, CODE_GAME_START);
    o.Event(EVENT_OTHER, EVENT_OTHER_ROOM_START, CODE_ROOM_START);
    o.Event(EVENT_OTHER, EVENT_OTHER_ROOM_END, CODE_ROOM_END);
    o.Event(EVENT_OTHER, EVENT_OTHER_GAME_END, CODE_GAME_END);
    return o;
}

class RoomChangeTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        UseCode(s_codeTable, CODE_COUNT);
        // A game that ended earlier in this process ran its end code once.
        Command_ResetGameEndCode();
        g_RunnerProcess.exitCode = 0;
        g_RunnerProcess.running = 1;
        s_log.clear();
        LoadGame();
    }

    void TearDown() override
    {
        Command_ResetGameEndCode();
        g_RunnerProcess.exitCode = 0;
        g_RunnerProcess.running = 0;
        WriterRoomTest::TearDown();
        g_fFormat2 = false;
    }

    // Room 0 holds 100001 (o_actor, with instance pre-create and creation
    // code) and 100002 (o_keeper, persistent); room 1 holds 100003.
    void LoadGame()
    {
        GameDataWriter w;
        HeaderDesc h;
        h.roomOrder = {0, 1};
        h.lastInstanceId = 100010;
        WriteHeader(w, h);
        w.AddStringTable();
        // Only the persistent keeper has a Clean Up event: it never leaves
        // with a room, so the game's end must clean it up.
        ObjectDesc keeper = LoggingObject("o_keeper", true);
        keeper.Event(EVENT_CLEANUP, 0, CODE_CLEAN_UP);
        WriteObjects(w, {LoggingObject("o_actor", false), keeper});
        RoomDesc first;
        first.name = "first";
        first.creationCode = CODE_ROOM_CREATION;
        first.instances = {RoomInstanceDesc{5, 5, 0, 100001}, RoomInstanceDesc{9, 9, 1, 100002}};
        RoomDesc second;
        second.name = "second";
        second.creationCode = CODE_ROOM_CREATION;
        second.instances = {RoomInstanceDesc{1, 1, 0, 100003}};
        WriteRooms(w, {first, second});
        WriteCodeList(w, "VREN", {CODE_END_SCRIPT});
        ASSERT_TRUE(Load(w.Build())) << m_output;
        // The writer leaves instance codes out: bind them on the definition.
        RoomInstanceRecord& actor = Room_Data(0)->m_instanceRecords[0];
        actor.preCreateCode = Code_Add(CODE_INSTANCE_PRE, 0);
        actor.creationCode = Code_Add(CODE_INSTANCE_CREATION, 0);
    }

    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log;
        log.swap(s_log);
        return log;
    }
};

using Log = std::vector<std::string>;

TEST_F(RoomChangeTest, EntryOrderCarriedInstanceAndGameEnd)
{
    StartGame();
    EXPECT_EQ(Room_CurrentIndex(), 0);
    EXPECT_EQ(TakeLog(), (Log{"PreCreate 100001", "precode 100001", "Create 100001", "code 100001",
                              "PreCreate 100002", "Create 100002", "GameStart 100001", "GameStart 100002",
                              "roomcode room0", "RoomStart 100001", "RoomStart 100002"}));

    Command_RoomGotoNext();
    EXPECT_EQ(g_NewRoom, 1);
    EXPECT_FALSE(Run_ProcessRoomChange());
    EXPECT_EQ(Room_CurrentIndex(), 1);
    EXPECT_EQ(g_NewRoom, ROOM_CHANGE_NONE);
    // The keeper comes along without a second Create; no Game Start now.
    EXPECT_EQ(TakeLog(), (Log{"RoomEnd 100001", "RoomEnd 100002", "PreCreate 100003", "Create 100003",
                              "roomcode room1", "RoomStart 100003", "RoomStart 100002"}));
    EXPECT_EQ(Instance_FindById(100001), nullptr);
    ASSERT_NE(Instance_FindById(100002), nullptr);

    // Past the last room: the script error, and the game would end.
    std::string message;
    try {
        Command_RoomGotoNext();
    } catch (const ZqTSLException& e) {
        message = e.Message();
    }
    EXPECT_NE(message.find("Moving to next room after the last room."), std::string::npos) << message;

    g_NewRoom = ROOM_CHANGE_NONE;
    Command_GameEnd();
    EXPECT_EQ(g_NewRoom, ROOM_CHANGE_END_GAME);
    Command_RoomGoto(0); // refused while the game ends
    EXPECT_EQ(g_NewRoom, ROOM_CHANGE_END_GAME);
    EXPECT_TRUE(Run_ProcessRoomChange());
    EXPECT_EQ(g_RunnerProcess.running, 0);
    EXPECT_EQ(g_RunnerProcess.exitCode, 0);
    Run_EndGame();
    EXPECT_EQ(TakeLog(), (Log{"endcode room1", "RoomEnd 100003", "RoomEnd 100002", "GameEnd 100003",
                              "GameEnd 100002", "CleanUp 100002"}));
    EXPECT_EQ(Run_CurrentRoom, nullptr);

    // The game-end code runs once per process.
    Command_GameEnd();
    EXPECT_TRUE(TakeLog().empty());
}

std::vector<std::string> s_markers;

bool DebuggerConnected()
{
    return true;
}

void RecordMarker(int32_t category, const char* text)
{
    s_markers.push_back(std::to_string(category) + " " + text);
}

TEST_F(RoomChangeTest, RoomSwitchesMarkTheDebuggerTimelineUnlessTheHeaderSaysNot)
{
    const ScopedHookTable<RemoteDebugger> debugger({DebuggerConnected, RemoteDebugger_SendNothing,
                                                    RemoteDebugger_NoThread, RemoteDebugger_NoThread, RecordMarker});
    s_markers.clear();
    const uint8_t marker = g_GameHeader.markerByte;
    g_fFormat2 = true;
    g_GameHeader.markerByte = 0;
    StartGame();
    SwitchRoom(1);
    EXPECT_EQ(s_markers, Log{"2 Room switch from first to second"});

    g_GameHeader.markerByte = 1;
    SwitchRoom(0);
    g_GameHeader.markerByte = marker;
    EXPECT_EQ(s_markers.size(), 1u);
}

TEST_F(RoomChangeTest, RequestsInTheFirstRoomAreCarriedOutAtOnce)
{
    const ConsoleCapture console(g_pSecondMainConsole);
    g_NewRoom = 1; // as if a start-up event had asked for the second room
    StartGame();
    EXPECT_EQ(Room_CurrentIndex(), 1);
    const Log log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "PreCreate 100003");
    EXPECT_EQ(std::count(log.begin(), log.end(), "GameStart 100003"), 1);
    // A first start has no persistent instances to let go.
    EXPECT_EQ(console.Text().find("Persistent Instances"), std::string::npos) << console.Text();
}

TEST_F(RoomChangeTest, RestartEntersTheFirstRoomAgainWithGameStart)
{
    StartGame();
    Command_RoomGoto(1);
    Run_ProcessRoomChange();
    TakeLog();

    Command_GameRestart();
    EXPECT_EQ(g_NewRoom, ROOM_CHANGE_RESTART);
    const ConsoleCapture console(g_pSecondMainConsole);
    EXPECT_FALSE(Run_ProcessRoomChange());
    // The keeper the old game carried out of its last room is let go before
    // the first room starts again.
    EXPECT_NE(console.Text().find("Done Extension_Initialize\nDoing Persistent Instances\nDone Persistent "
                                  "Instances\nAbout to startroom\n"),
              std::string::npos)
        << console.Text();
    EXPECT_EQ(Room_CurrentIndex(), 0);
    const Log log = TakeLog();
    const Log ending{"RoomEnd 100003", "RoomEnd 100002", "GameEnd 100003", "GameEnd 100002"};
    ASSERT_GE(log.size(), ending.size());
    EXPECT_EQ(Log(log.begin(), log.begin() + 4), ending);
    // The keeper was freed with the old game: a fresh one is created.
    EXPECT_NE(std::find(log.begin(), log.end(), "Create 100002"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "GameStart 100001"), log.end());
}

bool RestartPending()
{
    return true;
}

TEST_F(RoomChangeTest, RestartMarksTheDebuggerTimelineUnlessTheHeaderSaysNot)
{
    RemoteDebugger debugger;
    debugger.addMarker = RecordMarker;
    const ScopedHookTable<RemoteDebugger> installed(debugger);
    const struct
    {
        bool format2;
        uint8_t markerByte;
        std::vector<std::string> markers;
    } cases[] = {
        {true, 0, {"2 Game restarted"}},
        {true, 1, {}},
        {false, 0, {}},
    };
    const uint8_t markerByte = g_GameHeader.markerByte;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format2 ? "newer" : "older") + " format, marker byte " +
                     std::to_string(c.markerByte));
        g_fFormat2 = c.format2;
        g_GameHeader.markerByte = c.markerByte;
        s_markers.clear();
        g_NewRoom = ROOM_CHANGE_NONE;
        Command_GameRestart();
        EXPECT_EQ(g_NewRoom, ROOM_CHANGE_RESTART);
        EXPECT_EQ(s_markers, c.markers);
    }
    g_GameHeader.markerByte = markerByte;
    g_NewRoom = ROOM_CHANGE_NONE;
}

// game_end waits while the debugger's restart is the pending request; a room
// request that replaced it no longer holds the end back.
TEST_F(RoomChangeTest, GameEndWaitsForTheDebuggersRestart)
{
    RemoteDebugger debugger;
    debugger.restartPending = RestartPending;
    const struct
    {
        const char* name;
        bool pending;
        bool replacedByRoom;
        int32_t newRoom;
        Log log;
    } cases[] = {
        {"restart pending", true, false, ROOM_CHANGE_RESTART, {}},
        {"restart replaced by a room request", true, true, ROOM_CHANGE_END_GAME, {"endcode room0"}},
        {"restart carried out", false, false, ROOM_CHANGE_END_GAME, {"endcode room0"}},
    };
    StartGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Command_ResetGameEndCode();
        TakeLog();
        const ScopedHookTable<RemoteDebugger> installed(c.pending ? debugger : RemoteDebugger{});
        g_NewRoom = ROOM_CHANGE_RESTART;
        if (c.replacedByRoom)
            Command_RoomGoto(1);
        Command_GameEnd();
        EXPECT_EQ(g_NewRoom, c.newRoom);
        EXPECT_EQ(TakeLog(), c.log);
    }
    g_NewRoom = ROOM_CHANGE_NONE;
}

TEST_F(RoomChangeTest, BadRoomRequestsEndTheRunWithAFailureCode)
{
    StartGame();
    // A caught report leaves the code alone; the code -400 ends the run and
    // the process must not exit with success.
    EXPECT_THROW(Command_RoomGoto(7), ZqTSLException);
    g_NewRoom = ROOM_CHANGE_ABORT;
    EXPECT_TRUE(Run_ProcessRoomChange());
    EXPECT_EQ(g_RunnerProcess.running, 0);
    EXPECT_NE(g_RunnerProcess.exitCode, 0);
}

TEST_F(RoomChangeTest, GameEndedBeforeTheFirstRoom)
{
    // An end asked for before the first room; an abort also fails the run.
    for (const auto& [code, exitCode] : {std::pair{ROOM_CHANGE_END_GAME, 0}, std::pair{ROOM_CHANGE_ABORT, 1}}) {
        g_RunnerProcess.running = 1;
        g_RunnerProcess.exitCode = 0;
        ::testing::internal::CaptureStdout();
        g_NewRoom = code;
        StartGame();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Game ended before loading first room"), std::string::npos);
        EXPECT_EQ(Run_CurrentRoom, nullptr);
        EXPECT_EQ(g_RunnerProcess.running, 0);
        EXPECT_EQ(g_RunnerProcess.exitCode, exitCode);
    }
}

// The death-test child runs a whole turn whose only frame calls the
// registered game_end builtin with an exit code.
bool ChildInit()
{
    return true;
}
void ChildStartup()
{
    g_RunnerProcess.running = 1;
    StartGame();
}
int ChildFrame()
{
    int32_t index = -1;
    Function_Find("game_end", index);
    RValue result{};
    RValue code{};
    RValue_FromReal(&code, 3.0);
    g_pBuiltinFunctions[index].function(result, nullptr, nullptr, 1, &code);
    Run_ProcessRoomChange();
    return 60;
}
void Nothing() {}

TEST_F(RoomChangeTest, GameEndEndsTheProcessWithItsExitCode)
{
    Builtins_RegisterGame();
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("game_end", index));
    constexpr RunnerTurnSteps kSteps{ChildInit, ChildStartup, ChildFrame, Nothing,
                                     Run_EndGame, Nothing,     Nothing,    Nothing};
    // The turn reads its command line: one without options, whatever earlier
    // tests left in the process state.
    g_RunnerProcess.commandLine = "brawlmark";
    g_RunnerSettings = RunnerSettings{};
    g_RunnerSettings.gcEnabled = 0;
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            const int code = Runner_RunTurns(kSteps);
            std::fprintf(stderr, "%s\n", s_log.empty() ? "" : s_log.back().c_str());
            std::fflush(nullptr);
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(3), "###game_end###3\n(.|\n)*CleanUp 100002");
}

} // namespace
