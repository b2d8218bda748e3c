/*
 * Gives script the means to create, copy, change, destroy, find, count, activate and deactivate
 * instances, and to test positions. Handlers settle arguments, defaults and the self and other
 * keywords, then hand the work to the Command_ and Instance_ functions. Three state flags decide
 * which instances take part, and the helpers at the top apply them. Bulk activation and
 * deactivation first gather instances in a vector, because changing an instance's state can
 * disturb the lists being walked. The functions after the table are shared with other builtins and
 * with translated code.
 */
#include "world/builtins/Builtins_Instance.h"

#include "runtime/rollback/Rollback_SessionState.h"
#include "world/instances/Run_Command_Instance.h"
#include "world/objects/Run_CommandCollision.h"
#include "world/objects/Run_Event.h"
#include "runtime/code/ArgGetters.h"
#include "base/console/ReportError.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/PendingActivation.h"
#include "world/builtins/InstanceSnapshots.h"
#include "world/builtins/Instance_DestroyById.h"
#include "world/instances/InstanceActivation.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "runtime/objects/InstanceIterator.h"
#include "world/objects/ObjectTable.h"
#include "world/objects/Run_CommandQuery.h"
#include "graphics/sprites/SpriteMasks.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Table.h"

#include <cmath>
#include <vector>

namespace {

// Live means that none of these flags is set. Comparing the masked flags with INSTANCE_DEACTIVATED
// picks out instances that are deactivated and neither deleted nor excluded.
constexpr uint32_t kNotLive = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;
// Leaves out the deactivated flag, so that an instance which was merely deactivated can still be
// brought back.
constexpr uint32_t kDeadOrDeferred = INSTANCE_DELETED | INSTANCE_EXCLUDED;
// Occupies bits above the low 32, leaving those free for the instance id.
constexpr uint64_t kInstanceRefBits = 0x7FF8000000000000ull;

// Must hold before an object is cast to CInstance, since self and other may be null or another
// kind of object.
bool IsInstance(const ZqObjectBase* object)
{
    return object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE;
}

bool IsLive(const CInstance* instance)
{
    return (instance->m_instanceFlags & kNotLive) == 0;
}

// Folds null, non-instance and not live into one null answer, so callers need a single check.
CInstance* AsLiveInstance(ZqObjectBase* object)
{
    return IsInstance(object) && IsLive(static_cast<CInstance*>(object)) ? static_cast<CInstance*>(object) : nullptr;
}

void ResultInstance(RValue& result, const CInstance* instance)
{
    if (instance != nullptr)
        RValue_FromInstanceId(&result, instance->m_id);
    else
        RValue_FromReal(&result, INSTANCE_ID_NOONE);
}

// Calls visit for each live instance that the iteration over id meets; visit
// returns false to stop.
template <typename Visit>
void ForEachLive(int32_t id, ZqObjectBase* self, ZqObjectBase* other, Visit&& visit)
{
    InstanceIterator it;
    for (it.Begin(id, self, other, false); ZqObjectBase* o = it.Current(); it.Next()) {
        CInstance* instance = AsLiveInstance(o);
        if (instance != nullptr && !visit(instance))
            return;
    }
}

// The struct passed as fifth creation argument, or null (reported unless it
// is a struct).
ZqObjectBase* CreationStruct(int argc, RValue* args)
{
    if (argc < 5)
        return nullptr;
    if (RValue_GetKind(&args[4]) != VALUE_OBJECT) {
        ReportError("argument 5 needs to be a struct");
        return nullptr;
    }
    return args[4].pObj;
}

// An instance that is already active also passes this test and reaches Instance_Activate.
void ActivateUnlessDead(ZqObjectBase* object)
{
    if (!IsInstance(object))
        return;
    auto* instance = static_cast<CInstance*>(object);
    if ((instance->m_instanceFlags & kDeadOrDeferred) == 0)
        Instance_Activate(instance);
}

// Whether a box lies wholly to one side of the region.
bool Outside(float left, float top, float right, float bottom, float l, float t, float r, float b)
{
    // The comparisons are strict, so boxes that share just an edge are not outside each other: a
    // box whose left is 110 still meets a region whose right is 110.
    return t > bottom || top > b || l > right || left > r;
}

// Holds edges, not a size.
struct Region
{
    float left, top, right, bottom;
};

Region ReadRegion(RValue* args)
{
    const float left = Arg_GetFloat(args, 0);
    const float top = Arg_GetFloat(args, 1);
    // Script passes left, top, width and height: 10, 20, 100, 50 becomes the edges 10, 20, 110,
    // 70.
    return Region{left, top, left + Arg_GetFloat(args, 2), top + Arg_GetFloat(args, 3)};
}

bool BoxOutside(CInstance* i, const Region& r)
{
    // The stored box is out of date while this flag is set, and testing it as it stands would
    // judge the instance by its old bounds.
    if ((i->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        BoundingBox_Refresh(i);
    return Outside(r.left, r.top, r.right, r.bottom, i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom);
}

void F_InstanceCreateDepth(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ZqObjectBase* variables = CreationStruct(argc, args);
    // Script order is x, y, depth, object, whereas the command takes the object first.
    CInstance* created = Command_InstanceCreateDepth(Arg_GetInt32(args, 3), Arg_GetFloat(args, 0),
                                                     Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), nullptr, variables);
    RValue_FromInstanceId(&result, created != nullptr ? created->m_id : INSTANCE_ID_SELF);
}

void F_InstanceCreateLayer(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    ZqObjectBase* variables = CreationStruct(argc, args);
    const int32_t object = Arg_GetInt32(args, 3);
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // The layer may be given by name or by number, and the value kind decides which. A string must
    // take the first branch, as the other reads the argument as an integer.
    CInstance* created =
        RValue_GetKind(&args[2]) == VALUE_STRING
            ? Command_InstanceCreateLayerNamed(object, x, y, Arg_GetString(args, 2), nullptr, variables)
            : Command_InstanceCreateLayer(object, x, y, Arg_GetInt32(args, 2), nullptr, variables);
    RValue_FromInstanceId(&result, created != nullptr ? created->m_id : INSTANCE_ID_NOONE);
}

void F_InstanceCopy(RValue& result, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // Set first, so that both early exits below, no room or a self that is not an instance, answer
    // -1.
    RValue_FromReal(&result, -1.0);
    if (Run_CurrentRoom == nullptr || !IsInstance(self))
        return;
    const bool runEvents = Arg_GetBool(args, 0);
    auto* source = static_cast<CInstance*>(self);
    // The copy gets a new id from the room at construction; the copying that follows must not be
    // allowed to replace it.
    auto* copy = new CInstance(source->m_x, source->m_y, Room_NextInstanceId(), source->m_objectIndex, false);
    const int32_t id = copy->m_id;
    Instance_CopyFrom(copy, source, true);
    // Put back after Instance_CopyFrom so that the copy cannot end up sharing its source's id.
    copy->m_id = id;
    // The source's layer flag does not hold for the copy, which has not been placed on a layer
    // itself. It is cleared before the room takes the instance in.
    copy->m_instanceFlags &= ~INSTANCE_ON_LAYER;
    Run_CurrentRoom->AddExistingInstance(copy);
    // The room's contents have changed, so snapshots taken earlier no longer match them.
    InstanceSnapshots_MarkStale();
    if (runEvents) {
        // Runs once the copy is in the room, with the copy as both self and other. Pre-create
        // comes before create, and the created flag is set after both. Without runEvents neither
        // the events nor the flag assignment happen.
        PerformInstanceEvent(copy, copy, EVENT_PRE_CREATE, 0);
        PerformInstanceEvent(copy, copy, EVENT_CREATE, 0);
        copy->m_instanceFlags |= INSTANCE_CREATED;
    }
    RValue_FromInstanceId(&result, copy->m_id);
}

void F_InstanceChange(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (IsInstance(self)) {
        const CObject* object = static_cast<CInstance*>(self)->m_pObject;
        // While the rollback session is in a read-only stretch, an instance of a managed object
        // must keep its object, so the call is reported and dropped before the command sees it.
        if (object != nullptr && (object->m_flags & OBJECT_MANAGED) != 0 && g_RollbackSessionState.readOnlyDepth > 0) {
            ReportError("Unable to change managed object: %s", Object_Name(object->m_index));
            return;
        }
    }
    Command_InstanceChange(self, Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

// With no arguments this destroys self and runs its event; a second argument of false leaves the
// event out.
void F_InstanceDestroy(RValue&, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    const int32_t id = argc > 0 ? Arg_GetInt32(args, 0) : INSTANCE_ID_SELF;
    const bool runEvent = argc > 1 ? Arg_GetBool(args, 1) : true;
    Instance_DestroyById(self, other, id, runEvent, false);
}

void F_InstanceExists(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromReal(&result, 0.0);
    const uint32_t kind = RValue_GetKind(&args[0]);
    // Other kinds, such as strings, answer 0 here without being converted, so asking about an
    // unsuitable value is not an error.
    if (kind != VALUE_REAL && kind != VALUE_INT32 && kind != VALUE_INT64 && kind != VALUE_REF && kind != VALUE_BOOL)
        return;
    bool found = false;
    ForEachLive(RValue_ToInt32(&args[0]), self, other, [&found](CInstance*) {
        found = true;
        // One live match settles the question, so the iteration stops.
        return false;
    });
    RValue_FromReal(&result, found ? 1.0 : 0.0);
}

void F_InstanceNumber(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const int32_t id = Arg_GetInt32(args, 0);
    int32_t count = 0;
    // The counting command receives just an id and cannot know who self and other are, so those
    // keywords are settled here and count 1 or 0.
    if (id == INSTANCE_ID_SELF)
        count = AsLiveInstance(self) != nullptr ? 1 : 0;
    else if (id == INSTANCE_ID_OTHER)
        count = AsLiveInstance(other) != nullptr ? 1 : 0;
    else
        count = Command_InstanceNumber(id);
    RValue_FromReal(&result, count);
}

void F_InstanceFind(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    const int32_t object = Arg_GetInt32(args, 0);
    int32_t n = Arg_GetInt32(args, 1);
    CInstance* found = nullptr;
    if (n >= 0) {
        ForEachLive(object, self, other, [&](CInstance* i) {
            // Counts down over live instances. With n = 2 the first two visits lower it to 0 and
            // the third is taken. Instances that are not live do not use up a position. A negative
            // n skips the search and answers noone.
            if (n-- > 0)
                return true;
            found = i;
            return false;
        });
    }
    ResultInstance(result, found);
}

void F_InstanceNearest(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ResultInstance(result,
                   Command_InstanceNearest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

void F_InstanceFurthest(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    ResultInstance(result,
                   Command_InstanceFurthest(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2)));
}

// Walks the active list from its head, so the cost grows with n. The answer is a plain number, not
// a reference, and positions count list entries without checking whether they are live.
void F_InstanceIdGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, INSTANCE_ID_NOONE);
    const int32_t n = Arg_GetInt32(args, 0);
    if (Run_CurrentRoom == nullptr || n < 0 || n >= Run_CurrentRoom->m_active.Count())
        return;
    CInstance* i = Run_CurrentRoom->m_active.Head();
    for (int32_t k = 0; k < n && i != nullptr; ++k)
        i = Run_CurrentRoom->m_active.Next(i);
    if (i != nullptr)
        RValue_FromReal(&result, i->m_id);
}

void F_InstanceDeactivateAll(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    const bool notMe = Arg_GetBool(args, 0);
    // Deactivation marks the snapshot stale: walk a copy.
    const std::vector<CInstance*> active = InstanceSnapshots_Active();
    for (CInstance* i : active) {
        if (IsLive(i))
            Instance_Deactivate(i);
    }
    // Self was deactivated along with the others and is now brought back, unless it is deleted or
    // excluded.
    if (notMe)
        ActivateUnlessDead(self);
}

// Targets are gathered first because deactivating during the iteration could change what the
// iterator is walking.
void F_InstanceDeactivateObject(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    std::vector<CInstance*> targets;
    ForEachLive(Arg_GetInt32(args, 0), self, other, [&targets](CInstance* i) {
        targets.push_back(i);
        return true;
    });
    for (CInstance* i : targets)
        Instance_Deactivate(i);
}

void F_InstanceDeactivateRegion(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (Run_CurrentRoom == nullptr)
        return;
    const Region region = ReadRegion(args);
    const bool inside = Arg_GetBool(args, 4);
    const bool notMe = Arg_GetBool(args, 5);
    std::vector<CInstance*> targets;
    auto consider = [&](const RoomInstanceList& list) {
        for (CInstance* i = list.Head(); i != nullptr; i = list.Next(i)) {
            // With inside true, a box touching the region gives false != true and is taken. With
            // inside false, a box wholly outside gives true != false and is taken. A box that
            // straddles the border counts as inside.
            if (IsLive(i) && BoxOutside(i, region) != inside)
                targets.push_back(i);
        }
    };
    consider(Run_CurrentRoom->m_active);
    // Activation can clear the deactivated flag while an instance is still queued, as
    // F_InstanceActivateAll does, so a live instance may still be found in the inactive list. The
    // live test skips the truly deactivated ones there.
    if (PendingActivation_Count() > 0)
        consider(Run_CurrentRoom->m_inactive);
    for (CInstance* i : targets)
        Instance_Deactivate(i);
    if (notMe)
        ActivateUnlessDead(self);
}

void F_InstanceActivateAll(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Works on a copy of the snapshot, since the loop changes the very state the snapshot
    // describes.
    const std::vector<CInstance*> deactivated = InstanceSnapshots_Deactivated();
    for (CInstance* i : deactivated) {
        if ((i->m_instanceFlags & kNotLive) != INSTANCE_DEACTIVATED)
            continue;
        // Queues the instance and then clears its flag, so it counts as live at once. AddUnique
        // keeps one that is already waiting from being queued twice.
        PendingActivation_AddUnique(i);
        Instance_SetDeactivated(i, false);
    }
}

void F_InstanceActivateObject(RValue&, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    Instance_ActivateById(self, other, Arg_GetInt32(args, 0));
}

void F_InstanceActivateRegion(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const Region region = ReadRegion(args);
    const bool inside = Arg_GetBool(args, 4);
    const std::vector<CInstance*> deactivated = InstanceSnapshots_Deactivated();
    for (CInstance* i : deactivated) {
        // Without a sprite or mask there is no box to test, so the position stands in for it. A
        // position exactly on the border counts as inside, just as a touching box does.
        const bool hasShape = i->m_spriteIndex >= 0 || i->m_maskIndex >= 0;
        const bool outside = hasShape ? BoxOutside(i, region)
                                      : (i->m_x < region.left || i->m_x > region.right || i->m_y < region.top ||
                                         i->m_y > region.bottom);
        // The inside choice works as in F_InstanceDeactivateRegion. Deleted and excluded instances
        // are left alone even if they are also deactivated.
        if (outside != inside && (i->m_instanceFlags & kNotLive) == INSTANCE_DEACTIVATED)
            Instance_Activate(i);
    }
}

void F_PositionEmpty(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const bool meeting = Command_PositionMeeting(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), INSTANCE_ID_ALL);
    RValue_FromReal(&result, meeting ? 0.0 : 1.0);
}

void F_PositionMeeting(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int, RValue* args)
{
    RValue_FromBool(&result, false);
    int32_t object = Arg_GetInt32(args, 2);
    // The meeting command takes no self or other, so the keywords are replaced by instance ids
    // here. If the object is not an instance, the keyword is passed on unchanged.
    if (object == INSTANCE_ID_SELF && IsInstance(self))
        object = static_cast<CInstance*>(self)->m_id;
    else if (object == INSTANCE_ID_OTHER && IsInstance(other))
        object = static_cast<CInstance*>(other)->m_id;
    float x = Arg_GetFloat(args, 0);
    float y = Arg_GetFloat(args, 1);
    CObject* filterObject = nullptr;
    const int32_t mode = CollisionTree_PrepareQuery(object, &filterObject);
    // With nothing to query, the false set at the start stands.
    if (mode == COLLISION_QUERY_NONE)
        return;
    // The tree is searched with the point as a whole-number box in that mode.
    if (mode == COLLISION_QUERY_TREE && BoundingBox_InclusiveMode()) {
        // Truncation goes towards zero: 10.7 becomes 10 and -0.5 becomes 0.
        x = std::trunc(x);
        y = std::trunc(y);
    }
    RValue_FromBool(&result, Command_PositionMeeting(x, y, object));
}

void F_PositionDestroy(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Command_PositionDestroy(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

void F_PositionChange(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Command_PositionChange(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), Arg_GetBool(args, 3));
}

} // namespace

// The count of -1 on instance_destroy marks a variable number of arguments; its handler checks
// argc and fills in what was left out.
const GameFunctionRow g_InstanceBuiltins[] = {
    {"instance_find", F_InstanceFind, 2},
    {"instance_exists", F_InstanceExists, 1},
    {"instance_number", F_InstanceNumber, 1},
    {"instance_nearest", F_InstanceNearest, 3},
    {"instance_furthest", F_InstanceFurthest, 3},
    {"instance_create_depth", F_InstanceCreateDepth, 4},
    {"instance_create_layer", F_InstanceCreateLayer, 4},
    {"instance_copy", F_InstanceCopy, 1},
    {"instance_change", F_InstanceChange, 2},
    {"instance_destroy", F_InstanceDestroy, -1},
    {"position_empty", F_PositionEmpty, 2},
    {"position_meeting", F_PositionMeeting, 3},
    {"position_destroy", F_PositionDestroy, 2},
    {"position_change", F_PositionChange, 4},
    {"instance_id_get", F_InstanceIdGet, 1},
    {"instance_deactivate_all", F_InstanceDeactivateAll, 1},
    {"instance_deactivate_object", F_InstanceDeactivateObject, 1},
    {"instance_deactivate_region", F_InstanceDeactivateRegion, 6},
    {"instance_activate_all", F_InstanceActivateAll, 0},
    {"instance_activate_object", F_InstanceActivateObject, 1},
    {"instance_activate_region", F_InstanceActivateRegion, 5},
};
const int32_t g_InstanceBuiltinCount = static_cast<int32_t>(sizeof(g_InstanceBuiltins) / sizeof(g_InstanceBuiltins[0]));

// Reports the error itself, so a caller just has to stop on null and should not report again.
CInstance* Builtin_SelfInstance(ZqObjectBase* self)
{
    if (IsInstance(self))
        return static_cast<CInstance*>(self);
    ReportError("current self is not an instance");
    return nullptr;
}

// Overwrites the value without releasing what it held, so it must not be used on a value that
// still owns something.
void RValue_FromInstanceId(RValue* value, int32_t id)
{
    // The id goes through uint32_t first; a negative one would otherwise extend its sign over the
    // upper bits and spoil the pattern. Id 100001 gives 0x7FF80000000186A1.
    value->v64 = static_cast<int64_t>(kInstanceRefBits | static_cast<uint32_t>(id));
    value->flags = 0;
    value->kind = VALUE_REF;
}

// The form for translated code, whose arguments arrive as an array of pointers. Its defaults must
// stay equal to those of F_InstanceDestroy.
void TSL_InstanceDestroy(ZqObjectBase* self, ZqObjectBase* other, int argc, RValue** args)
{
    const int32_t id = argc > 0 ? RValue_ToInt32(args[0]) : INSTANCE_ID_SELF;
    const bool runEvent = argc > 1 ? RValue_ToBool(args[1]) : true;
    Instance_DestroyById(self, other, id, runEvent, false);
}

// Self and other need the caller's objects, so they are answered from those; other ids are
// answered by whether their live count is zero.
bool TSL_InstanceExists(ZqObjectBase* self, ZqObjectBase* other, int32_t id)
{
    if (id == INSTANCE_ID_OTHER)
        return AsLiveInstance(other) != nullptr;
    if (id == INSTANCE_ID_SELF)
        return AsLiveInstance(self) != nullptr;
    return Command_InstanceNumber(id) != 0;
}

// Takes three kinds of id: the self and other keywords, a single instance from INSTANCE_ID_FIRST
// upwards, and below that an object index or INSTANCE_ID_ALL. The keywords must be tested first,
// since they have no table entry or object of their own.
void Instance_ActivateById(ZqObjectBase* self, ZqObjectBase* other, int32_t id)
{
    if (id == INSTANCE_ID_SELF || id == INSTANCE_ID_OTHER) {
        ActivateUnlessDead(id == INSTANCE_ID_SELF ? self : other);
        return;
    }
    if (id >= INSTANCE_ID_FIRST) {
        CInstance* i = Instance_FindById(id);
        // An unknown id, or an instance that is not simply deactivated, is passed over without a
        // report.
        if (i != nullptr && (i->m_instanceFlags & kNotLive) == INSTANCE_DEACTIVATED)
            Instance_Activate(i);
        return;
    }
    const std::vector<CInstance*> deactivated = InstanceSnapshots_Deactivated();
    for (CInstance* i : deactivated) {
        // Tested again for each entry, because the flags may have changed since the snapshot was
        // taken.
        if ((i->m_instanceFlags & kNotLive) != INSTANCE_DEACTIVATED)
            continue;
        // An object index matches its own instances and those of its descendants. An instance
        // without an object can be reached here through INSTANCE_ID_ALL alone.
        const bool matches = id == INSTANCE_ID_ALL ||
                             (i->m_pObject != nullptr && (i->m_objectIndex == id || i->m_pObject->IsDescendantOf(id)));
        if (matches)
            Instance_Activate(i);
    }
}
