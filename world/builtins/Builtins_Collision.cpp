/*
 * Answers script queries about what a shape, point or placement meets, how far self is from
 * things, and how plane shapes lie to each other. Handlers read their arguments by position and
 * write the answer into result, while the searching itself is left to the Command_ and Geom_
 * functions. A search has a single form, which passes a null list and returns one instance, and a
 * list form, which goes through ListVariant and List_AppendInstances. Finds travel as instance
 * pointers in a temporary list and become instance references when they reach the script's list.
 * The table at the end ties script names to handlers.
 */
#include "world/builtins/Builtins_Collision.h"

#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "world/geometry/Geometry.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/Run_CommandCollision.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/objects/Run_CommandQuery.h"

#include <algorithm>
#include <cmath>

namespace
{
// Starting value of the minimum in F_DistanceToObject, so it is both the answer when no candidate
// exists and the largest distance that function can report.
constexpr double kNoObjectDistance = 1000000.0;
constexpr double kSnapTolerance = 0.001;
// An instance with even one of these flags set is passed over as a distance candidate.
constexpr uint32_t kNotLive = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// Sort record for the ordered lists. It keeps the id, so the instance need not be looked at again
// after sorting.
struct DistancePair
{
    int32_t id;
    // Squared distance, good for comparing but not a length.
    float distance;
};

// A find becomes an instance reference, but no find becomes the plain number INSTANCE_ID_NOONE, so
// the two outcomes differ in value kind as well as in value.
void ResultInstance(RValue& result, const CInstance* instance)
{
    if (instance != nullptr)
        RValue_FromInstanceId(&result, instance->m_id);
    else
        RValue_FromReal(&result, INSTANCE_ID_NOONE);
}

void ResultNumber(RValue& result, double value)
{
    RValue_FromReal(&result, value);
}

// Runs search into a temporary list, then hands the finds to the list named
// by argument listArg; the result is how many were found. A missing list is
// reported by the lookup and leaves the result unset.
// An ordered argument left out (registered counts can be one short) reads
// as false.
template <typename Search>
void ListVariant(RValue& result, int argc, RValue* args, int listArg, float px, float py, Search&& search)
{
    // Looked up before searching, so a missing list costs no search.
    CDS_List* target = DsList_Get(Arg_GetInt32(args, listArg));
    if (target == nullptr)
        return;
    // The search fills a list of its own because its entries are raw instance pointers, which must
    // be turned into references before script can see them. It also keeps the new finds apart from
    // what target already holds, so the count and the sorting cover this search alone.
    CDS_List found;
    search(&found);
    ResultNumber(result, found.Size());
    const bool ordered = argc > listArg + 1 && Arg_GetBool(args, listArg + 1);
    List_AppendInstances(target, &found, ordered, px, py);
}

// collision_* (x1, y1, x2, y2, obj, prec, notme [, list, ordered]) over a
// box given by its corners.
using BoxSearch = CInstance* (*)(ZqObjectBase*, float, float, float, float, int32_t, bool, bool, CDS_List*);

// The search is a template argument, so one body yields a separate plain function for the
// rectangle, the ellipse and the line, as the table needs. The null list asks for a single
// instance.
template <BoxSearch Search>
void F_CollisionBox(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    ResultInstance(result, Search(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                  Arg_GetFloat(args, 3), Arg_GetInt32(args, 4), Arg_GetBool(args, 5),
                                  Arg_GetBool(args, 6), nullptr));
}

// The reference point of the ordering: the box's centre, or for a line its
// start.
template <BoxSearch Search, bool FromStart>
void F_CollisionBoxList(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    const float x1 = Arg_GetFloat(args, 0);
    const float y1 = Arg_GetFloat(args, 1);
    const float x2 = Arg_GetFloat(args, 2);
    const float y2 = Arg_GetFloat(args, 3);
    // Corners (10, 20) and (30, 60) give the reference point (20, 40); with FromStart it is (10,
    // 20), so finds along a line are ordered from its first end.
    const float px = FromStart ? x1 : (x1 + x2) / 2.0f;
    const float py = FromStart ? y1 : (y1 + y2) / 2.0f;
    // The list is argument 7, straight after the seven search arguments, and the ordered flag is
    // argument 8.
    ListVariant(result, argc, args, 7, px, py,
                [&](CDS_List* found)
                {
                    Search(self, x1, y1, x2, y2, Arg_GetInt32(args, 4), Arg_GetBool(args, 5), Arg_GetBool(args, 6),
                           found);
                });
}

void F_CollisionPoint(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    ResultInstance(result, Command_CollisionPoint(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                                  Arg_GetInt32(args, 2), Arg_GetBool(args, 3), Arg_GetBool(args, 4),
                                                  nullptr));
}

void F_CollisionPointList(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // Arguments 0 to 4 describe the search, so the list is argument 5. The tested point is also
    // the reference for ordering.
    ListVariant(result, argc, args, 5, x, y,
                [&](CDS_List* found)
                {
                    Command_CollisionPoint(self, x, y, Arg_GetInt32(args, 2), Arg_GetBool(args, 3),
                                           Arg_GetBool(args, 4), found);
                });
}

// A circle is the ellipse of its bounding square.
CInstance* CollisionCircle(ZqObjectBase* self, RValue* args, CDS_List* found)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    const float r = Arg_GetFloat(args, 2);
    // A centre of (100, 50) with radius 8 gives the corners (92, 42) and (108, 58).
    return Command_CollisionEllipse(self, x - r, y - r, x + r, y + r, Arg_GetInt32(args, 3), Arg_GetBool(args, 4),
                                    Arg_GetBool(args, 5), found);
}

void F_CollisionCircle(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    ResultInstance(result, CollisionCircle(self, args, nullptr));
}

void F_CollisionCircleList(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    // The circle's centre is the reference point for ordering.
    ListVariant(result, argc, args, 6, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                [&](CDS_List* found) { CollisionCircle(self, args, found); });
}

void F_InstancePlace(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    ResultInstance(result, Command_InstancePlace(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                                                 Arg_GetInt32(args, 2), nullptr));
}

void F_InstancePlaceList(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    ListVariant(result, argc, args, 3, x, y,
                [&](CDS_List* found) { Command_InstancePlace(self, x, y, Arg_GetInt32(args, 2), found); });
}

void F_InstancePosition(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Self is not passed on: this search depends on the point and the object alone.
    ResultInstance(result,
                   Command_InstancePosition(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), nullptr));
}

void F_InstancePositionList(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    ListVariant(result, argc, args, 3, x, y,
                [&](CDS_List* found) { Command_InstancePosition(x, y, Arg_GetInt32(args, 2), found); });
}

// Off the grid by 0.001 or more on an axis whose snap is above 0.
bool OffGrid(double value, double snap)
{
    // A snap of 0 or less switches the test off for that axis, and returning here also keeps the
    // division below from dividing by zero.
    if (snap <= 0.0)
        return false;
    const auto n = static_cast<int64_t>(std::nearbyint(value / snap));
    return std::fabs(value - static_cast<double>(n) * snap) >= kSnapTolerance;
}

// Both axes must be on the grid. A self that is not an instance is reported by
// Builtin_SelfInstance and answers 0.
void F_PlaceSnapped(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    const CInstance* instance = Builtin_SelfInstance(self);
    if (instance == nullptr)
    {
        ResultNumber(result, 0.0);
        return;
    }
    const bool snapped = !OffGrid(instance->m_x, Arg_GetReal(args, 0)) && !OffGrid(instance->m_y, Arg_GetReal(args, 1));
    ResultNumber(result, snapped ? 1.0 : 0.0);
}

// The stored bounds can lag behind the instance, so they are refreshed before being read. Distance
// tests should take boxes from here rather than from the fields.
GeomBox BoxOf(CInstance* instance)
{
    BoundingBox_Refresh(instance);
    return {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom};
}

// Takes the smallest box-to-box distance over the live instances that the id stands for. If self
// is not an instance, the error is reported and result stays as it was.
void F_DistanceToObject(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    CInstance* instance = Builtin_SelfInstance(self);
    if (instance == nullptr)
        return;
    const GeomBox own = BoxOf(instance);
    double best = kNoObjectDistance;
    InstanceIterator it;
    for (it.Begin(Arg_GetInt32(args, 0), self, other, false); ZqObjectBase* o = it.Current(); it.Next())
    {
        // Self can be among the instances iterated, for example when the id names its own object,
        // and must not be measured against itself.
        if (!Collision_IsInstance(o) || o == instance)
            continue;
        auto* candidate = static_cast<CInstance*>(o);
        if ((candidate->m_instanceFlags & kNotLive) == 0)
            best = std::min(best, Geom_BoxDistance(own, BoxOf(candidate)));
    }
    ResultNumber(result, best);
}

void F_DistanceToPoint(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    CInstance* instance = Builtin_SelfInstance(self);
    if (instance == nullptr)
        return;
    const double x = Arg_GetReal(args, 0);
    const double y = Arg_GetReal(args, 1);
    // The point is passed as a box with no width or height, so the same box distance serves both
    // functions.
    ResultNumber(result, Geom_BoxDistance(BoxOf(instance), GeomBox{x, y, x, y}));
}

// Edges count as inside. The first corner must be the left and top one: with x1 above x2 no px
// meets both comparisons and the answer is 0.
void F_PointInRectangle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float px = Arg_GetFloat(args, 0);
    const float py = Arg_GetFloat(args, 1);
    const bool inside = Arg_GetFloat(args, 2) <= px && px <= Arg_GetFloat(args, 4) && Arg_GetFloat(args, 3) <= py &&
                        py <= Arg_GetFloat(args, 5);
    ResultNumber(result, inside ? 1.0 : 0.0);
}

void F_PointInTriangle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Four x, y pairs, handed on in the order the script gave them.
    float a[8];
    for (int i = 0; i < 8; ++i)
        a[i] = Arg_GetFloat(args, i);
    ResultNumber(result, Geom_PointInTriangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]) ? 1.0 : 0.0);
}

// The rim counts as inside: offsets 3 and 4 give a distance of exactly 5, which passes for radius
// 5. A negative radius contains nothing, not even its centre.
void F_PointInCircle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const float dx = Arg_GetFloat(args, 0) - Arg_GetFloat(args, 2);
    const float dy = Arg_GetFloat(args, 1) - Arg_GetFloat(args, 3);
    const float r = Arg_GetFloat(args, 4);
    ResultNumber(result, std::sqrt(dx * dx + dy * dy) <= r ? 1.0 : 0.0);
}

void F_RectangleInRectangle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    float a[8];
    for (int i = 0; i < 8; ++i)
        a[i] = Arg_GetFloat(args, i);
    // The number from the geometry function goes to the script as it is, not reduced to 0 or 1 as
    // in the point tests. The triangle and circle versions below do the same.
    ResultNumber(result, Geom_RectangleInRectangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]));
}

void F_RectangleInTriangle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    float a[10];
    for (int i = 0; i < 10; ++i)
        a[i] = Arg_GetFloat(args, i);
    ResultNumber(result, Geom_RectangleInTriangle(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]));
}

void F_RectangleInCircle(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    float a[7];
    for (int i = 0; i < 7; ++i)
        a[i] = Arg_GetFloat(args, i);
    ResultNumber(result, Geom_RectangleInCircle(a[0], a[1], a[2], a[3], a[4], a[5], a[6]));
}

// Adds the id in the same reference form that the single searches return, so script can treat both
// alike.
void AppendReference(CDS_List* target, int32_t id)
{
    RValue value{};
    RValue_FromInstanceId(&value, id);
    target->Add(&value);
}
} // namespace

// Entries already in target keep their places; ordering applies to the newly added ones. The items
// of found must be pointers to instances that still exist, since their ids and positions are read
// here.
void List_AppendInstances(CDS_List* target, CDS_List* found, bool ordered, float px, float py)
{
    const int32_t count = found->Size();
    if (!ordered)
    {
        for (int32_t i = 0; i < count; ++i)
            AppendReference(target, static_cast<CInstance*>(found->GetItem(i)->ptr)->m_id);
        return;
    }
    // Nothing to sort, and no need to request a block of zero bytes.
    if (count == 0)
        return;
    auto* pairs = static_cast<DistancePair*>(
        MemoryManager::Alloc(sizeof(DistancePair) * static_cast<uint64_t>(count), __FILE__, __LINE__, false));
    for (int32_t i = 0; i < count; ++i)
    {
        const auto* instance = static_cast<const CInstance*>(found->GetItem(i)->ptr);
        // Measured from the instance's position, not from its box, so a large instance that
        // touches the reference point can still sort behind a small one whose position is nearer.
        const float dx = instance->m_x - px;
        const float dy = instance->m_y - py;
        // Squaring keeps the order of distances, so the square root is left out: offsets (3, 4)
        // store 25 and sort ahead of (0, 6), which stores 36.
        pairs[i] = {instance->m_id, dx * dx + dy * dy};
    }
    // std::sort is not stable, so instances at equal distance may come out in either order.
    std::sort(pairs, pairs + count,
              [](const DistancePair& a, const DistancePair& b) { return a.distance < b.distance; });
    for (int32_t i = 0; i < count; ++i)
        AppendReference(target, pairs[i].id);
    // The block is raw memory with no owner object, so it must be freed on this path after the
    // last id is read.
    MemoryManager::Free(pairs);
}

// Each row holds the script name, the handler and the argument count. A handler reads arguments by
// fixed position, so its row's count must change together with it.
const GameFunctionRow g_CollisionBuiltins[] = {
    {"place_snapped", F_PlaceSnapped, 2},
    {"distance_to_point", F_DistanceToPoint, 2},
    {"distance_to_object", F_DistanceToObject, 1},
    {"collision_point", F_CollisionPoint, 5},
    {"collision_point_list", F_CollisionPointList, 7},
    {"collision_rectangle", F_CollisionBox<Command_CollisionRectangle>, 7},
    {"collision_rectangle_list", F_CollisionBoxList<Command_CollisionRectangle, false>, 9},
    {"collision_circle", F_CollisionCircle, 6},
    {"collision_circle_list", F_CollisionCircleList, 8},
    {"collision_ellipse", F_CollisionBox<Command_CollisionEllipse>, 7},
    {"collision_ellipse_list", F_CollisionBoxList<Command_CollisionEllipse, false>, 9},
    {"collision_line", F_CollisionBox<Command_CollisionLine>, 7},
    {"collision_line_list", F_CollisionBoxList<Command_CollisionLine, true>, 9},
    {"instance_position", F_InstancePosition, 3},
    {"instance_position_list", F_InstancePositionList, 4},
    {"instance_place", F_InstancePlace, 3},
    {"instance_place_list", F_InstancePlaceList, 5},
    {"point_in_rectangle", F_PointInRectangle, 6},
    {"point_in_triangle", F_PointInTriangle, 8},
    {"point_in_circle", F_PointInCircle, 5},
    {"rectangle_in_rectangle", F_RectangleInRectangle, 8},
    {"rectangle_in_triangle", F_RectangleInTriangle, 10},
    {"rectangle_in_circle", F_RectangleInCircle, 7},
};
// Computed here because the header declares the array without a size, so other files cannot work
// out its length.
const int32_t g_CollisionBuiltinCount = static_cast<int32_t>(std::size(g_CollisionBuiltins));
