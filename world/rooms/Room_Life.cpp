/*
 * Ends one room and starts the next, carrying persistent instances across and keeping persistent
 * rooms for a later visit. Room_EndRoom runs the closing events, moves persistent instances into
 * s_carried, then suspends the room in its s_running slot or destroys it. Room_StartRoom builds or
 * resumes the room in the slot of its id, places the carried instances and runs the opening
 * events. Both work through Run_CurrentRoom and s_currentIndex, which must name the same room when
 * Room_EndRoom is called. Pending changes and dead instances are settled between groups of events,
 * so that later events meet up-to-date lists.
 */
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_Draw.h"

#include "base/gamedata/GameData_Header.h"
#include "base/test/TestHooks.h"
#include "graphics/backend/EffectsManager.h"
#include "graphics/camera/CCamera.h"
#include "graphics/camera/CCameraManager.h"
#include "platform/input/IO_Clear.h"
#include "platform/input/VirtualKeys.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/CurrentEvent.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/ObjectPool.h"
#include "runtime/objects/PendingActivation.h"
#include "runtime/registry/Run_NewRoom.h"
#include "world/instances/InstanceObject.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_PendingChanges.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Room_Views.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TestRoomStartObserver s_roomObserver = nullptr;

struct CarriedInstance
{
    // Between rooms the instance is in no room's lists; Room_FreeRunning deletes it through this
    // pointer if no further room starts.
    CInstance* instance;
    std::optional<std::string> layerName; // none for a dynamic or missing layer
};

// Indexed by room id. A null slot means the room has to be built from its data when it starts.
std::vector<std::unique_ptr<CRoom>> s_running;
std::vector<CarriedInstance> s_carried;
// Names the slot Room_EndRoom destroys; it keeps the last id after a room has ended.
int32_t s_currentIndex = -1;

// Deleted, deactivated or waiting for a deferred rollback destruction: such instances are neither
// carried over nor unhooked by Suspend.
constexpr uint32_t kGone = INSTANCE_DELETED | INSTANCE_DEACTIVATED | INSTANCE_EXCLUDED;

// Applies pending changes before sweeping the dead. With atRoomEnd the limit for deferred rollback
// destructions is the current frame plus one, so 121 at frame 120, instead of the confirmed frame.
void Settle(CRoom* room, bool atRoomEnd)
{
    Run_ProcessPendingChanges();
    room->RemoveDeadInstances(atRoomEnd);
}

void CarryPersistentInstances(CRoom* room)
{
    s_carried.clear();
    s_carried.reserve(10);
    for (CInstance* i = room->m_active.Head(); i != nullptr; i = room->m_active.Next(i)) {
        // Bodies stay with the room's world; re-entering rooms make new ones.
        Instance_DestroyPhysicsBody(i);
        if ((i->m_instanceFlags & INSTANCE_PERSISTENT) == 0 || (i->m_instanceFlags & kGone) != 0)
            continue;
        // The layer is remembered by a copy of its name, since its id means nothing in the next
        // room and the layer may be freed with this one.
        const CLayer* layer = Layer_FindById(room, i->m_layerId);
        CarriedInstance carried{i, std::nullopt};
        if (layer != nullptr && !layer->dynamic && layer->name != nullptr)
            carried.layerName = layer->name;
        // Only collected here: detaching takes the instance out of m_active, which this loop is
        // still walking.
        s_carried.push_back(std::move(carried));
    }
    // Carried instances leave the room whether it is kept or destroyed.
    for (const CarriedInstance& c : s_carried)
        room->DetachInstance(c.instance);
}

// The CleanUp event of every instance a destroyed room still holds.
void CleanUpInstances(CRoom* room)
{
    if (!g_fFormat2)
        return;
    // Gathered before any event runs, because event code may change the lists being walked.
    std::vector<CInstance*> instances;
    for (CInstance* i = room->m_active.Head(); i != nullptr; i = room->m_active.Next(i)) {
        if ((i->m_instanceFlags & (kGone | INSTANCE_PERSISTENT)) == 0)
            instances.push_back(i);
    }
    // Being deactivated is normal in this list, so only deleted and persistent instances are left
    // out.
    for (CInstance* i = room->m_inactive.Head(); i != nullptr; i = room->m_inactive.Next(i)) {
        if ((i->m_instanceFlags & (INSTANCE_DELETED | INSTANCE_PERSISTENT)) == 0)
            instances.push_back(i);
    }
    for (CInstance* i : instances) {
        i->m_instanceFlags |= INSTANCE_DESTROYING;
        PerformInstanceEvent(i, i, EVENT_CLEANUP, 0);
    }
}

// A running room that goes for good: with layers its instances still there
// get their CleanUp event first, the room current while they run.
void DestroyRunning(std::unique_ptr<CRoom>& slot)
{
    if (slot == nullptr)
        return;
    CRoom* previous = Run_CurrentRoom;
    Run_CurrentRoom = slot.get();
    CleanUpInstances(slot.get());
    // Set before the slot is reset, so that Run_CurrentRoom does not point at the freed room: null
    // if it was this one, otherwise whichever was current before.
    Run_CurrentRoom = previous == slot.get() ? nullptr : previous;
    slot.reset();
}

// A persistent room keeps its instances, unhooked from the object lists,
// the id map and their layers (the layer id stays). The collision tree
// starts empty, so that the next room meets none of them.
void Suspend(CRoom* room)
{
    for (CInstance* i = room->m_active.Head(); i != nullptr; i = room->m_active.Next(i)) {
        if ((i->m_instanceFlags & (kGone | INSTANCE_PERSISTENT)) != 0)
            continue;
        if (i->m_pObject != nullptr)
            i->m_pObject->RemoveInstance(i);
        // Written back after the removal, so that the instance still names its layer when the room
        // is resumed, whatever the removal does to the field.
        const int32_t layerId = i->m_layerId;
        room->RemoveInstanceFromLayer(i);
        i->m_layerId = layerId;
        Instance_IdTable().Delete(i->m_id, i);
    }
    Layer_ReleaseRoomElements(room);
    CollisionTree_Reset();
}

// A persistent room entered again takes its instances back; the collision
// tree is rebuilt from them alone.
void Resume(CRoom* room)
{
    for (CInstance* i = room->m_active.Head(); i != nullptr; i = room->m_active.Next(i)) {
        // The object list and, below, the id map are checked first, so that an instance already
        // registered is not entered twice.
        if (i->m_pObject != nullptr && !i->m_pObject->m_instances.Contains(i))
            i->m_pObject->AddInstance(i);
        Instance_RecreatePhysicsBody(i, room);
        if (Instance_FindById(i->m_id) == nullptr)
            Instance_IdTable().Insert(i->m_id, i);
        // The tree was emptied when the room was suspended, so a flag left from then would be
        // stale for the rebuild below.
        i->m_instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
    }
    // Inactive instances get no object-list entry here; UpdateActiveLists adds it when it
    // reactivates them.
    for (CInstance* i = room->m_inactive.Head(); i != nullptr; i = room->m_inactive.Next(i)) {
        Instance_RecreatePhysicsBody(i, room);
        i->m_instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
    }
    CollisionTree_Rebuild(true);
}

void PlaceCarriedInstances(CRoom* room)
{
    for (CarriedInstance& c : s_carried) {
        CInstance* instance = c.instance;
        CLayer* layer = nullptr;
        if (c.layerName.has_value()) {
            layer = Layer_FindByName(room, c.layerName->c_str());
            // A missing layer is made at the instance's depth cut to a whole number: 150.75 gives
            // 150.
            if (layer == nullptr)
                layer = Layer_Create(room, static_cast<int32_t>(instance->m_depth), c.layerName->c_str());
        }
        // A persistent room may still hold an older state of the instance.
        CInstance* held = room->m_active.Head();
        // Searches by id only; held ends up null when the active list has no such instance.
        for (; held != nullptr && held->m_id != instance->m_id; held = room->m_active.Next(held)) {
        }
        if (held != nullptr) {
            room->RemoveInstanceFromLayer(held);
            // The held instance takes the carried one's state and keeps its place in the room's
            // list. The carried object is then deleted, and from here on the variable means the
            // held one.
            Instance_CopyFrom(held, instance, true);
            held->m_id = instance->m_id;
            Instance_Unlink(instance);
            delete instance;
            instance = held;
            if (Instance_FindById(instance->m_id) == nullptr)
                Instance_IdTable().Insert(instance->m_id, instance);
            Instance_RecreatePhysicsBody(instance, room);
        } else {
            if (instance->m_pObject != nullptr && !instance->m_pObject->m_instances.Contains(instance))
                instance->m_pObject->AddInstance(instance);
            // An element already mapped to this id would stand beside the one Layer_AddInstance is
            // about to make, so it goes first.
            if (CLayerInstanceElement** stale = room->m_instanceElementMap.FindValue(instance->m_id))
                Layer_DeleteElement(room, (*stale)->id, false, false);
            Instance_RecreatePhysicsBody(instance, room);
            room->m_active.Append(instance);
            Instance_IdTable().Insert(instance->m_id, instance);
        }
        // Both flags may still describe the room the instance left, so they are cleared before it
        // is put on a layer and marked for collision here.
        instance->m_instanceFlags &= ~(INSTANCE_ON_LAYER | INSTANCE_IN_COLLISION_TREE);
        instance->m_instanceFlags |= INSTANCE_CARRIED_OVER;
        instance->m_layerId = layer != nullptr ? layer->id : -1;
        Layer_AddInstance(room, instance);
        Instance_MarkCollisionDirty(instance);
    }
    s_carried.clear();
}

// The code runs with the instance as both self and other. Its result is not used but still has to
// be freed, as it may hold a reference.
void RunCode(CInstance* instance, void* code)
{
    if (code == nullptr)
        return;
    RValue result{};
    Code_ExecuteChecked(instance, instance, static_cast<CCode*>(code), &result, nullptr);
    RValue_Free(&result);
}

void RunCreationEvents(CRoom* room)
{
    // The list is moved out first, so that ids added to the room by these events cannot disturb
    // the loop.
    const std::vector<int32_t> ids = std::move(room->m_createdIds);
    room->m_createdIds.clear();
    for (int32_t id : ids) {
        // Looked up afresh by id, since an earlier instance's event may have removed this one.
        CInstance* instance = Instance_FindById(id);
        if (instance == nullptr)
            continue;
        // A listed id can belong to a carried instance, which must not get its creation events
        // again. PlaceCarriedInstances has to run first, as it sets this flag.
        if ((instance->m_instanceFlags & INSTANCE_CARRIED_OVER) != 0) {
            instance->m_instanceFlags &= ~INSTANCE_CARRIED_OVER;
            continue;
        }
        // Deactivated instances are not skipped: they still get their creation events.
        if ((instance->m_instanceFlags & (INSTANCE_DELETED | INSTANCE_EXCLUDED)) != 0)
            continue;
        PerformInstanceEvent(instance, instance, EVENT_PRE_CREATE, 0);
        RunCode(instance, instance->m_pPreCreateCode);
        PerformInstanceEvent(instance, instance, EVENT_CREATE, 0);
        RunCode(instance, instance->m_pCreationCode);
        instance->m_instanceFlags |= INSTANCE_CREATED;
    }
}

void RunRoomCreationCode(CRoom* room)
{
    CCode* code = Code_GetByIndex(room->m_creationCodeId);
    if (!room->m_hasCreationCodeText || code == nullptr)
        return;
    // Sized by the larger count, so 40 globals and 65 variable names give 65.
    const int32_t variables = std::max(Variable_Global_Count(), Code_Variable_NameCount());
    ZqObjectBase* self =
        ZqObjectBase_Allocate(static_cast<uint32_t>(variables), VALUE_UNSET, OBJECT_KIND_STRUCT, variables > 0);
    // Stays in force until the function returns, so the code runs as the room creation event, tied
    // to no object.
    CurrentEventScope scope(-1, EVENT_TYPE_ROOM_CREATION, -1);
    RValue result{};
    Code_ExecuteChecked(self, self, code, &result, nullptr);
    RValue_Free(&result);
}

// The view cameras learn whether their room stays; non-persistent room
// copies of cameras go with the room.
void EndRoomCameras(const CRoom* room)
{
    CCameraManager& manager = CameraManager();
    for (const RoomView* view : room->m_pViews)
        if (CCamera* camera = manager.GetCamera(view->cameraId))
            camera->m_persistentRoom = room->m_persistent;
    if (g_fFormat2)
        manager.RoomEnd();
}
} // namespace

int32_t Room_CurrentIndex()
{
    return s_currentIndex;
}

CRoom* Room_RunningData(int32_t id)
{
    return id >= 0 && static_cast<size_t>(id) < s_running.size() ? s_running[static_cast<size_t>(id)].get() : nullptr;
}

// True from the end of one room until the next has placed its instances, so it can still be asked
// while that room is copied from its data.
bool Room_IsCarried(int32_t instanceId)
{
    return std::any_of(s_carried.begin(), s_carried.end(),
                       [instanceId](const CarriedInstance& c) { return c.instance->m_id == instanceId; });
}

int32_t Room_CarriedCount()
{
    return static_cast<int32_t>(s_carried.size());
}

void Room_EndRoom(bool gameEnding)
{
    CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    // The room's own cameras are gone before its Room End events run.
    EndRoomCameras(room);
    Settle(room, true);
    // The requested room is set aside while the closing events run and put back afterwards, so a
    // room change asked for by those events is dropped.
    const int32_t pending = g_NewRoom;
    g_NewRoom = ROOM_CHANGE_NONE;
    EffectsManager::RoomHook("room_end");
    PerformEventAll(EVENT_OTHER, EVENT_OTHER_ROOM_END);
    Settle(room, true);
    if (gameEnding) {
        PerformEventAll(EVENT_OTHER, EVENT_OTHER_GAME_END);
        // CleanUpInstances passes over persistent instances, so at game end they get their CleanUp
        // event here.
        for (CInstance* i = room->m_active.Head(); i != nullptr; i = room->m_active.Next(i)) {
            if ((i->m_instanceFlags & INSTANCE_PERSISTENT) != 0)
                PerformInstanceEvent(i, i, EVENT_CLEANUP, 0);
        }
        Settle(room, true);
    }
    g_NewRoom = pending;
    HookTable<LayerElementKinds>::Current().particleSystem.roomEnd();
    VirtualKeys_Reset();
    // Moves reactivated instances back to the active list, the only one CarryPersistentInstances
    // searches.
    room->UpdateActiveLists();
    PendingActivation_Clear();
    CarryPersistentInstances(room);
    Settle(room, true);
    Layer_FreeScriptInstance();

    // Must follow the carrying: whatever is still in the room now is kept or destroyed with it.
    if (room->m_persistent != 0) {
        Suspend(room);
    } else {
        Layer_ReleaseRoomElements(room);
        DestroyRunning(s_running[static_cast<size_t>(s_currentIndex)]);
    }
    Run_CurrentRoom = nullptr;
    // Cleared a second time because destroying the room may have run CleanUp events since the
    // first.
    PendingActivation_Clear();
    // The kept rooms go with the game, here where its code can still run.
    if (gameEnding)
        for (std::unique_ptr<CRoom>& kept : s_running)
            DestroyRunning(kept);
}

void Room_StartRoom(int32_t id, bool firstRoom)
{
    // Cleared even for a negative id, which otherwise changes nothing.
    g_NewRoom = ROOM_CHANGE_NONE;
    if (id < 0)
        return;
    // A key held across a later room change still reads as held.
    if (firstRoom)
        IO_Clear();
    // Grows to reach the id: with 2 slots, id 5 makes 6, and slots 2 to 5 start out null.
    if (s_running.size() <= static_cast<size_t>(id))
        s_running.resize(static_cast<size_t>(id) + 1);
    s_currentIndex = id;
    // Told after the index is set but before the room is built or resumed.
    if (s_roomObserver != nullptr)
        s_roomObserver(id);
    std::unique_ptr<CRoom>& slot = s_running[static_cast<size_t>(id)];
    const bool newlyMade = slot == nullptr;
    if (newlyMade) {
        slot = std::make_unique<CRoom>();
        // Made current before the copy, so that code run by it already finds this room.
        Run_CurrentRoom = slot.get();
        slot->CopyFrom(Room_Data(id), false, true);
        HookTable<LayerElementKinds>::Current().sequence.roomStart(slot.get(), slot->m_sequenceIndices);
    } else {
        Run_CurrentRoom = slot.get();
        Resume(slot.get());
    }
    CRoom* room = slot.get();
    // Resume has rebuilt the tree already; this covers a new room that finds none.
    if (g_pCollisionTree == nullptr)
        CollisionTree_Rebuild(true);
    if (g_fFormat2)
        CameraManager().RoomStart();
    room->PrepareLayers();
    // Carried particle systems find or make their named layers before the
    // carried instances do, so a layer both name takes the system's depth.
    HookTable<LayerElementKinds>::Current().particleSystem.roomStart();
    HookTable<LayerElementKinds>::Current().particleSystem.clearEffects();
    Room_SetWindowSize();
    PlaceCarriedInstances(room);
    // A resumed room skips this and the room creation code, as its instances went through creation
    // on the first visit. Carried instances are in place by now, so Create code can find them.
    if (newlyMade)
        RunCreationEvents(room);
    Settle(room, false);
    if (firstRoom) {
        PerformEventAll(EVENT_OTHER, EVENT_OTHER_GAME_START);
        Settle(room, false);
    }
    // Comes after the instances' creation events and any Game Start, but before Room Start.
    if (newlyMade)
        RunRoomCreationCode(room);
    PerformEventAll(EVENT_OTHER, EVENT_OTHER_ROOM_START);
    EffectsManager::RoomHook("room_start");
    Settle(room, false);
}

// Drops everything without running events. Carried instances belong to no room, so they are
// unlinked and deleted here.
void Room_FreeRunning()
{
    Run_CurrentRoom = nullptr;
    s_running.clear();
    for (CarriedInstance& c : s_carried) {
        Instance_Unlink(c.instance);
        delete c.instance;
    }
    s_carried.clear();
    s_currentIndex = -1;
}

int32_t Room_RunningCount()
{
    return static_cast<int32_t>(s_running.size());
}

// The slot remains but is null, so the next start of this id builds the room anew. An id out of
// range does nothing.
void Room_DestroyRunning(int32_t id)
{
    if (id >= 0 && static_cast<size_t>(id) < s_running.size())
        DestroyRunning(s_running[static_cast<size_t>(id)]);
}

// Takes ownership and frees the room it replaces without CleanUp events. It does not grow the
// table: an id out of range gives null and the passed room is freed. Run_CurrentRoom is left
// alone, so Room_SetCurrent must follow when the current room is replaced.
CRoom* Room_SetRunning(int32_t id, std::unique_ptr<CRoom> room)
{
    if (id < 0 || static_cast<size_t>(id) >= s_running.size())
        return nullptr;
    s_running[static_cast<size_t>(id)] = std::move(room);
    return s_running[static_cast<size_t>(id)].get();
}

// Shrinking frees the rooms beyond the count without CleanUp events; a negative count empties the
// table.
void Room_ResizeRunning(int32_t count)
{
    s_running.resize(static_cast<size_t>(std::max(count, 0)));
}

// Only switches the pointers, with no start or end events. An id without a room leaves
// Run_CurrentRoom null, though the index still takes it.
void Room_SetCurrent(int32_t id)
{
    s_currentIndex = id;
    Run_CurrentRoom = Room_RunningData(id);
}

void TestHooks_SetRoomStartObserver(TestRoomStartObserver observer)
{
    s_roomObserver = observer;
}
