/*
 * Answers shape queries by pairing a per-instance shape test with a source of candidates. A
 * command fills a ShapeQuery on its stack and passes it by reference through the search, so a hit
 * recorded deep inside comes back as the return value. Segments and rectangles go through
 * TreeOrScan, which can narrow the candidates by their tree boxes first, while ellipses and points
 * go straight to Scan. Both routes end in Consider, whose false result stops the search at the
 * first hit when there is no list.
 */
#include "world/objects/Run_CommandCollision.h"

#include "world/objects/CollisionTree.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/Run_CommandQuery.h"

#include <algorithm>
#include <utility>

namespace
{
// The query in progress: who asks, what counts, where hits go.
struct ShapeQuery
{
    ZqObjectBase* self;
    int32_t filter;
    bool notme;
    CDS_List* list;
    CInstance* hit;
};

// True to go on looking.
template <typename Test>
bool Consider(ShapeQuery& q, CInstance* candidate, const Test& test)
{
    // The shape test comes last, so it runs just on candidates that passed the other two checks. A
    // rejected candidate returns true, which means carry on, not hit.
    if (Collision_SkipCandidate(candidate) || (q.notme && candidate == q.self) || !test(candidate))
        return true;
    return Collision_RecordHit(q.list, candidate, &q.hit);
}

template <typename Test>
CInstance* Scan(ShapeQuery& q, const Test& test)
{
    Collision_ScanFilter(q.filter, [&](CInstance* candidate) { return Consider(q, candidate, test); });
    return q.hit;
}

// Tree candidates in tree order, through the nodes that boxTouches accepts.
template <typename BoxTest, typename Test>
CInstance* SearchTree(ShapeQuery& q, const BoxTest& boxTouches, const Test& test)
{
    // Must precede the walk: boxes still waiting for an update would make boxTouches judge
    // instances by where they used to be.
    CollisionTree_FlushDirty();
    if (g_pCollisionTree == nullptr)
        return nullptr;
    g_pCollisionTree->Walk(boxTouches,
                           [&](CInstance* candidate)
                           {
                               // The tree is shared by the objects entered so far, so a touching
                               // box may belong to an object the filter does not name.
                               if (!Collision_FilterMatches(candidate, q.filter))
                                   return true;
                               return Consider(q, candidate, test);
                           });
    return q.hit;
}

// The tree where the filter allows it, else the scan.
template <typename BoxTest, typename Test>
CInstance* TreeOrScan(ShapeQuery& q, const BoxTest& boxTouches, const Test& test)
{
    if (Run_CurrentRoom == nullptr)
        return nullptr;
    CObject* object = nullptr;
    // This call can itself enter instances into the tree, so it has to come before SearchTree.
    switch (CollisionTree_PrepareQuery(q.filter, &object))
    {
    case COLLISION_QUERY_NONE:
        return nullptr;
    case COLLISION_QUERY_TREE:
        return SearchTree(q, boxTouches, test);
    default:
        return Scan(q, test);
    }
}
} // namespace

// Clips the segment to the box's columns, then compares the heights at the two clipped ends. For
// box 10, 10, 19, 19 the limits are 10 and 20. A segment from (0, 0) to (40, 16) has slope 0.4 and
// heights 4 and 8 at those columns, both above the box, so it misses although the two bounding
// ranges overlap. Ending at (40, 20) gives 5 and 10, which touches.
bool CollisionTree_SegmentTouchesBox(const float box[4], float x0, float y0, float x1, float y1)
{
    const float left = box[0];
    const float top = box[1];
    const float right = box[2] + 1.0f;
    const float bottom = box[3] + 1.0f;
    // Both coordinates swap together so the line stays the same; the clipping below relies on x0
    // being the left end.
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The widened right and bottom limits are exclusive, the left and top ones inclusive.
    if (x0 >= right || x1 < left || std::min(y0, y1) >= bottom || top > std::max(y0, y1))
        return false;
    float ya = y0;
    float yb = y1;
    // A vertical segment would divide by zero here, and it needs no clipping because its column
    // has already passed the range test.
    if (x1 > x0)
    {
        const float slope = (y1 - y0) / (x1 - x0);
        if (x0 < left)
            ya = y0 + (left - x0) * slope;
        if (x1 > right)
            yb = y0 + (right - x0) * slope;
    }
    return !((ya < top && yb < top) || (ya >= bottom && yb >= bottom));
}

CInstance* Command_CollisionEllipse(ZqObjectBase* self, float x1, float y1, float x2, float y2, int32_t filter,
                                    bool precise, bool notme, CDS_List* list)
{
    ShapeQuery q{self, filter, notme, list, nullptr};
    return Scan(q, [&](CInstance* i) { return Instance_CollisionEllipse(i, x1, y1, x2, y2, precise); });
}

CInstance* Command_CollisionLine(ZqObjectBase* self, float x1, float y1, float x2, float y2, int32_t filter,
                                 bool precise, bool notme, CDS_List* list)
{
    ShapeQuery q{self, filter, notme, list, nullptr};
    return TreeOrScan(
        q,
        [&](const CollisionRTree::Rect& r)
        {
            const float box[4] = {r.min[0], r.min[1], r.max[0], r.max[1]};
            return CollisionTree_SegmentTouchesBox(box, x1, y1, x2, y2);
        },
        [&](CInstance* i) { return Instance_CollisionLine(i, x1, y1, x2, y2, precise); });
}

CInstance* Command_CollisionPoint(ZqObjectBase* self, float x, float y, int32_t filter, bool precise, bool notme,
                                  CDS_List* list)
{
    ShapeQuery q{self, filter, notme, list, nullptr};
    return Scan(q, [&](CInstance* i) { return Instance_CollisionPoint(i, x, y, precise); });
}

CInstance* Command_CollisionRectangle(ZqObjectBase* self, float x1, float y1, float x2, float y2, int32_t filter,
                                      bool precise, bool notme, CDS_List* list)
{
    ShapeQuery q{self, filter, notme, list, nullptr};
    // The corners may come in either order, but the overlap test needs min below max; the shape
    // test still gets them as passed.
    const CollisionRTree::Rect query{{std::min(x1, x2), std::min(y1, y2)}, {std::max(x1, x2), std::max(y1, y2)}};
    return TreeOrScan(
        q, [&](const CollisionRTree::Rect& r) { return CollisionRTree::Overlap(query, r); },
        [&](CInstance* i) { return Instance_CollisionRectangle(i, x1, y1, x2, y2, precise); });
}

CInstance* Command_InstancePosition(float x, float y, int32_t filter, CDS_List* list)
{
    ShapeQuery q{nullptr, filter, false, list, nullptr};
    return Scan(q, [&](CInstance* i) { return Instance_CollisionPoint(i, x, y, true); });
}

bool Command_PositionMeeting(float x, float y, int32_t filter)
{
    // The null list matters: with a list the result would be null even after hits.
    return Command_InstancePosition(x, y, filter, nullptr) != nullptr;
}
