/*
 * Raises the Outside View and Intersect View Boundary events for each visible view. The areas of
 * all views are worked out first, as four corners plus a bounding rectangle, and then two passes
 * test the instances against them. Upright views need only the rectangle; rotated ones and camera
 * views also test against the edges of the quadrilateral. An instance with a shape is tested by
 * its box, and one without by its position, which can be outside a view but does not cross its
 * edge.
 */
#include "runner/run/Run_DispatchViews.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/camera/Camera_Corners.h"
#include "runner/run/Run_Dispatch.h"
#include "world/objects/Run_Event.h"
#include "world/objects/Run_EventWalk.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kUnrotatedAngle = 1e-4f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

struct Box
{
    float left, top, right, bottom;
};

// Rounds outwards, so the rectangle covers the whole quadrilateral and can serve as a quick first
// rejection.
void BoundCorners(ViewArea* area)
{
    const float* c = area->corners;
    area->left = std::floor(std::min({c[0], c[2], c[4], c[6]}));
    area->top = std::floor(std::min({c[1], c[3], c[5], c[7]}));
    area->right = std::ceil(std::max({c[0], c[2], c[4], c[6]}));
    area->bottom = std::ceil(std::max({c[1], c[3], c[5], c[7]}));
}

void SetRectangle(ViewArea* area, float left, float top, float right, float bottom)
{
    // Corners follow one another round the rectangle, as EdgeSide needs: it joins each corner to
    // the next.
    const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    std::copy(corners, corners + 8, area->corners);
    area->left = left;
    area->top = top;
    area->right = right;
    area->bottom = bottom;
}

// The view's rectangle turned by minus its angle about its centre.
void SetRotated(ViewArea* area, const RoomView& v)
{
    const float cx = v.xview + v.wview * 0.5f;
    const float cy = v.yview + v.hview * 0.5f;
    const float s = std::sin(-v.angle * kDegreesToRadians);
    const float c = std::cos(-v.angle * kDegreesToRadians);
    // Full widths and heights, halved in the loop. A 640 by 480 view at the origin turned by 90
    // has its centre at (320, 240), and its first corner lands at about (80, 560).
    const float offsets[8] = {-v.wview, -v.hview, v.wview, -v.hview, v.wview, v.hview, -v.wview, v.hview};
    for (int i = 0; i < 4; ++i)
    {
        const float dx = offsets[2 * i] * 0.5f;
        const float dy = offsets[2 * i + 1] * 0.5f;
        area->corners[2 * i] = cx + dx * c - dy * s;
        area->corners[2 * i + 1] = cy + dx * s + dy * c;
    }
    BoundCorners(area);
}

// Which side of edge i (corner i to corner i + 1) the point lies on.
float EdgeSide(const ViewArea& a, int edge, float x, float y)
{
    const float* p = a.corners + 2 * edge;
    const float* q = a.corners + 2 * ((edge + 1) % 4);
    // The cross product of the edge and the line to the point: its sign tells the side, and 0
    // means on the edge's line. The modulo above joins the last corner to the first.
    return (y - p[1]) * (q[0] - p[0]) - (x - p[0]) * (q[1] - p[1]);
}

// +1 or -1: the sign that the inside of the quadrilateral has for every edge,
// whichever way round the corners go.
float InsideSign(const ViewArea& a)
{
    const float cx = (a.corners[0] + a.corners[2] + a.corners[4] + a.corners[6]) * 0.25f;
    const float cy = (a.corners[1] + a.corners[3] + a.corners[5] + a.corners[7]) * 0.25f;
    // The average of the corners lies inside a convex quadrilateral, so its side of one edge gives
    // the sign for all four.
    return EdgeSide(a, 0, cx, cy) >= 0.0f ? 1.0f : -1.0f;
}

bool PointInQuad(const ViewArea& a, float x, float y, bool strict)
{
    const float inside = InsideSign(a);
    for (int edge = 0; edge < 4; ++edge)
    {
        const float side = EdgeSide(a, edge, x, y) * inside;
        // A point exactly on an edge is inside, unless strict is set.
        if (side < 0.0f || (strict && side == 0.0f))
            return false;
    }
    return true;
}

bool BoxMissesRect(const Box& b, const ViewArea& a)
{
    // Boxes that only touch the rectangle do not miss it.
    return b.right < a.left || b.left > a.right || b.bottom < a.top || b.top > a.bottom;
}

// Separated by the bounding rectangle or by one of the edges.
bool BoxMissesQuad(const Box& b, const ViewArea& a)
{
    if (BoxMissesRect(b, a))
        return true;
    const float inside = InsideSign(a);
    const float xs[4] = {b.left, b.right, b.right, b.left};
    const float ys[4] = {b.top, b.top, b.bottom, b.bottom};
    for (int edge = 0; edge < 4; ++edge)
    {
        // All four corners of the box must lie beyond the same edge. Corners beyond different
        // edges prove nothing, as a large box may surround the view. The rectangle test above
        // covers the box's own two directions, which the edges of a turned view do not.
        bool allOut = true;
        for (int k = 0; k < 4 && allOut; ++k)
            allOut = EdgeSide(a, edge, xs[k], ys[k]) * inside < 0.0f;
        if (allOut)
            return true;
    }
    return false;
}

bool BoxInsideQuad(const Box& b, const ViewArea& a)
{
    // Four corners inside are enough, because a convex quadrilateral that holds them holds the
    // whole box.
    return PointInQuad(a, b.left, b.top, true) && PointInQuad(a, b.right, b.top, true) &&
           PointInQuad(a, b.right, b.bottom, true) && PointInQuad(a, b.left, b.bottom, true);
}

bool ShapeBox(CInstance* instance, Box* box)
{
    // This call also refreshes the bounding box, so it has to come before the fields are copied.
    // On false the output is left unset.
    if (!Event_InstanceHasShape(instance))
        return false;
    *box = {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom};
    return true;
}

bool OutsideView(CInstance* instance, const ViewArea& a)
{
    Box box;
    if (ShapeBox(instance, &box))
        return a.rotated ? BoxMissesQuad(box, a) : BoxMissesRect(box, a);
    const float x = instance->m_x;
    const float y = instance->m_y;
    if (x < a.left || x > a.right || y < a.top || y > a.bottom)
        return true;
    // The rectangle is larger than a turned view, so a point within it may still be off one of the
    // view's corners.
    return a.rotated && !PointInQuad(a, x, y, false);
}

bool CrossesViewEdge(CInstance* instance, const ViewArea& a)
{
    Box box;
    // A box wholly outside does not count as crossing, unlike in the room's boundary test.
    if (!ShapeBox(instance, &box) || BoxMissesRect(box, a))
        return false;
    if (a.rotated)
        return !BoxMissesQuad(box, a) && !BoxInsideQuad(box, a);
    // Touching an edge counts as crossing: in a view from 0 to 640, a box with its left side at 0
    // crosses, while one from 1 to 639 does not, if its top and bottom are inside too.
    const bool strictlyInside = box.left > a.left && box.right < a.right && box.top > a.top && box.bottom < a.bottom;
    return !strictlyInside;
}
// One pass for all visible views: event firstSubtype + j where the test holds
// for view j.
void DispatchViewEvent(const ViewArea* areas, const bool* visible, int32_t firstSubtype,
                       bool (*test)(CInstance*, const ViewArea&))
{
    // Shared by all views, so an instance created by a handler for one view gets no event for the
    // next views in this pass.
    const uint64_t pass = Run_TakeEventPass();
    for (int32_t j = 0; j < ROOM_VIEW_SLOTS; ++j)
    {
        // The area of a view that is not visible was not filled in and must not be read.
        if (!visible[j])
            continue;
        const int32_t subtype = firstSubtype + j;
        Run_ForEachEventInstance(EVENT_OTHER, subtype, pass,
                                 [&area = areas[j], subtype, test](CInstance* instance)
                                 {
                                     if (test(instance, area))
                                         PerformInstanceEvent(instance, instance, EVENT_OTHER, subtype);
                                 });
    }
}
} // namespace

// On false the area is untouched. The caller has to pass a view index within the room's view
// slots, as it is not checked here.
bool ViewArea_Compute(int32_t view, ViewArea* area)
{
    const CRoom* room = Run_CurrentRoom;
    if (room == nullptr || room->m_viewsEnabled == 0 || room->m_pViews[view] == nullptr ||
        room->m_pViews[view]->visible == 0)
        return false;
    const RoomView& v = *room->m_pViews[view];
    if (g_fFormat2)
    {
        // Camera views count as rotated; a missing camera sees nothing.
        area->rotated = true;
        if (Camera_GetViewCorners(v.cameraId, area->corners))
            BoundCorners(area);
        else
            SetRectangle(area, 0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    area->rotated = std::fabs(v.angle) > kUnrotatedAngle;
    if (area->rotated)
        SetRotated(area, v);
    else
        SetRectangle(area, std::nearbyint(v.xview), std::nearbyint(v.yview), std::nearbyint(v.xview + v.wview),
                     std::nearbyint(v.yview + v.hview));
    return true;
}

void Event_DispatchViews()
{
    ViewArea areas[ROOM_VIEW_SLOTS];
    bool visible[ROOM_VIEW_SLOTS];
    // All areas are fixed before the first event, so a handler that moves a view does not change
    // the tests of this call.
    for (int32_t j = 0; j < ROOM_VIEW_SLOTS; ++j)
        visible[j] = ViewArea_Compute(j, &areas[j]);
    DispatchViewEvent(areas, visible, EVENT_OTHER_OUTSIDE_VIEW0, OutsideView);
    DispatchViewEvent(areas, visible, EVENT_OTHER_BOUNDARY_VIEW0, CrossesViewEdge);
}
