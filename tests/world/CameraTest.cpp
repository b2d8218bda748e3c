// Cameras: the camera table's placement and growth, the matrices and view
// region of a camera, following a target, the camera and view builtins,
// and the cameras that rooms load, clone and drop.
#include "graphics/backend/Matrices.h"
#include "runtime/registry/Code_Function.h"
#include "base/gamedata/GameData_Header.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/objects/CWeakRef.h"
#include "graphics/camera/Camera_GCProxy.h"
#include "tests/support/CollectorKeeper.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "tests/runner/GameDataFixture.h"
#include "tests/support/ValueTestSupport.h"
#include "tests/world/TestMaskSprites.h"
#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "world/camera/Builtins_Camera.h"
#include "world/camera/Camera_Follow.h"
#include "graphics/camera/Camera_View2D.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace gamedata;

namespace {

// Ortho view of a w x h rectangle centred at (cx, cy), angle 0, worked out
// by hand: the view moves the centre to the origin and the eye 16000 back;
// the projection scales to clip space with depth over 0..32000.
void ExpectedOrtho(float cx, float cy, float w, float h, float view[16], float projection[16])
{
    // Translation sits in the last row, elements 12 to 14, so points multiply as row vectors. For
    // a 320 x 240 view the projection scales x by 2 / 320 and y by 2 / 240.
    const float v[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -cx, -cy, 16000, 1};
    const float p[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / 32000.0f, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        view[i] = v[i];
        projection[i] = p[i];
    }
}

TEST(CameraTable, FreeSlotsStartAtTheSearchStartAndTheTableDoubles)
{
    CCameraManager manager;
    // Creation in an empty table hands out the lowest free slot as the id, and four cameras fill
    // it exactly.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(manager.CreateCamera()->m_id, i);
    EXPECT_EQ(manager.Capacity(), 4);
    for (int32_t id : {0, 1, 2})
        manager.DestroyCamera(id);
    manager.SetSearchStart(3);
    // Slots 0 to 2 are empty but below the search start.
    EXPECT_EQ(manager.CreateCamera()->m_id, 4);
    // Slot 3 is still taken and the freed slots lie too low, so nothing is left from the search
    // start on and the table goes from 4 to 8 slots.
    EXPECT_EQ(manager.Capacity(), 8);
    EXPECT_EQ(manager.CreateCamera()->m_id, 5);
}

TEST(CameraTable, DestroyAllKeepsCapacityAndSearchStart)
{
    CCameraManager manager;
    for (int i = 0; i < 4; ++i)
        manager.CreateCamera();
    manager.SetSearchStart(3);
    manager.DestroyAll();
    EXPECT_EQ(manager.Capacity(), 4);
    // The remembered lookup has to go with the cameras, or it would still name a slot whose camera
    // was deleted.
    EXPECT_EQ(manager.LastHit(), -1);
    for (int32_t id = 0; id < 4; ++id)
        EXPECT_EQ(manager.GetCamera(id), nullptr) << id;
    // A reload's first camera still starts at the kept search start.
    EXPECT_EQ(manager.CreateCamera()->m_id, 3);
    // Slot 3 was the last of the kept four, so this second camera makes the table grow.
    EXPECT_EQ(manager.CreateCamera()->m_id, 4);
}

TEST(CameraTable, ExplicitIndexGrowsByDoublingOrPastTheIndex)
{
    struct Case
    {
        int32_t index;
        int32_t capacity;
    };
    // Starting from 8 slots, index 5 fits, index 12 fits after one doubling to 16, and index 40
    // lies beyond that, so the table becomes 40 + 16 = 56.
    for (const Case c : {Case{40, 56}, Case{12, 16}, Case{5, 8}}) {
        CCameraManager manager;
        for (int i = 0; i < 8; ++i)
            manager.CreateCamera();
        ASSERT_EQ(manager.Capacity(), 8);
        // The table takes over the new camera, which the test does not delete, and writes the
        // chosen index into its m_id.
        manager.AddCamera(new CCamera(), c.index);
        EXPECT_EQ(manager.Capacity(), c.capacity) << c.index;
        ASSERT_NE(manager.GetCamera(c.index), nullptr);
        EXPECT_EQ(manager.GetCamera(c.index)->m_id, c.index);
    }
}

TEST(CameraTable, MissingIdsAreNoCameraAndTheActiveCameraGoesWithItsCamera)
{
    CCameraManager manager;
    EXPECT_EQ(manager.GetCamera(-1), nullptr);
    // Destroying an id that has no camera must do nothing, both below the table and past its end.
    manager.DestroyCamera(-1);
    manager.DestroyCamera(7);
    const int32_t id = manager.CreateCamera()->m_id;
    manager.SetActive(id);
    ASSERT_NE(manager.Active(), nullptr);
    manager.DestroyCamera(id);
    // The active camera must not outlive its slot; otherwise Active would hand out a deleted
    // camera.
    EXPECT_EQ(manager.Active(), nullptr);
    EXPECT_EQ(manager.GetCamera(id), nullptr);
    EXPECT_EQ(manager.FindIndex(id), -1);
}

TEST(CameraMatrices, OrthoViewMatchesTheHandWorkedMatricesAndItsRegion)
{
    CCamera camera;
    // The view position stays at its default, so the centre the matrices are built on is (320 / 2,
    // 240 / 2) = (160, 120).
    camera.m_viewWidth = 320;
    camera.m_viewHeight = 240;
    camera.Rebuild();
    float view[16];
    float projection[16];
    ExpectedOrtho(160, 120, 320, 240, view, projection);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(camera.m_view[i], view[i], 1e-4) << i;
        EXPECT_NEAR(camera.m_projection[i], projection[i], 1e-7) << i;
    }
    // The inverse view's translation row is the camera's position.
    EXPECT_NEAR(camera.m_invView[12], 160, 1e-3);
    EXPECT_NEAR(camera.m_invView[13], 120, 1e-3);
    EXPECT_TRUE(camera.m_is2D);

    camera.Apply();
    // Held by reference, so r shows the new region after each later Apply without being fetched
    // again. The unrotated region is the view widened by 0.999 on every side.
    const CullingRect& r = Graphics_GetCullingRect();
    EXPECT_NEAR(r.left, -0.999f, 1e-3);
    EXPECT_NEAR(r.top, -0.999f, 1e-3);
    EXPECT_NEAR(r.right, 320.999f, 1e-3);
    EXPECT_NEAR(r.bottom, 240.999f, 1e-3);

    // Rotated it stays 2D; the region turns with it.
    camera.m_angle = 90;
    camera.Rebuild();
    EXPECT_TRUE(camera.m_is2D);
    camera.Apply();
    // After a quarter turn the view's height of 240 lies along x, so the region spans 120 either
    // side of the centre, 40 to 280. The tolerance shows that the 0.999 margin is gone here.
    EXPECT_NEAR(r.left, 160 - 120, 1e-2);
    EXPECT_NEAR(r.right, 160 + 120, 1e-2);

    // A perspective projection clears the 2D flag and survives a rebuild.
    camera.BuildPerspectiveView(160, 120);
    EXPECT_FALSE(camera.m_is2D);
    // The y scale is 2 * 320 / 240, about 2.67, with its sign turned.
    EXPECT_NEAR(camera.m_projection[5], -2.0f * 320 / 240, 1e-5);
    // Marking the camera dirty makes Rebuild work on it again; it must not fall back to an
    // orthographic projection when it does.
    camera.m_dirty = 1;
    camera.Rebuild();
    EXPECT_TRUE(camera.IsPerspective());
}

TEST(CameraMatrices, SingularMatrixLeavesItsInverseEqualToIt)
{
    CCamera camera;
    // A matrix of zeros has determinant 0 and so no inverse. The result must remain plain zeros
    // instead of the infinities or NaNs a division would give.
    float zero[16] = {};
    camera.SetProjMat(zero);
    for (float v : camera.m_invProjection)
        EXPECT_EQ(v, 0.0f);
}

TEST(CameraFollow, BorderRoomClampAndSpeedRules)
{
    struct Case
    {
        float target, view, size, border;
        float expected;
    };
    // Border of half the size or more centres; otherwise the target keeps
    // its border from both edges.
    for (const Case c : {Case{500.7f, 0, 320, 200, 340}, Case{100, 0, 320, 32, 0}, Case{400, 0, 320, 32, 112},
                         Case{10, 100, 320, 32, -22}}) {
        // The target is rounded down first, so 500.7 follows as 500 and the centred view lands on
        // a whole pixel.
        EXPECT_FLOAT_EQ(Camera_FollowAxis(std::floor(c.target), c.view, c.size, c.border), c.expected)
            << c.target;
    }
    // A view wider than the room ends at a negative position.
    EXPECT_FLOAT_EQ(Camera_ClampToRoom(50, 640, 600, true), -40);
    // The room's start holds the view at 0, but in the case above its far end wins: 600 - 640 =
    // -40. With the last argument false, 900 passes unchanged.
    EXPECT_FLOAT_EQ(Camera_ClampToRoom(-30, 320, 600, true), 0);
    EXPECT_FLOAT_EQ(Camera_ClampToRoom(900, 320, 600, false), 900);
    // The view moves from the first value towards the second by at most the third. A target closer
    // than one step is reached exactly, without overshoot, and a speed of -1 sets no limit.
    EXPECT_FLOAT_EQ(Camera_LimitSpeed(0, 100, 4), 4);
    EXPECT_FLOAT_EQ(Camera_LimitSpeed(100, 0, 4), 96);
    EXPECT_FLOAT_EQ(Camera_LimitSpeed(0, 3, 4), 3);
    EXPECT_FLOAT_EQ(Camera_LimitSpeed(0, 100, -1), 100);
}

TEST(CameraSave, BlockHoldsEverySlotAndLoadingPlacesCamerasAtTheirIds)
{
    CCameraManager saved;
    // Placing the only camera at index 1 leaves slot 0 empty, so the block has to record a gap as
    // well as a camera.
    saved.AddCamera(new CCamera(), 1);
    ASSERT_EQ(saved.Capacity(), 2);
    CCamera& camera = *saved.GetCamera(1);
    camera.m_viewX = 10;
    camera.m_viewWidth = 320;
    camera.m_viewHeight = 240;
    camera.m_target = 100004;
    camera.Rebuild();
    TestValue script = Int32(12);
    camera.SetEndScript(script.get());

    // The buffer starts at 64 bytes and has to grow, since the block takes 460: 16 up to and
    // including the id, 384 for matrices, 36 for floats and 24 for the rest.
    IBuffer buffer(64, BUFFER_GROW, 1);
    saved.Serialise(&buffer);
    // N, slot 0 absent, slot 1 present, then the record: id, six matrices,
    // nine floats, target, three scripts, two flags.
    EXPECT_EQ(buffer.m_position, 4 + 4 + 4 + 4 + 6 * 64 + 9 * 4 + 4 + 3 * 4 + 2 * 4);
    int32_t head[3];
    std::memcpy(head, buffer.m_pData, sizeof head);
    EXPECT_EQ(head[0], 2);
    EXPECT_EQ(head[1], 0);
    EXPECT_EQ(head[2], 1);

    CCameraManager loaded;
    // This camera occupies slot 0 before loading. It must be gone afterwards, because loading
    // replaces the whole table instead of merging into it.
    loaded.CreateCamera();
    // Writing left the position at the end of the block, so reading has to start from the front
    // again.
    buffer.m_position = 0;
    EXPECT_TRUE(loaded.Deserialise(&buffer));
    EXPECT_EQ(loaded.GetCamera(0), nullptr);
    const CCamera* back = loaded.GetCamera(1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_viewX, 10);
    EXPECT_EQ(back->m_target, 100004);
    // The script was stored as an integer but is read back as a real; a script that was not set
    // comes back as -1.
    EXPECT_EQ(back->m_endScript.real, 12.0);
    EXPECT_EQ(back->m_beginScript.real, -1.0);
    EXPECT_EQ(std::memcmp(back->m_view, camera.m_view, sizeof camera.m_view), 0);

    // A record whose id is not its slot is refused, not used as an index:
    // the block is not applied.
    const int32_t bogus = 1 << 30;
    // Offset 12 is the record's id, after the count and the two slot markers.
    std::memcpy(buffer.m_pData + 12, &bogus, sizeof bogus);
    buffer.m_position = 0;
    EXPECT_FALSE(loaded.Deserialise(&buffer));
    // A refused block leaves the earlier cameras in place, so a failed load does not cost the
    // current ones.
    EXPECT_EQ(loaded.Capacity(), 2);
    EXPECT_NE(loaded.GetCamera(1), nullptr);
}

// The hero is the only object LoadGame writes, so its index is 0.
constexpr int32_t kHero = 0;

// A camera update script standing in for game code: counts its runs and
// notes the event object it ran under.
int32_t s_updateRuns = 0;
// Starts at a value that is not a camera id, so a comparison with m_id fails if the script did not
// run.
int32_t s_updateEventObject = -99;

// Has the signature of a native script entry, so it can stand in a CScriptRef. It reads
// g_EventObjectIndex during the call, since the value is only of interest while the script runs.
RValue* CountingUpdate(ZqObjectBase*, ZqObjectBase*, RValue* result, int, RValue**)
{
    ++s_updateRuns;
    s_updateEventObject = g_EventObjectIndex;
    return result;
}

class CameraRoomTest : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // LoadGame replaces the global header, so a copy is kept here and written back in
        // TearDown.
        m_savedHeader = g_GameHeader;
        // Cameras other suites left behind would take the first ids.
        CameraManager().DestroyAll();
        // The search start outlives DestroyAll, so it is reset separately; without this the ids
        // would depend on the tests that ran before.
        CameraManager().SetSearchStart(0);
        Function_Clear();
        Camera_RegisterBuiltins();
    }

    void TearDown() override
    {
        // The running room goes first, while the room and object tables it was built from still
        // exist.
        Room_FreeRunning();
        CollisionTree_Reset();
        Room_FreeAll();
        Background_FreeAll();
        Object_FreeAll();
        CameraManager().DestroyAll();
        Function_Clear();
        GameDataTest::TearDown();
        // Loading the game with major version 2 turns this on, and a later test could otherwise
        // take the camera path for old-style views.
        g_fFormat2 = false;
        // Later suites read the header's options as they were.
        g_GameHeader = m_savedHeader;
    }

    // Room 0 (1200 x 600) with view 0 (640 x 480, borders 32, speed 4 across)
    // following o_hero, instance 100001 at (1000, 100); room 1 without views.
    void LoadGame(int32_t majorVersion)
    {
        GameDataWriter w;
        HeaderDesc h;
        h.majorVersion = majorVersion;
        h.roomOrder = {0, 1};
        h.lastInstanceId = 100010;
        WriteHeader(w, h);
        w.AddStringTable();
        ObjectDesc hero;
        hero.name = "o_hero";
        WriteObjects(w, {hero});
        RoomDesc first;
        first.name = "first";
        first.width = 1200;
        first.height = 600;
        first.flags |= 0x1; // views enabled
        first.views[0].visible = true;
        first.views[0].hspeed = 4;
        first.views[0].object = kHero;
        first.instances = {RoomInstanceDesc{1000, 100, kHero, 100001}};
        RoomDesc second;
        second.name = "second";
        WriteRooms(w, {first, second});
        ASSERT_TRUE(Load(w.Build())) << m_output;
        // Loading sets up its own builtin table.
        Function_Clear();
        Camera_RegisterBuiltins();
    }

    RValue Call(const char* name, std::vector<TestValue> args)
    {
        // The count is read before the vector is moved; inside the call itself, the move could
        // empty args first.
        const int count = static_cast<int>(args.size());
        return CallWithCount(name, std::move(args), count);
    }

    // The builtin told it has only `count` of the arguments given.
    RValue CallWithCount(const char* name, std::vector<TestValue> args, int count)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, index)) << name;
        // raw holds copies of the values, while the TestValues in args remain their owners and
        // live until the call has returned.
        std::vector<RValue> raw;
        for (TestValue& a : args)
            raw.push_back(*a.get());
        RValue result{};
        // Starting from unset lets a test tell a builtin that wrote no result from one that
        // returned a number.
        RValue_InitUnset(&result);
        g_pBuiltinFunctions[index].function(result, nullptr, nullptr, count, raw.data());
        return result;
    }

    // The 16 reals of a matrix result, the array then released.
    static std::vector<double> Matrix(RValue result)
    {
        // A result without an array gives an empty list, which the callers' size checks catch. The
        // array is released here, so a result can be passed in once only.
        std::vector<double> m;
        EXPECT_EQ(RValue_GetKind(&result), static_cast<uint32_t>(VALUE_ARRAY));
        for (int32_t i = 0; result.pArray != nullptr && i < result.pArray->Length(); ++i)
            m.push_back(result.pArray->ElementAt(i)->real);
        RValue_Destroy(&result);
        return m;
    }

    TestObjects m_objects;
    GameHeader m_savedHeader;
};

TEST_F(CameraRoomTest, RegistrationKeepsTheOrderOfTheGroup)
{
    const char* const kNames[] = {
        "camera_create", "camera_create_view", "camera_destroy", "camera_apply", "camera_copy_transforms",
        "camera_get_active", "camera_get_default", "camera_set_default", "camera_set_view_mat",
        "camera_set_proj_mat", "camera_set_update_script", "camera_set_begin_script", "camera_set_end_script",
        "camera_set_view_pos", "camera_set_view_size", "camera_set_view_speed", "camera_set_view_border",
        "camera_set_view_angle", "camera_set_view_target", "camera_get_view_mat", "camera_get_proj_mat",
        "camera_get_update_script", "camera_get_begin_script", "camera_get_end_script", "camera_get_view_x",
        "camera_get_view_y", "camera_get_view_width", "camera_get_view_height", "camera_get_view_speed_x",
        "camera_get_view_speed_y", "camera_get_view_border_x", "camera_get_view_border_y", "camera_get_view_angle",
        "camera_get_view_target", "view_get_camera", "view_get_visible", "view_get_xport", "view_get_yport",
        "view_get_wport", "view_get_hport", "view_get_surface_id", "view_set_camera", "view_set_visible",
        "view_set_xport", "view_set_yport", "view_set_wport", "view_set_hport", "view_set_surface_id"};
    // Stops the test on a wrong count, so the loop below cannot read past the registered entries.
    ASSERT_EQ(g_BuiltinFunctionCount, 48);
    for (int32_t i = 0; i < 48; ++i)
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, kNames[i]) << i;
    // Spot checks on the argument counts: entry 1 is camera_create_view and entry 13 is
    // camera_set_view_pos, which takes the camera and two coordinates.
    EXPECT_EQ(g_pBuiltinFunctions[1].argumentCount, 4);
    EXPECT_EQ(g_pBuiltinFunctions[13].argumentCount, 3);
}

TEST_F(CameraRoomTest, CreateViewBuildsTheCentredOrthoViewAndDefaults)
{
    const int32_t id = static_cast<int32_t>(Call("camera_create_view", {Num(0), Num(0), Num(320), Num(240)}).real);
    ASSERT_GE(id, 0);
    // A speed of -1 means no limit and a target of -1 means nothing to follow, so a new view stays
    // where it was put.
    EXPECT_EQ(Call("camera_get_view_speed_x", {Num(id)}).real, -1.0);
    EXPECT_EQ(Call("camera_get_view_speed_y", {Num(id)}).real, -1.0);
    EXPECT_EQ(Call("camera_get_view_border_x", {Num(id)}).real, 0.0);
    EXPECT_EQ(Call("camera_get_view_angle", {Num(id)}).real, 0.0);
    EXPECT_EQ(Call("camera_get_view_target", {Num(id)}).real, -1.0);
    float view[16];
    float projection[16];
    ExpectedOrtho(160, 120, 320, 240, view, projection);
    const std::vector<double> v = Matrix(Call("camera_get_view_mat", {Num(id)}));
    const std::vector<double> p = Matrix(Call("camera_get_proj_mat", {Num(id)}));
    ASSERT_EQ(v.size(), 16u);
    ASSERT_EQ(p.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(v[i], view[i], 1e-4) << i;
        // The projection comes back with its second column negated.
        EXPECT_NEAR(p[i], (i % 4 == 1 ? -1 : 1) * projection[i], 1e-7) << i;
    }

    // A moved camera is rebuilt before its matrix is read.
    Call("camera_set_view_pos", {Num(id), Num(100), Num(50)});
    // Moving to x = 100 puts the centre at 100 + 160 = 260, and the view matrix carries it negated
    // in element 12.
    EXPECT_NEAR(Matrix(Call("camera_get_view_mat", {Num(id)}))[12], -260.0, 1e-3);

    // A projection set is stored as given.
    TestValue m = m_objects.Array({Num(1), Num(2), Num(3), Num(4), Num(5), Num(6), Num(7), Num(8), Num(9), Num(10),
                                   Num(11), Num(12), Num(13), Num(14), Num(15), Num(16)});
    Call("camera_set_proj_mat", {Num(id), m});
    const std::vector<double> back = Matrix(Call("camera_get_proj_mat", {Num(id)}));
    // Column 1 holds 2, 6, 10 and 14, which come back negative, so setting a matrix that was just
    // read would not restore the same projection. Small whole numbers survive the trip through
    // float, so the comparison can be exact.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(back[i], (i % 4 == 1 ? -1 : 1) * (i + 1)) << i;
}

TEST_F(CameraRoomTest, BuiltinErrorsAndMissingCameras)
{
    struct Case
    {
        const char* name;
        std::vector<TestValue> args;
        const char* error;
    };
    // A real camera is needed so that each case fails for the reason it names, not for a missing
    // camera.
    const int32_t id = static_cast<int32_t>(Call("camera_create", {}).real);
    TestValue shortArray = m_objects.Array({Num(1)});
    // For camera_copy_transforms the first argument is the camera copied to and the second the one
    // copied from, which is why 99 gives a different message in each place.
    const Case cases[] = {
        {"camera_create", {Num(1)}, "camera_create() - doesn't take any arguments"},
        {"camera_create_view", {Num(0), Num(0), Num(10)}, "camera_create_view() - must have at least 4 arguments"},
        {"camera_destroy", {}, "camera_destroy() - wrong number of arguments"},
        {"camera_copy_transforms", {Num(id), Num(id)},
         "camera_copy_transforms() - source and destination cameras are the same"},
        {"camera_copy_transforms", {Num(99), Num(id)}, "camera_copy_transforms() - camera to copy to doesn't exist"},
        {"camera_copy_transforms", {Num(id), Num(99)}, "camera_copy_transforms() - camera to copy from doesn't exist"},
        {"camera_set_view_mat", {Num(id), Num(3)}, "camera_set_view_mat() - array invalid (has it been created properly?)"},
        {"camera_set_proj_mat", {Num(id), shortArray}, "camera_set_proj_mat() - must be 16 entries in array"},
        {"camera_set_update_script", {Num(id), Str("s")}, "camera_set_update_script :: invalid script reference"},
        {"camera_get_view_x", {Num(99)}, ""},
    };
    for (const Case& c : cases) {
        // Call consumes its arguments and the cases are const, so each run works on a copy.
        std::vector<TestValue> args = c.args;
        RValue result{};
        EXPECT_EQ(ReportedError([&] { result = Call(c.name, args); }), c.error) << c.name;
        // A getter asked about a missing camera reports no error and answers -1, which scripts can
        // test for.
        if (std::string(c.error).empty()) {
            EXPECT_EQ(result.real, -1.0) << c.name;
        }
    }
    // No camera was made by the failed creations.
    EXPECT_EQ(CameraManager().GetCamera(id + 1), nullptr);
    // camera_destroy of the active camera leaves none active.
    CameraManager().SetActive(id);
    // The active camera is the one about to be destroyed, so the same query must afterwards answer
    // -1.
    EXPECT_EQ(Call("camera_get_active", {}).real, id);
    Call("camera_destroy", {Num(id)});
    EXPECT_EQ(Call("camera_get_active", {}).real, -1.0);
}

TEST_F(CameraRoomTest, ScriptValuesAndTargetsComeBackAsStored)
{
    const int32_t id = static_cast<int32_t>(Call("camera_create", {}).real);
    Call("camera_set_begin_script", {Num(id), Int32(7)});
    const RValue begin = Call("camera_get_begin_script", {Num(id)});
    // The value keeps the kind it was set with: an integer does not turn into a real on the way.
    EXPECT_EQ(RValue_GetKind(&begin), static_cast<uint32_t>(VALUE_INT32));
    EXPECT_EQ(begin.v32, 7);
    Call("camera_set_view_target", {Num(id), Num(100005)});
    const RValue target = Call("camera_get_view_target", {Num(id)});
    // The target goes in as a plain real but comes back as a reference with the same number in
    // v32.
    EXPECT_EQ(RValue_GetKind(&target), static_cast<uint32_t>(VALUE_REF));
    EXPECT_EQ(target.v32, 100005);
}

TEST_F(CameraRoomTest, ViewBuiltinsUseViewZeroForOtherIndexesAndRoundTheirValues)
{
    LoadGame(1);
    Room_StartRoom(1, true);
    // Halves round to the even neighbour: 12.5 becomes 12, and 2.5 below becomes 2. Indexes 9 and
    // -1 are outside the views and read view 0.
    Call("view_set_xport", {Num(0), Num(12.5)});
    EXPECT_EQ(Call("view_get_xport", {Num(9)}).real, 12.0);
    EXPECT_EQ(Call("view_get_xport", {Num(-1)}).real, 12.0);
    // A view is shown only for values above one half, so 0.6 turns it on and exactly 0.5 turns it
    // off.
    Call("view_set_visible", {Num(0), Num(0.6)});
    EXPECT_EQ(Call("view_get_visible", {Num(0)}).real, 1.0);
    Call("view_set_visible", {Num(0), Num(0.5)});
    EXPECT_EQ(Call("view_get_visible", {Num(0)}).real, 0.0);
    Call("view_set_camera", {Num(3), Num(2.5)});
    EXPECT_EQ(Call("view_get_camera", {Num(3)}).real, 2.0);
}

TEST_F(CameraRoomTest, BuiltinsWithoutACountCheckReadNoArgumentPastTheCount)
{
    LoadGame(1);
    Room_StartRoom(1, true);
    // Remembered because the call with a count of 0 must leave the default camera alone, even
    // though a valid id lies in the array behind it.
    const int32_t before = g_DefaultCameraId;
    const int32_t other = static_cast<int32_t>(Call("camera_create", {}).real);
    Call("view_set_xport", {Num(0), Num(12)});
    // The values after the count lie beyond what the builtin was given.
    CallWithCount("camera_set_default", {Num(other)}, 0);
    EXPECT_EQ(g_DefaultCameraId, before);
    // Only the view index is within the count, so the 50 must be ignored and the port stays at 12.
    CallWithCount("view_set_xport", {Num(0), Num(50)}, 1);
    EXPECT_EQ(Call("view_get_xport", {Num(0)}).real, 12.0);
    const RValue none = CallWithCount("view_get_xport", {Num(0)}, 0);
    // With no argument to read, the builtin leaves the result as the unset value CallWithCount
    // prepared.
    EXPECT_EQ(RValue_GetKind(&none), static_cast<uint32_t>(VALUE_UNSET));
    // With their arguments they act as before.
    Call("camera_set_default", {Num(other)});
    EXPECT_EQ(g_DefaultCameraId, other);
}

TEST_F(CameraRoomTest, AMethodScriptGivesTheCameraAProxyThatKeepsItWhileTheCameraLives)
{
    LoadGame(2);
    ScopedCollectorRoots roots;
    // The collector's thread switch is off while the test runs its own full collections, and goes
    // back on at the end.
    g_GC.threadSwitch = false;
    CCamera* camera = CameraManager().CreateCamera();
    const TestValue number = Num(3);
    camera->SetBeginScript(number.get());
    EXPECT_EQ(camera->m_proxy, nullptr) << "a script index needs no proxy";
    // The method belongs to the collector, so the test does not delete it; the last collection is
    // what ends it.
    auto* method = new CScriptRef();
    method->m_pNativeEntry = CountingUpdate;
    // A weak reference watches the method without keeping it alive. The probe itself is put among
    // the roots, or the first collection could take it and leave nothing to look at.
    auto* probe = new CWeakRef();
    probe->SetTarget(method);
    ZqObjectBase::AddWeakRef(method, probe);
    GC_AddToRootContainer(probe);
    {
        // The block ends this value's hold on the method, so from then on only the camera's proxy
        // can keep it through a collection.
        const TestValue held = Object(method);
        camera->SetUpdateScript(held.get());
    }
    ASSERT_NE(camera->m_proxy, nullptr);
    EXPECT_EQ(camera->m_proxy->m_objectKind, OBJECT_KIND_CONTAINER);
    GC_CollectAll();
    EXPECT_EQ(probe->m_pTarget, method) << "held by the camera";

    // Destroying the camera ends the proxy's hold; the collection after it then frees the method
    // and clears the probe's target.
    CameraManager().DestroyCamera(camera->m_id);
    GC_CollectAll();
    EXPECT_EQ(probe->m_pTarget, nullptr) << "the camera let go";
    g_GC.threadSwitch = true;
}

TEST_F(CameraRoomTest, LegacyViewFollowsItsObjectWithBordersClampAndSpeed)
{
    LoadGame(1);
    Room_StartRoom(0, true);
    RoomView& view = *Run_CurrentRoom->m_pViews[0];
    // The hero at 1000 wants the view at 1000 + 32 - 640 = 392; speed 4.
    Room_UpdateViews();
    EXPECT_FLOAT_EQ(view.xview, 4);
    // The way from 4 to 392 takes 97 more steps of 4, so 200 updates also show that the view stops
    // there instead of running on.
    for (int i = 0; i < 200; ++i)
        Room_UpdateViews();
    EXPECT_FLOAT_EQ(view.xview, 392);
    // Never past the room's end: 1200 - 640.
    Instance_FindById(100001)->m_x = 1190;
    for (int i = 0; i < 200; ++i)
        Room_UpdateViews();
    EXPECT_FLOAT_EQ(view.xview, 560);
    // At y = 100 the hero is between the borders at 32 and 448, so the view does not move down.
    EXPECT_FLOAT_EQ(view.yview, 0);
}

TEST_F(CameraRoomTest, RoomCamerasAreLoadedClonedAndDroppedWithTheirRoom)
{
    LoadGame(2);
    ASSERT_TRUE(g_fFormat2);
    CCameraManager& manager = CameraManager();
    // The default camera first, then one per view of every room.
    EXPECT_EQ(g_DefaultCameraId, 0);
    // This id belongs to the room's stored definition. The running room gets its own copy, so what
    // happens during play does not alter what the next start begins from.
    const int32_t definition = Room_Data(0)->m_pViews[0]->cameraId;
    ASSERT_NE(manager.GetCamera(definition), nullptr);
    // The target is an object index here, not an instance id.
    EXPECT_EQ(manager.GetCamera(definition)->m_target, kHero);
    EXPECT_EQ(manager.GetCamera(definition)->m_speedX, 4);

    Room_StartRoom(0, true);
    const int32_t clone = Run_CurrentRoom->m_pViews[0]->cameraId;
    ASSERT_NE(clone, definition);
    ASSERT_NE(manager.GetCamera(clone), nullptr);
    EXPECT_TRUE(manager.GetCamera(clone)->m_roomClone);
    EXPECT_NE(manager.ScriptInstance(), nullptr);
    // A run-time camera never takes a slot of the loaded ones.
    EXPECT_GT(static_cast<int32_t>(Call("camera_create", {}).real), 16);

    // A camera the room slots hold is still found at its own slot.
    EXPECT_EQ(manager.FindIndex(g_DefaultCameraId), g_DefaultCameraId);

    // The camera follows the hero: 4 pixels per update.
    Room_UpdateViews();
    EXPECT_FLOAT_EQ(manager.GetCamera(clone)->m_viewX, 4);

    // Ending the room removes the copies marked m_roomClone, while the definition's cameras must
    // stay for the next time the room starts.
    Room_EndRoom(false);
    EXPECT_EQ(manager.GetCamera(clone), nullptr);
    EXPECT_NE(manager.GetCamera(definition), nullptr);
}

TEST_F(CameraRoomTest, DefaultCameraTakesTheViewAndBecomesActive)
{
    Camera_CreateDefault();
    CCameraManager& manager = CameraManager();
    const int32_t other = manager.CreateCamera()->m_id;
    manager.SetActive(other);
    // The return value is the camera that was active before, so a caller can put it back after
    // drawing with the default one.
    EXPECT_EQ(View_SetupDefaultCamera(0, 0, 320, 240, 0), manager.GetCamera(other));
    const CCamera* camera = manager.Active();
    ASSERT_EQ(camera, manager.GetCamera(g_DefaultCameraId));
    float view[16];
    float projection[16];
    ExpectedOrtho(160, 120, 320, 240, view, projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera->m_view[i], view[i], 1e-4) << i;

    // Another view, then the first again (from the cache): the same matrices.
    View_SetupDefaultCamera(40, 30, 640, 480, 10);
    // The angle changed on the object camera points to, so the default camera is altered in place,
    // not replaced by a new one.
    EXPECT_FLOAT_EQ(camera->m_angle, 10);
    View_SetupDefaultCamera(0, 0, 320, 240, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(camera->m_view[i], view[i], 1e-4) << i;
    // Coming back from the cache has to restore the size and angle too, or the fields would
    // disagree with the matrices.
    EXPECT_FLOAT_EQ(camera->m_viewWidth, 320);
    EXPECT_FLOAT_EQ(camera->m_angle, 0);
    const CullingRect& r = Graphics_GetCullingRect();
    // The culling region must follow as well; 320.999 belongs to the first view, not to the 640
    // wide one set in between.
    EXPECT_NEAR(r.right, 320.999f, 1e-3);
}

TEST_F(CameraRoomTest, AnUpdateScriptReplacesFollowingForThatFrame)
{
    LoadGame(2);
    Room_StartRoom(0, true);
    CCamera* camera = CameraManager().GetCamera(Run_CurrentRoom->m_pViews[0]->cameraId);
    ASSERT_NE(camera, nullptr);
    auto* method = new CScriptRef();
    method->m_pNativeEntry = CountingUpdate;
    TestValue value = Object(method);
    camera->SetUpdateScript(value.get());
    // The counter is a global shared by the tests, so it is cleared right before the update that
    // is measured.
    s_updateRuns = 0;
    Room_UpdateViews();
    EXPECT_EQ(s_updateRuns, 1);
    // While the script runs, the event's object index holds the camera's id, which tells the
    // script which camera it serves.
    EXPECT_EQ(s_updateEventObject, camera->m_id);
    // The hero would have pulled the view to 4, so 0 shows that following was skipped.
    EXPECT_FLOAT_EQ(camera->m_viewX, 0);

    // Setting -1 takes the script off again: the run count stays at 1 and following resumes with
    // its first step of 4.
    TestValue none = Num(-1);
    camera->SetUpdateScript(none.get());
    Room_UpdateViews();
    EXPECT_EQ(s_updateRuns, 1);
    EXPECT_FLOAT_EQ(camera->m_viewX, 4);
    // Overwriting the value lets go of the method before it is deleted, so no value is left
    // holding a freed object.
    value = Num(0);
    delete method;
}

} // namespace
