#include "world/objects/Run_CommandPlace.h"

#include "base/console/ReportError.h"
#include "runtime/rollback/Rollback_SessionState.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/Run_CommandQuery.h"

namespace
{
// What a place query tests and collects while the tree is searched.
struct PlaceQuery
{
    CInstance* self;
    int32_t filter;
    bool solidOnly;
    CDS_List* list;
    CInstance* hit;
    // Scans refresh out-of-date boxes as they go; a tree search must not,
    // since a refresh moves tree entries under the search (the flush
    // before it brought every entry up to date).
    bool refresh;
};

// True to go on looking.
bool TryCandidate(PlaceQuery& q, CInstance* candidate)
{
    if (candidate == q.self || candidate->m_id == q.self->m_id || Collision_SkipCandidate(candidate))
        return true;
    if (q.solidOnly ? (candidate->m_instanceFlags & INSTANCE_SOLID) == 0 : !Collision_FilterMatches(candidate, q.filter))
        return true;
    if (!Collision_Instance(q.self, candidate, q.refresh))
        return true;
    return Collision_RecordHit(q.list, candidate, &q.hit);
}

bool TreeCandidate(CInstance* candidate, void* context)
{
    return TryCandidate(*static_cast<PlaceQuery*>(context), candidate);
}

// Searches with self's box at the trial position; the caller flushed first.
void SearchTree(PlaceQuery& q)
{
    q.refresh = false;
    if (g_pCollisionTree == nullptr)
        return;
    const CollisionRTree::Rect r = CollisionTree_InstanceRect(q.self);
    g_pCollisionTree->Search(r.min, r.max, TreeCandidate, &q);
}

void Scan(PlaceQuery& q, int32_t filter)
{
    Collision_ScanFilter(filter, [&q](CInstance* candidate) { return TryCandidate(q, candidate); });
}

// Puts self at (x, y) for one query: the box there is computed without
// touching self's tree entry or the dirty list, and position, box and
// out-of-date flag are put back as they were, so the entry and the box
// still agree afterwards. A trial placement is no move: self does not
// become a collision candidate.
class TrialPosition
{
public:
    TrialPosition(CInstance* instance, float x, float y)
        : m_instance(instance)
        , m_x(instance->m_x)
        , m_y(instance->m_y)
        , m_box{instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom}
        , m_boxDirty(instance->m_instanceFlags & INSTANCE_BBOX_DIRTY)
    {
        if (x == m_x && y == m_y && m_boxDirty == 0)
            return;
        instance->m_x = x;
        instance->m_y = y;
        Compute_BoundingBox(instance, false);
    }
    ~TrialPosition()
    {
        m_instance->m_x = m_x;
        m_instance->m_y = m_y;
        m_instance->m_bboxLeft = m_box[0];
        m_instance->m_bboxTop = m_box[1];
        m_instance->m_bboxRight = m_box[2];
        m_instance->m_bboxBottom = m_box[3];
        m_instance->m_instanceFlags = (m_instance->m_instanceFlags & ~INSTANCE_BBOX_DIRTY) | m_boxDirty;
    }
    TrialPosition(const TrialPosition&) = delete;
    TrialPosition& operator=(const TrialPosition&) = delete;

private:
    CInstance* m_instance;
    float m_x;
    float m_y;
    float m_box[4];
    uint32_t m_boxDirty;
};

// Self at (x, y) against the tree or a scan of the filter. The flush comes
// before the trial placement, so it computes self's box where self really
// stands.
void QueryAt(PlaceQuery& q, float x, float y, bool useTree, int32_t filter)
{
    if (useTree)
        CollisionTree_FlushDirty();
    TrialPosition trial(q.self, x, y);
    if (useTree)
        SearchTree(q);
    else
        Scan(q, filter);
}

CInstance* SelfInstance(ZqObjectBase* self)
{
    if (Collision_IsInstance(self))
        return static_cast<CInstance*>(self);
    ReportError("current self is not an instance");
    return nullptr;
}

// The first instance passing the filter that self touches at (x, y).
CInstance* PlaceQueryAt(CInstance* self, float x, float y, int32_t filter, CDS_List* list)
{
    if (Run_CurrentRoom == nullptr)
        return nullptr;
    CObject* object = nullptr;
    const int32_t mode = CollisionTree_PrepareQuery(filter, &object);
    if (mode == COLLISION_QUERY_NONE)
        return nullptr;
    PlaceQuery q{self, filter, false, list, nullptr, true};
    QueryAt(q, x, y, mode == COLLISION_QUERY_TREE, filter);
    return q.hit;
}
} // namespace

CInstance* Command_InstancePlace(ZqObjectBase* self, float x, float y, int32_t filter, CDS_List* list)
{
    CInstance* instance = SelfInstance(self);
    return instance != nullptr ? PlaceQueryAt(instance, x, y, filter, list) : nullptr;
}

bool Instance_PlaceEmpty(ZqObjectBase* self, float x, float y, int32_t filter)
{
    CInstance* instance = SelfInstance(self);
    return instance == nullptr || PlaceQueryAt(instance, x, y, filter, nullptr) == nullptr;
}

bool Instance_PlaceMeeting(ZqObjectBase* self, int32_t filter, float x, float y)
{
    CInstance* instance = SelfInstance(self);
    return instance != nullptr && PlaceQueryAt(instance, x, y, filter, nullptr) != nullptr;
}

bool Instance_PlaceFree(ZqObjectBase* self, float x, float y)
{
    CInstance* instance = SelfInstance(self);
    if (instance == nullptr || Run_CurrentRoom == nullptr)
        return true;
    PlaceQuery q{instance, COLLISION_FILTER_ALL, true, nullptr, nullptr, true};
    QueryAt(q, x, y, g_RollbackSessionState.running == 0, COLLISION_FILTER_ALL);
    return q.hit == nullptr;
}
