// The tables through which graphics, platform and the runtime's instances
// reach rooms, views, windows and objects: filled with the real services at
// start-up, and answering as if nothing stood above with their defaults.
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/EffectLayers.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/WindowQueries.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CameraTarget.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Window_ViewPorts.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceBounds.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/RoomQueries.h"
#include "world/camera/Camera_Follow.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Effects.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_InstanceWalk.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

#include "tests/support/ScopedHookTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>

namespace {

using NoRooms = ScopedHookTable<RoomQueries>;
using NoWindow = ScopedHookTable<WindowQueries>;
using NoCameraTargets = ScopedHookTable<CameraTarget>;
using NoBounds = ScopedHookTable<InstanceBounds>;
using NoEffectLayers = ScopedHookTable<EffectLayers>;

// A running room of 1280 x 960 at 45 steps a second whose view 2 is shown
// on the application surface through camera 7, view 3 shown on a surface of
// its own; a 640 x 480 window with no view records and the application
// surface filling it.
class LayerHooksViews : public ::testing::Test
{
protected:
    // Saves each global before changing it. The view ports in particular must be copied before
    // Window_InitViewPorts resets them.
    void SetUp() override
    {
        m_room.m_width = 1280;
        m_room.m_height = 960;
        m_room.m_speed = 45;
        m_room.m_pViews[2]->visible = 1;
        m_room.m_pViews[2]->cameraId = 7;
        m_room.m_pViews[3]->visible = 1;
        // A surface of its own makes viewOnSurface answer false for view 3 although it is visible.
        // View 2 keeps its default surface and so counts as shown on the application surface.
        m_room.m_pViews[3]->surfaceId = 4;
        m_savedRoom = Run_CurrentRoom;
        Run_CurrentRoom = &m_room;
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = false;
        m_savedWindow = g_WindowState;
        g_WindowState.windowedWidth = 640;
        g_WindowState.windowedHeight = 480;
        m_savedApp = g_AppSurface;
        std::copy(std::begin(g_ViewPorts), std::end(g_ViewPorts), m_savedPorts);
        m_savedPortCount = g_ViewPortActiveCount;
        Window_InitViewPorts();
        g_AppSurface.keepAspect = 0;
    }

    // Puts back every global that SetUp replaced, including view records a test has registered
    // since.
    void TearDown() override
    {
        // m_room is destroyed with the fixture, so the global pointer must stop referring to it
        // here.
        Run_CurrentRoom = m_savedRoom;
        g_fFormat2 = m_savedFormat2;
        g_WindowState = m_savedWindow;
        g_AppSurface = m_savedApp;
        std::copy(std::begin(m_savedPorts), std::end(m_savedPorts), g_ViewPorts);
        g_ViewPortActiveCount = m_savedPortCount;
    }

    CRoom m_room;
    CRoom* m_savedRoom = nullptr;
    bool m_savedFormat2 = false;
    WindowState m_savedWindow;
    AppSurfaceState m_savedApp;
    ViewPortRecord m_savedPorts[kViewPortCount];
    int32_t m_savedPortCount = 0;
};

// Compares function pointers without calling them; the tests below check what the functions
// answer.
TEST_F(LayerHooksViews, StartUpFillsEveryTableWithTheServicesAbove)
{
    const RoomQueries& room = HookTable<RoomQueries>::Current();
    EXPECT_EQ(room.hasRoom, &Room_HasCurrent);
    EXPECT_EQ(room.width, &Room_GetWidth);
    EXPECT_EQ(room.height, &Room_GetHeight);
    EXPECT_EQ(room.speed, &Room_GetSpeed);
    EXPECT_EQ(room.currentView, &Room_GetCurrentView);
    EXPECT_EQ(room.viewOnSurface, &Room_ViewOnSurface);
    EXPECT_EQ(room.viewCamera, &Room_ViewCamera);
    const WindowQueries& window = HookTable<WindowQueries>::Current();
    EXPECT_EQ(window.width, &Window_GetWidth);
    EXPECT_EQ(window.height, &Window_GetHeight);
    EXPECT_EQ(window.roomToScreenInView, &Window_RoomToScreenInView);
    EXPECT_EQ(HookTable<CameraTarget>::Current().followedInstance, &Camera_FollowedInstance);
    EXPECT_EQ(HookTable<InstanceBounds>::Current().computeBoundingBox, &Compute_BoundingBox);
    const EffectLayers& layers = HookTable<EffectLayers>::Current();
    EXPECT_EQ(layers.setUp, &Layer_SetUpRoomEffects);
    EXPECT_EQ(layers.clear, &Layer_ClearRoomEffects);
    EXPECT_EQ(layers.step, &Layer_StepRoomEffects);
    EXPECT_EQ(layers.callEvent, &Layer_CallRoomEffects);
    EXPECT_EQ(HookTable<EventPerformer>::Current().performInstanceEvent, &PerformInstanceEvent);
}

TEST_F(LayerHooksViews, RoomQueriesReadTheCurrentRoomOrNoRoomByDefault)
{
    // The fixture does not save the current view, so this test does. The value 5 differs from the
    // default answer 0, which keeps the two cases apart.
    const int32_t savedView = g_ViewCurrent;
    g_ViewCurrent = 5;
    struct Case
    {
        // One row of expected answers, first with the real room queries and then with the
        // defaults. View 3 was given no camera and -1 is no view, so both give camera -1 even when
        // a room is running.
        bool installed;
        bool hasRoom;
        int32_t width, height, speed, currentView;
        bool onSurface2, onSurface3, onSurface8;
        int32_t camera2, camera3, cameraMinus1;
    };
    for (const Case c : {Case{true, true, 1280, 960, 45, 5, true, false, false, 7, -1, -1},
                         Case{false, false, 0, 0, 0, 0, false, false, false, -1, -1, -1}}) {
        SCOPED_TRACE(c.installed ? "installed" : "default");
        // Holds the default table for one pass of the loop when emplaced; its destructor ends the
        // swap before the next pass.
        std::optional<NoRooms> none;
        if (!c.installed)
            none.emplace();
        // Fetched after the possible swap, so that the calls below go to the table chosen for this
        // case.
        const RoomQueries& q = HookTable<RoomQueries>::Current();
        EXPECT_EQ(q.hasRoom(), c.hasRoom);
        EXPECT_EQ(q.width(), c.width);
        EXPECT_EQ(q.height(), c.height);
        EXPECT_EQ(q.speed(), c.speed);
        EXPECT_EQ(q.currentView(), c.currentView);
        EXPECT_EQ(q.viewOnSurface(2), c.onSurface2);
        EXPECT_EQ(q.viewOnSurface(3), c.onSurface3);
        EXPECT_EQ(q.viewOnSurface(8), c.onSurface8);
        EXPECT_EQ(q.viewCamera(2), c.camera2);
        EXPECT_EQ(q.viewCamera(3), c.camera3);
        EXPECT_EQ(q.viewCamera(-1), c.cameraMinus1);
    }
    g_ViewCurrent = savedView;
}

TEST_F(LayerHooksViews, PlatformAndGraphicsSeeNoRoomWithTheDefaults)
{
    // Without views the window spans the room: (320, 240) of the 640 x 480
    // window is the room's middle; without a room it stays the point.
    const WindowPoint inRoom = Window_ScreenToRoom(320, 240);
    // The room is twice the window's size each way: 320 * 1280 / 640 = 640 and 240 * 960 / 480 =
    // 480.
    EXPECT_EQ(inRoom.x, 640);
    EXPECT_EQ(inRoom.y, 480);
    // With a null instance the rate comes from the room's speed, 45; without a room, below, it
    // falls back to 30.
    EXPECT_FLOAT_EQ(CSkeletonInstance::FramesPerSecond(nullptr), 45.0f);

    const NoRooms none;
    const WindowPoint unmapped = Window_ScreenToRoom(320, 240);
    EXPECT_EQ(unmapped.x, 320);
    EXPECT_EQ(unmapped.y, 240);
    EXPECT_FLOAT_EQ(CSkeletonInstance::FramesPerSecond(nullptr), 30.0f);
    EXPECT_EQ(Window_ViewAtPoint(10, 10), -1);
}

// A plain function, since the table's entries are function pointers. With WideHeight it gives a
// window wider in proportion than the 640 x 480 surface.
int32_t WideWidth()
{
    return 1000;
}

int32_t WideHeight()
{
    return 600;
}

TEST_F(LayerHooksViews, TheApplicationSurfaceReadsTheWindowSizeThroughItsTable)
{
    g_AppSurface.width = 640;
    g_AppSurface.height = 480;
    g_AppSurface.keepAspect = 1;
    {
        // Declared before the Install below so that leaving the block also undoes that second
        // table.
        const NoWindow none;
        WindowQueries wide;
        wide.width = WideWidth;
        wide.height = WideHeight;
        HookTable<WindowQueries>::Install(wide);
        // Bars left and right of the 4:3 surface in the 1000 x 600 window.
        const AppSurfaceRect rect = AppSurface_GetPosition();
        // The smaller scale wins: 1000 / 640 is 1.5625 but 600 / 480 is 1.25. The surface becomes
        // 800 x 600, and the 200 columns left over are split into bars of 100, giving x from 100
        // to 900.
        EXPECT_EQ(rect.x1, 100);
        EXPECT_EQ(rect.y1, 0);
        EXPECT_EQ(rect.x2, 900);
        EXPECT_EQ(rect.y2, 600);
    }
    {
        const NoWindow none;
        const AppSurfaceRect rect = AppSurface_GetPosition();
        // The default window has no size, so keeping the aspect must still give an empty
        // rectangle.
        EXPECT_EQ(rect.x1, 0);
        EXPECT_EQ(rect.x2, 0);
        EXPECT_EQ(rect.y2, 0);
    }
}

TEST_F(LayerHooksViews, RoomPointsMapThroughViewRecordsOrStayRounded)
{
    // View record 0 shows (100, 50)-(420, 290) on the 640 x 480 port.
    ViewPort_Register(0, 0, 0, 640, 480, 100, 50, 320, 240, 0, 0, -1);
    // The view is scaled by two and offset by its corner: (260 - 100) * 640 / 320 = 320 and (170 -
    // 50) * 480 / 240 = 240.
    const WindowPoint mapped = HookTable<WindowQueries>::Current().roomToScreenInView(0, 260.0f, 170.0f);
    EXPECT_EQ(mapped.x, 320);
    EXPECT_EQ(mapped.y, 240);
    {
        const NoWindow none;
        // The registered view record is ignored now. 259.6 goes up to 260 and 170.4 down to 170,
        // so the point is rounded to nearest and not cut off.
        const WindowPoint rounded = HookTable<WindowQueries>::Current().roomToScreenInView(0, 259.6f, 170.4f);
        EXPECT_EQ(rounded.x, 260);
        EXPECT_EQ(rounded.y, 170);
    }
}

// A camera of 320 x 240 that jumps to keep instance 100731 at (600, 400)
// 32 pixels from its edges; the instance's box is out of date.
TEST_F(LayerHooksViews, CamerasFollowTheirTargetOnlyWhenTheObjectsAnswer)
{
    auto* hero = new CInstance(600.0f, 400.0f, 100731, -1, false);
    // The camera stores its target as an id, so the instance has to be in the id table to be
    // found.
    Instance_IdTable().Insert(hero->m_id, hero);
    // Updates a fresh camera once with either table switched to its defaults, and returns the
    // view's position and whether the box is still marked out of date.
    auto follow = [hero](bool targets, bool bounds) {
        std::optional<NoCameraTargets> noTargets;
        std::optional<NoBounds> noBounds;
        if (!targets)
            noTargets.emplace();
        if (!bounds)
            noBounds.emplace();
        // Set on every call, because an earlier one may have brought the box up to date and
        // cleared the flag.
        hero->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        CCamera camera;
        camera.m_viewWidth = 320.0f;
        camera.m_viewHeight = 240.0f;
        camera.m_borderX = camera.m_borderY = 32.0f;
        camera.m_speedX = camera.m_speedY = -1.0f;
        camera.m_target = hero->m_id;
        camera.Update();
        return std::tuple{camera.m_viewX, camera.m_viewY, (hero->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0};
    };
    // The view moves just far enough to leave the border beyond the hero: 600 + 32 - 320 = 312 and
    // 400 + 32 - 240 = 192.
    EXPECT_EQ(follow(true, true), std::tuple(312.0f, 192.0f, false));
    // Without the bounds service the camera still follows, but the box stays marked out of date.
    EXPECT_EQ(follow(true, false), std::tuple(312.0f, 192.0f, true));
    // With no target answered the view stays at its start and the box is never asked for, so its
    // flag remains set although the bounds service is there.
    EXPECT_EQ(follow(false, true), std::tuple(0.0f, 0.0f, true));
    // Empties the instance tables so that the hero does not remain for later tests.
    Instance_DeleteAll();
}

TEST_F(LayerHooksViews, ASavedInstanceHasItsBoxBroughtUpToDateOnlyWhenTheObjectsAnswer)
{
    for (const bool installed : {true, false}) {
        std::optional<NoBounds> none;
        if (!installed)
            none.emplace();
        // Made anew in each pass, so the box computed with the real service cannot carry over to
        // the default case.
        CInstance instance(0.0f, 0.0f, 100732, -1, false);
        instance.m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        IBuffer buffer(64, BUFFER_GROW, 1);
        instance.Serialise(&buffer);
        // Saving clears the flag exactly when the bounds service is installed; with the defaults
        // it still runs but leaves the flag set.
        EXPECT_EQ((instance.m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0, !installed);
    }
}

TEST_F(LayerHooksViews, WithoutRoomLayersTheEffectsStillCountTheirFrames)
{
    const NoEffectLayers none;
    // The counter is static and may have been advanced by earlier tests, so the check is relative
    // to its value now.
    const int32_t frame = EffectsManager::Frame();
    EffectsManager::Step(&m_room);
    // Takes a null room with the default table and must not count a frame: Step alone accounts for
    // the expected + 1.
    EffectsManager::CallRoomEvent(nullptr, "room_start", false);
    EXPECT_EQ(EffectsManager::Frame(), frame + 1);
}

} // namespace
