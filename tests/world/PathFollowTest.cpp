// Instances following paths through the step in a writer-made room: start
// at either end, the four end actions with the End Of Path event, path_end,
// scaled and turned paths, and paths that cannot be started.
#include "runner/run/Run_Step.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/world/WriterRoomTest.h"
#include "tests/world/GameBuiltinCalls.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataPaths.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/objects/Event.h"
#include "world/paths/Path_Class.h"
#include "world/paths/Path_Follow.h"
#include "world/paths/Path_Main.h"

using namespace gamedata;

namespace {

constexpr int32_t kLine = 0;  // (0, 0) to (100, 0), open
constexpr int32_t kStill = 1; // every point at (5, 5)
constexpr int32_t kWalker = 100001;

int32_t s_endsOfPath = 0;

void CountEndOfPath(ZqObjectBase*, ZqObjectBase*)
{
    ++s_endsOfPath;
}

CodeTableEntry s_codeTable[] = {
    {"tsl_Object_o_walker_Other_8", reinterpret_cast<void*>(CountEndOfPath), nullptr},
};

// A room with o_walker 100001 at (10, 10); the walker counts its End Of
// Path events.
class PathFollowTest : public WriterRoomTest
{
protected:
    void SetUp() override
    {
        WriterRoomTest::SetUp();
        UseCode(s_codeTable, 1);
        s_endsOfPath = 0;

        GameDataWriter w = OneRoomGame();
        WritePaths(w, {PathDesc{std::string("pth_line"), 0, false, 4, {{0, 0, 100}, {100, 0, 100}}},
                       PathDesc{std::string("pth_still"), 0, false, 4, {{5, 5, 100}, {5, 5, 100}}}});
        ObjectDesc walkerObject;
        walkerObject.name = "o_walker";
        walkerObject.Event(EVENT_OTHER, EVENT_OTHER_END_OF_PATH, 0);
        WriteObjects(w, {walkerObject});
        RoomLayerDesc actors;
        actors.name = "Actors";
        actors.id = 1;
        actors.instanceIds = {kWalker};
        RoomDesc room;
        room.name = "room";
        room.instances = {RoomInstanceDesc{10, 10, 0, kWalker}};
        room.layers = {actors};
        WriteRooms(w, {room});
        LoadAndStartFirstRoom(w);
        walker = Instance_FindById(kWalker);
        ASSERT_NE(walker, nullptr);
    }

    void PathStart(int32_t path, double speed, int32_t endAction, bool absolute)
    {
        builtins.Call("path_start", walker, walker,
                      GameBuiltinCalls::Numbers({double(path), speed, double(endAction), absolute ? 1.0 : 0.0}));
    }

    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Run_Update();
    }

    const CPathAndTimeline& State() const { return *walker->m_pPathAndTimeline; }

    GameBuiltinCalls builtins;
    CInstance* walker = nullptr;
};

// At 25 pixels a step the walker reaches the end of the 100-pixel line in
// the fourth step; the fifth shows where the end action left it.
TEST_F(PathFollowTest, EndActionsAtTheFinish)
{
    const struct
    {
        int32_t action;
        float xAtEnd;
        int32_t pathAfter;
        float speedAfter;
        float originAfter;
        float xNext;
    } cases[] = {
        {PATH_END_STOP, 100, -1, 25, 0, 100},
        // Back at the start in the same step.
        {PATH_END_RESTART, 0, kLine, 25, 0, 25},
        // The origin moves on by the path's span.
        {PATH_END_CONTINUE, 100, kLine, 25, 100, 125},
        {PATH_END_REVERSE, 100, kLine, -25, 0, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        s_endsOfPath = 0;
        PathStart(kLine, 25, c.action, true);
        EXPECT_EQ(walker->m_x, 0.0f);
        Steps(3);
        EXPECT_FLOAT_EQ(walker->m_x, 75.0f);
        EXPECT_EQ(s_endsOfPath, 0);
        Steps(1);
        EXPECT_FLOAT_EQ(walker->m_x, c.xAtEnd);
        EXPECT_EQ(walker->m_y, 0.0f);
        EXPECT_EQ(s_endsOfPath, 1);
        EXPECT_EQ(State().pathIndex, c.pathAfter);
        EXPECT_EQ(State().pathSpeed, c.speedAfter);
        EXPECT_EQ(State().pathStartX, c.originAfter);
        // Moved by the path, not by a speed of its own.
        EXPECT_EQ(walker->m_speed, 0.0f);
        Steps(1);
        EXPECT_FLOAT_EQ(walker->m_x, c.xNext);
        EXPECT_EQ(s_endsOfPath, 1);
    }
}

TEST_F(PathFollowTest, NegativeSpeedOnAnAbsolutePathRunsBackFromTheEnd)
{
    PathStart(kLine, -2, PATH_END_STOP, true);
    EXPECT_EQ(walker->m_x, 100.0f);
    EXPECT_EQ(State().pathPosition, 1.0f);
    EXPECT_EQ(State().pathStartX, 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(walker->m_x, 98.0f);
    EXPECT_FLOAT_EQ(State().pathPosition, 0.98f);
    EXPECT_EQ(walker->m_direction, 180.0f);

    // Reversing at the start sends it forwards again.
    PathStart(kLine, -50, PATH_END_REVERSE, true);
    Steps(2);
    EXPECT_EQ(walker->m_x, 0.0f);
    EXPECT_EQ(State().pathSpeed, 50.0f);
    EXPECT_EQ(s_endsOfPath, 1);
    Steps(1);
    EXPECT_EQ(walker->m_x, 50.0f);
}

TEST_F(PathFollowTest, PathEndKeepsThePlacePositionSpeedAndOrigin)
{
    // Relative: the path starts where the walker stands.
    PathStart(kLine, 25, PATH_END_STOP, false);
    EXPECT_EQ(State().pathStartX, 10.0f);
    Steps(2);
    EXPECT_EQ(walker->m_x, 60.0f);
    EXPECT_EQ(walker->m_y, 10.0f);
    builtins.Call("path_end", walker, walker, {});
    EXPECT_EQ(State().pathIndex, -1);
    EXPECT_EQ(State().pathPosition, 0.5f);
    EXPECT_EQ(State().pathSpeed, 25.0f);
    EXPECT_EQ(State().pathStartX, 10.0f);
    EXPECT_EQ(State().pathStartY, 10.0f);
    Steps(2);
    EXPECT_EQ(walker->m_x, 60.0f);
    EXPECT_EQ(s_endsOfPath, 0);
}

TEST_F(PathFollowTest, PathsWithoutLengthOrMissingAreNotStarted)
{
    EXPECT_EQ(Path_Data(kStill)->GetLength(), 0.0f);
    // A closed smooth path of precision 0 has no computed point.
    const int32_t bare = Path_Add();
    CPath* curve = Path_Data(bare);
    curve->SetKind(PATH_KIND_SMOOTH);
    curve->SetPrecision(0);
    for (float x : {0.0f, 50.0f, 50.0f})
        curve->AddPoint(x, x == 0.0f ? 0.0f : 40.0f, 100);
    EXPECT_EQ(curve->GetLength(), 0.0f);
    for (int32_t path : {kStill, bare, 7}) {
        PathStart(kLine, 25, PATH_END_STOP, true);
        PathStart(path, 25, PATH_END_STOP, true);
        EXPECT_EQ(State().pathIndex, -1) << path;
        Steps(1);
        EXPECT_EQ(walker->m_x, 0.0f) << path;
    }
    // A negative scale is refused too.
    Instance_StartPath(walker, kLine, 25, -1, 0, true, PATH_END_STOP);
    EXPECT_EQ(State().pathIndex, -1);
    // Point 99 of the two-point line: the shared default point.
    const PathPoint& p = Path_Data(kLine)->GetPoint(99);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.speed, 1.0f);
}

// Turned 90 degrees (counter-clockwise on screen) and doubled, the line runs
// up from the start; continuing shifts the origin by the turned span.
TEST_F(PathFollowTest, ScaledAndTurnedPathsMoveAboutTheirStart)
{
    Instance_StartPath(walker, kLine, 50, 2, 90, true, PATH_END_CONTINUE);
    Steps(1);
    EXPECT_NEAR(walker->m_x, 10.0f, 1e-4);
    EXPECT_NEAR(walker->m_y, -40.0f, 1e-4);
    Steps(3);
    EXPECT_EQ(s_endsOfPath, 1);
    EXPECT_NEAR(State().pathStartY, -190.0f, 1e-4);
    EXPECT_NEAR(walker->m_y, -190.0f, 1e-4);
}

} // namespace
