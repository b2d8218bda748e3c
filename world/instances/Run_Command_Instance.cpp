/*
 * Carries out the instance commands: create, change, destroy, search and count. The creation
 * commands check room, object and layer, let the room make the instance, and pass it to one shared
 * function that runs the creation events in a fixed order. Destroying only runs events and sets
 * flags; nothing is freed here. Searches and counts skip instances that are deleted, deactivated
 * or excluded. Counting also consults the queues of pending object changes and activations, since
 * the object lists lag behind them.
 */
#include "world/instances/Run_Command_Instance.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/Variable_Access.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIds.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/PendingActivation.h"
#include "world/builtins/InstanceSnapshots.h"
#include "world/instances/InstanceObject.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "world/objects/InstanceCollision.h"
#include "world/objects/Run_Event.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Table.h"

#include <cfloat>

namespace {

constexpr uint32_t kNotLive = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;
constexpr uint32_t kSequenceFlags = INSTANCE_SEQUENCE_STRUCT | INSTANCE_SEQUENCE_DRIVEN | INSTANCE_SEQUENCE_CREATED;

bool IsLive(const CInstance* instance)
{
    return (instance->m_instanceFlags & kNotLive) == 0;
}

bool IsInstance(const ZqObjectBase* object)
{
    // The kind has to be checked before a target is cast to CInstance, because commands receive
    // plain object pointers.
    return object != nullptr && object->m_objectKind == OBJECT_KIND_INSTANCE;
}

// The object is index itself or descends from it.
bool IsOfObject(const CObject* object, int32_t index)
{
    return object != nullptr && (object->m_index == index || object->IsDescendantOf(index));
}

bool CheckObject(int32_t object)
{
    if (Object_Find(object) != nullptr)
        return true;
    ReportError("Creating instance for non-existing object: %d", object);
    return false;
}

CInstance* FinishCreation(CInstance* instance, ZqObjectBase* sequence, ZqObjectBase* variables)
{
    // Lets creation commands pass on the room's result without checking it themselves.
    if (instance == nullptr)
        return nullptr;
    if (sequence != nullptr) {
        // The sequence is attached before any event runs, so creation events already see it. The
        // write barrier follows the store to tell the collector about the new reference.
        instance->m_instanceFlags |= kSequenceFlags;
        instance->m_pSequenceInstance = sequence;
        GC_WriteBarrier(instance, sequence);
    }
    // Done before the events, so that code they run does not work with snapshots lacking the new
    // instance.
    InstanceSnapshots_MarkStale();
    // The order matters: the struct's values overwrite what Pre-Create assigned, and Create then
    // sees the final values.
    PerformInstanceEvent(instance, instance, EVENT_PRE_CREATE, 0);
    Instance_ApplyVariableStruct(instance, variables);
    PerformInstanceEvent(instance, instance, EVENT_CREATE, 0);
    // Set only once Create has returned, so the flag is still missing while the creation events
    // run.
    instance->m_instanceFlags |= INSTANCE_CREATED;
    return instance;
}

CInstance* CreateOnLayer(int32_t object, float x, float y, CLayer* layer, ZqObjectBase* sequence,
                         ZqObjectBase* variables)
{
    return FinishCreation(Run_CurrentRoom->CreateLayerInstance(x, y, layer, object), sequence, variables);
}

// Visits the candidates of a nearest or furthest search in list order.
template <typename Visit>
void ForEachSearchCandidate(int32_t object, Visit&& visit)
{
    if (object == INSTANCE_ID_ALL) {
        if (Run_CurrentRoom == nullptr)
            return;
        for (CInstance* i = Run_CurrentRoom->m_active.Head(); i != nullptr; i = Run_CurrentRoom->m_active.Next(i))
            visit(i);
        return;
    }
    // Instance ids are not searched; they yield no candidates, and the search then returns null.
    if (object >= INSTANCE_ID_FIRST)
        return;
    CObject* o = Object_Find(object);
    if (o == nullptr)
        return;
    // Runs from oldest to newest, which decides which instance wins a tie. Nodes can have a null
    // instance and are skipped.
    for (InstanceListNode* n = o->m_instancesRecursive.oldest; n != nullptr; n = n->newer) {
        if (n->instance != nullptr)
            visit(n->instance);
    }
}

// The first instance whose squared distance beats the running best.
template <typename Better>
CInstance* Search(float x, float y, int32_t object, float start, Better&& better)
{
    CInstance* found = nullptr;
    float best = start;
    ForEachSearchCandidate(object, [&](CInstance* i) {
        if (!IsLive(i))
            return;
        const float dx = i->m_x - x;
        const float dy = i->m_y - y;
        // Squared distances order the same way as real ones and need no square root: an offset of
        // 3 and 4 gives 25 rather than 5.
        const float distance = dx * dx + dy * dy;
        if (better(distance, best)) {
            best = distance;
            found = i;
        }
    });
    return found;
}

// The active list's instances containing the point, taken before any of
// them runs events so that the walk survives changes of the list.
template <typename Act>
void ForEachAtPosition(float x, float y, Act&& act)
{
    if (Run_CurrentRoom == nullptr)
        return;
    const RoomInstanceList& active = Run_CurrentRoom->m_active;
    CInstance* next = nullptr;
    for (CInstance* i = active.Head(); i != nullptr; i = next) {
        next = active.Next(i);
        if (Instance_CollisionPoint(i, x, y, true))
            act(i);
    }
}

int32_t CountObject(int32_t index)
{
    int32_t count = 0;
    if (CObject* o = Object_Find(index)) {
        for (InstanceListNode* n = o->m_instancesRecursive.oldest; n != nullptr; n = n->newer) {
            // Instances with a pending change are left out, since these lists still show their old
            // object. If one of three A instances has just changed to an unrelated B, A counts 2
            // here and the loop below adds the third to B.
            if (n->instance != nullptr &&
                (n->instance->m_instanceFlags & (kNotLive | INSTANCE_OBJECT_CHANGE_PENDING)) == 0)
                ++count;
        }
    }
    // Queued changes count already: into this object by the object list,
    // and instances waiting for activation.
    for (int32_t k = 0; k < ObjectChange_Count(); ++k) {
        CInstance* i = ObjectChange_At(k);
        // m_pObject already names the new object, and descendants count too: an instance changed
        // from A to a child of A is skipped above and added back here.
        if (i != nullptr && IsLive(i) && IsOfObject(i->m_pObject, index))
            ++count;
    }
    for (int32_t k = 0; k < PendingActivation_Count(); ++k) {
        CInstance* i = PendingActivation_At(k);
        // The flag marks instances still on the inactive list. It has to be tested because
        // Instance_Deactivate queues instances without it on the same list.
        if (i != nullptr && (i->m_instanceFlags & INSTANCE_ACTIVATION_PENDING) != 0 && IsLive(i) &&
            IsOfObject(i->m_pObject, index))
            ++count;
    }
    return count;
}

} // namespace

CInstance* Command_InstanceCreateDepth(int32_t object, float x, float y, int32_t depth, ZqObjectBase* sequence,
                                       ZqObjectBase* variables)
{
    // The room is tested first, so without a current room the call returns null and reports
    // nothing, even for an unknown object.
    if (Run_CurrentRoom == nullptr || !CheckObject(object))
        return nullptr;
    return FinishCreation(Run_CurrentRoom->CreateInstanceDepth(x, y, depth, object), sequence, variables);
}

CInstance* Command_InstanceCreateLayer(int32_t object, float x, float y, int32_t layerId, ZqObjectBase* sequence,
                                       ZqObjectBase* variables)
{
    if (Run_CurrentRoom == nullptr || !CheckObject(object))
        return nullptr;
    CLayer* layer = Layer_FindById(Run_CurrentRoom, layerId);
    if (layer == nullptr) {
        // An unknown layer id only prints to the console, whereas an unknown layer name goes
        // through ReportError. Both return null before anything is created.
        g_pMainConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return CreateOnLayer(object, x, y, layer, sequence, variables);
}

CInstance* Command_InstanceCreateLayerNamed(int32_t object, float x, float y, const char* layerName,
                                            ZqObjectBase* sequence, ZqObjectBase* variables)
{
    if (Run_CurrentRoom == nullptr || !CheckObject(object))
        return nullptr;
    CLayer* layer = Layer_FindByName(Run_CurrentRoom, layerName);
    if (layer == nullptr) {
        ReportError("instance_create_layer :: specified layer \"%s\" does not exist", layerName);
        return nullptr;
    }
    return CreateOnLayer(object, x, y, layer, sequence, variables);
}

// A method of the struct bound to the struct itself: the instance gets its
// own copy bound to the instance, and the struct's method follows it too, so
// that both call it with the instance as self.
void Instance_ApplyVariableStruct(CInstance* instance, ZqObjectBase* variables)
{
    if (instance == nullptr || variables == nullptr || variables->m_pMembers == nullptr)
        return;
    variables->m_pMembers->ForEach([instance, variables](MemberMap::Element& e) {
        // Unset members are passed over, so they do not overwrite a value the instance got in
        // Pre-Create.
        if (e.value == nullptr || RValue_GetKind(e.value) == VALUE_UNSET)
            return;
        CScriptRef* method = RValue_GetKind(e.value) == VALUE_OBJECT && e.value->pObj != nullptr &&
                                     e.value->pObj->m_objectKind == OBJECT_KIND_SCRIPTREF
                                 ? static_cast<CScriptRef*>(e.value->pObj)
                                 : nullptr;
        // Plain values, and methods bound to something other than this struct, are assigned
        // unchanged.
        if (method == nullptr || method->BoundSelf() != variables) {
            Variable_SetValue_Object(instance, e.key, ARRAY_INDEX_WHOLE_VALUE, e.value);
            return;
        }
        RValue copy{};
        // The copy is made before the original is rebound, and the instance receives the copy.
        copy.pObj = method->CopyBoundTo(instance);
        copy.kind = VALUE_OBJECT;
        Variable_SetValue_Object(instance, e.key, ARRAY_INDEX_WHOLE_VALUE, &copy);
        method->BindSelf(instance);
    });
}

void Command_InstanceChange(ZqObjectBase* target, int32_t object, bool perform)
{
    if (Object_Find(object) == nullptr) {
        ReportError("Asking to change into non-existing object: %d", object);
        return;
    }
    if (!IsInstance(target)) {
        ReportError("not an instance");
        return;
    }
    auto* instance = static_cast<CInstance*>(target);
    // Changing to the object it already has does nothing, even with perform set: no events run and
    // nothing is queued.
    if (instance->m_objectIndex == object)
        return;
    if (!perform) {
        Instance_ChangeObject(instance, object);
        return;
    }
    // Destroy and Cleanup run before the switch, while the instance still has its old object. They
    // are skipped if the instance is already being destroyed, so a change made from its own
    // Destroy event does not run them again.
    if ((instance->m_instanceFlags & INSTANCE_DESTROYING) == 0) {
        PerformInstanceEvent(instance, instance, EVENT_DESTROY, 0);
        PerformInstanceEvent(instance, instance, EVENT_CLEANUP, 0);
    }
    Instance_ChangeObject(instance, object);
    // Runs after the switch, so these events are performed with the new object in place.
    PerformInstanceEvent(instance, instance, EVENT_PRE_CREATE, 0);
    PerformInstanceEvent(instance, instance, EVENT_CREATE, 0);
}

void Command_PositionChange(float x, float y, int32_t object, bool perform)
{
    // Instances at the point that already have the object are left alone by the command itself.
    ForEachAtPosition(x, y, [object, perform](CInstance* i) { Command_InstanceChange(i, object, perform); });
}

void Command_InstanceDestroy(ZqObjectBase* target)
{
    if (!IsInstance(target)) {
        ReportError("not an instance");
        return;
    }
    auto* instance = static_cast<CInstance*>(target);
    // Destroying an instance again from its own Destroy or Cleanup event ends here; without this
    // the events would call themselves without end.
    if ((instance->m_instanceFlags & INSTANCE_DESTROYING) != 0)
        return;
    instance->m_instanceFlags |= INSTANCE_DESTROYING;
    PerformInstanceEvent(instance, instance, EVENT_DESTROY, 0);
    PerformInstanceEvent(instance, instance, EVENT_CLEANUP, 0);
    // Set after the events, so the instance still counts as live while they run. From here on
    // searches and counts skip it.
    instance->m_instanceFlags |= INSTANCE_DELETED;
    InstanceSnapshots_MarkStale();
}

void Command_PositionDestroy(float x, float y)
{
    ForEachAtPosition(x, y, [](CInstance* i) { Command_InstanceDestroy(i); });
}

CInstance* Command_InstanceNearest(float x, float y, int32_t object)
{
    // The comparison is strict, so the first of several equally near instances is kept. The result
    // is null when there is no live candidate.
    return Search(x, y, object, FLT_MAX, [](float d, float best) { return d < best; });
}

CInstance* Command_InstanceFurthest(float x, float y, int32_t object)
{
    // Starts below zero so that an instance exactly at the point, with distance 0, can still be
    // found.
    return Search(x, y, object, -1.0f, [](float d, float best) { return d > best; });
}

int32_t Command_InstanceNumber(int32_t value)
{
    if (Run_CurrentRoom == nullptr)
        return 0;
    if (value == INSTANCE_ID_ALL) {
        int32_t count = 0;
        for (CInstance* i = Run_CurrentRoom->m_active.Head(); i != nullptr; i = Run_CurrentRoom->m_active.Next(i))
            count += IsLive(i) ? 1 : 0;
        return count;
    }
    // An instance id gives 1 if that instance exists and is live, otherwise 0; smaller values are
    // taken as object indexes.
    if (value >= INSTANCE_ID_FIRST) {
        const CInstance* i = Instance_FindById(value);
        return i != nullptr && IsLive(i) ? 1 : 0;
    }
    return CountObject(value);
}
