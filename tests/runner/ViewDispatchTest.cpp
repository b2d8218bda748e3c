/*
 * Checks which events an instance raises against view 0 of a room. The fixture makes its own room
 * the current one and gives one object two handlers that write to a shared log. Run places one
 * instance, dispatches, removes the instance and returns the logged subtypes, which the tests
 * compare with a table. The tables vary the position, the view's angle and whether the instance
 * has a shape or counts as a point.
 */
#include "base/gamedata/GameData_Header.h"
#include "runner/run/Run_Dispatch.h"
#include "runner/run/Run_DispatchViews.h"
#include "runtime/code/CurrentEvent.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include "tests/runner/EventTestWorld.h"
#include "tests/world/TestMaskSprites.h"

#include <string>

namespace
{
std::vector<std::string> s_log;

void Log(ZqObjectBase* self, ZqObjectBase*)
{
    s_log.push_back(std::to_string(g_EventSubtype) + " " + std::to_string(static_cast<CInstance*>(self)->m_id));
}

// A current room whose view 0 shows (0, 0) .. (50, 50); the instances'
// sprite is 10 x 10.
class ViewDispatch : public EventTestWorld
{
protected:
    void SetUp() override
    {
        EventTestWorld::SetUp();
        s_log.clear();
        g_fFormat2 = false;
        m_savedRoom = Run_CurrentRoom;
        Run_CurrentRoom = &m_room;
        m_room.m_viewsEnabled = 1;
        RoomView& view = *m_room.m_pViews[0];
        view.visible = 1;
        view.wview = 50.0f;
        view.hview = 50.0f;
        m_sprites.Add(0, 0, 0, 10, 10);
        m_object = AddObject();
        AddEvent(m_object, EVENT_OTHER, EVENT_OTHER_OUTSIDE_VIEW0, Log);
        AddEvent(m_object, EVENT_OTHER, EVENT_OTHER_BOUNDARY_VIEW0, Log);
        PrepareEvents();
    }
    void TearDown() override
    {
        // The global still points at m_room, a member that dies with the fixture, so the earlier
        // room goes back first.
        Run_CurrentRoom = m_savedRoom;
        EventTestWorld::TearDown();
    }

    // Without a shape the instance gets no sprite here and is left as a bare point at (x, y).
    CInstance* Place(float x, float y, bool shaped)
    {
        CInstance* instance = AddInstance(m_object);
        if (shaped)
            PlaceWithSprite(*instance, 0, x, y);
        instance->m_x = x;
        instance->m_y = y;
        return instance;
    }

    std::vector<std::string> Run(float x, float y, bool shaped)
    {
        s_log.clear();
        CInstance* instance = Place(x, y, shaped);
        Event_DispatchViews();
        // Unlinked and marked deleted, so that the next case in a loop is not answered by this
        // instance too.
        Instance_Unlink(instance);
        instance->m_instanceFlags |= INSTANCE_DELETED;
        std::vector<std::string> subtypes;
        // Log writes "subtype id"; the cut at the space turns "40 7" into "40", since ids differ
        // from case to case.
        for (const std::string& line : s_log)
            subtypes.push_back(line.substr(0, line.find(' ')));
        return subtypes;
    }

    CRoom m_room;
    CRoom* m_savedRoom = nullptr;
    TestMaskSprites m_sprites;
    int32_t m_object = -1;
};

using Subtypes = std::vector<std::string>;

TEST_F(ViewDispatch, UnrotatedViewTellsOutsideAndEdgeCrossing)
{
    // The view spans 0 to 50 both ways. At x 45 the sprite covers 45 to 55 and crosses the edge at
    // 50, giving 50; at x 70 it starts beyond that edge, giving 40.
    const struct
    {
        float x, y;
        bool shaped;
        Subtypes expected;
    } cases[] = {
        {20, 20, true, {}},          // wholly inside
        {45, 20, true, {"50"}},      // across the right edge
        {0, 20, true, {"50"}},       // touching the left edge counts as crossing
        {70, 20, true, {"40"}},      // wholly outside
        {20, 20, false, {}},         // a point inside: no boundary event without a shape
        {60, 20, false, {"40"}},     // a point outside
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.shaped ? " shaped" : " point"));
        EXPECT_EQ(Run(c.x, c.y, c.shaped), c.expected);
    }
}

TEST_F(ViewDispatch, RotatedViewTestsAgainstItsCorners)
{
    // Turned by 45 degrees: a diamond about (25, 25) reaching about 35 out.
    m_room.m_pViews[0]->angle = 45.0f;
    ViewArea area;
    ASSERT_TRUE(ViewArea_Compute(0, &area));
    EXPECT_TRUE(area.rotated);
    // Half the diagonal is 25 * 1.414, about 35.36, so the diamond runs from -10.36 to 60.36; the
    // bounds are those values rounded outward.
    EXPECT_EQ(area.left, -11.0f);
    EXPECT_EQ(area.right, 61.0f);

    // A spot is on the diamond when its x and y distances from 25 add up to at most 35.36. The
    // sprite at (-8, -8) comes no nearer than (2, 2), where they add up to 46, so it is outside
    // although it lies within the bounds.
    const struct
    {
        float x, y;
        bool shaped;
        Subtypes expected;
    } cases[] = {
        {20, 20, true, {}},       // near the centre
        {-8, -8, true, {"40"}},   // in the bounding square's corner, off the diamond
        {-8, 20, true, {"50"}},   // over the left tip
        {-5, -5, false, {"40"}},  // a point off the diamond
        {25, 0, false, {}},       // a point on it
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.shaped ? " shaped" : " point"));
        EXPECT_EQ(Run(c.x, c.y, c.shaped), c.expected);
    }
}

TEST_F(ViewDispatch, HiddenViewsAndDisabledViewsRaiseNothing)
{
    m_room.m_pViews[0]->visible = 0;
    EXPECT_TRUE(Run(70, 70, true).empty());
    // Shown again, so that the second check rests on the room's switch alone.
    m_room.m_pViews[0]->visible = 1;
    m_room.m_viewsEnabled = 0;
    EXPECT_TRUE(Run(70, 70, true).empty());
}
} // namespace
