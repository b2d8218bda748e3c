/*
 * Applies the instance changes that events queued, at a point between stages. Activations come
 * first, then object changes, then layer moves in the current room, and last the installed hook.
 * Each queue is emptied after its own pass, so nothing is applied again at the next call.
 */
#include "world/rooms/Room_PendingChanges.h"

#include "runtime/debug/Profiler.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/PendingActivation.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CObject.h"
#include "world/rooms/LayerMoveList.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Room.h"

namespace {

// Takes the instance out of its previous object's list before adding it to the new one's. Either
// pointer may be null, which skips that half.
void ApplyObjectChange(CInstance* instance)
{
    if (instance->m_pPreviousObject != nullptr)
        instance->m_pPreviousObject->RemoveInstance(instance);
    // Forgotten once left, so a later change does not remove the instance from that list again.
    instance->m_pPreviousObject = nullptr;
    if (instance->m_pObject != nullptr)
        instance->m_pObject->AddInstance(instance);
    instance->m_instanceFlags &= ~INSTANCE_OBJECT_CHANGE_PENDING;
}

} // namespace

void PendingChanges_NoChanges() {}

void Run_ProcessPendingChanges()
{
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_UPDATE_ACTIVE_LISTS);
    if (PendingActivation_Count() > 0) {
        Run_Room().updateActiveLists();
        PendingActivation_Clear();
    }
    // The counts are read afresh: changes queued meanwhile are applied too.
    for (int32_t i = 0; i < ObjectChange_Count(); ++i)
        ApplyObjectChange(ObjectChange_At(i));
    ObjectChange_Clear();
    for (int32_t i = 0; i < g_LayerMoves.Count(); ++i)
        Layer_ProcessInstanceMove(Run_CurrentRoom, g_LayerMoves.At(i));
    g_LayerMoves.Clear();
    HookTable<PendingChangesHooks>::Current().afterChanges();
}
