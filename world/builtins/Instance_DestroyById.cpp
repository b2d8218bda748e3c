/*
 * Destroys the instances an id stands for, either at once or, for managed instances during a
 * rollback session, by marking them for later. Instance_DestroyById first gathers its targets and
 * then sends each one to Defer or DestroyNow; Instance_FinishDeferredDestructions later takes the
 * marked ones whose frame is old enough through DestroyNow as well. The state travels in the
 * instance's flags and its frame stamp, and s_deferredCount counts the waiting ones.
 */
#include "world/builtins/Instance_DestroyById.h"

#include "runtime/rollback/Rollback_SessionState.h"
#include "world/instances/Run_Command_Instance.h"
#include "base/console/ReportError.h"
#include "world/objects/Run_Event.h"
#include "runtime/rollback/Run_Rollback.h"
#include "runtime/objects/CInstance.h"
#include "world/builtins/InstanceSnapshots.h"
#include "world/objects/CObject.h"
#include "world/objects/Event.h"
#include "runtime/objects/InstanceIterator.h"

#include <vector>

namespace {

constexpr uint32_t kSkipped = INSTANCE_DELETED | INSTANCE_DEACTIVATED;

// Lets the room's upkeep skip its walk for deferred destructions while
// there are none.
int32_t s_deferredCount = 0;

void CleanUpOnly(CInstance* instance)
{
    // The flag is set before the CleanUp event runs, so a destroy request made from inside that
    // event returns here and the event is not run twice.
    if ((instance->m_instanceFlags & INSTANCE_DESTROYING) != 0)
        return;
    instance->m_instanceFlags |= INSTANCE_DESTROYING;
    PerformInstanceEvent(instance, instance, EVENT_CLEANUP, 0);
    instance->m_instanceFlags |= INSTANCE_DELETED;
    InstanceSnapshots_MarkStale();
}

void Defer(CInstance* instance, bool runDestroyEvent)
{
    // A second request for a waiting instance changes nothing: the first frame stamp and the first
    // choice of events stay.
    if ((instance->m_instanceFlags & INSTANCE_EXCLUDED) != 0)
        return;
    instance->m_instanceFlags |= INSTANCE_EXCLUDED;
    ++s_deferredCount;
    instance->m_deferredDestroyFrame = Run_GetRollbackFrame();
    if (runDestroyEvent)
        instance->m_instanceFlags |= INSTANCE_DEFERRED_WITH_EVENTS;
    else
        instance->m_instanceFlags &= ~INSTANCE_DEFERRED_WITH_EVENTS;
}

// The instance leaves the deferred state first: events skip excluded
// instances.
void DestroyNow(CInstance* instance, bool runDestroyEvent)
{
    instance->m_instanceFlags &= ~(INSTANCE_EXCLUDED | INSTANCE_DEFERRED_WITH_EVENTS);
    if (runDestroyEvent)
        Command_InstanceDestroy(instance);
    else
        CleanUpOnly(instance);
}

} // namespace

void Instance_DestroyById(ZqObjectBase* self, ZqObjectBase* other, int32_t id, bool runDestroyEvent,
                          bool forceNow)
{
    // The targets are gathered first: their events may create or destroy
    // instances of the same lists.
    std::vector<CInstance*> targets;
    InstanceIterator it;
    for (it.Begin(id, self, other, false); ZqObjectBase* o = it.Current(); it.Next()) {
        if (o->m_objectKind != OBJECT_KIND_INSTANCE)
            continue;
        auto* instance = static_cast<CInstance*>(o);
        // Checked while gathering, so the error is raised before this call has destroyed anything.
        if (instance->m_pObject != nullptr && (instance->m_pObject->m_flags & OBJECT_MANAGED) != 0 &&
            g_RollbackSessionState.readOnlyDepth > 0)
            ReportError("Unable to destroy managed object during draw or destroy event and before the rollback "
                        "start event.");
        if ((instance->m_instanceFlags & kSkipped) == 0)
            targets.push_back(instance);
    }
    for (CInstance* instance : targets) {
        // Tested again because an event of an earlier target may have destroyed or deactivated
        // this one since it was gathered.
        if ((instance->m_instanceFlags & kSkipped) != 0)
            continue;
        if (!forceNow && Run_IsRollbackActive() != 0 &&
            (instance->m_instanceFlags & INSTANCE_MANAGED) != 0)
            Defer(instance, runDestroyEvent);
        else
            DestroyNow(instance, runDestroyEvent);
    }
}

void Instance_FinishDeferredDestructions(const std::vector<CInstance*>& instances, int64_t frameLimit)
{
    for (CInstance* instance : instances) {
        // Copied before DestroyNow clears the deferral flags, as the choice of events is kept
        // there. The limit is exclusive: a stamp of 10 waits at frameLimit 10 and is carried out
        // at 11.
        const uint32_t flags = instance->m_instanceFlags;
        if ((flags & INSTANCE_EXCLUDED) != 0 && (flags & INSTANCE_DELETED) == 0 &&
            instance->m_deferredDestroyFrame < frameLimit) {
            // Lowered before the events run, so a count asked for from inside them no longer
            // includes this instance.
            --s_deferredCount;
            DestroyNow(instance, (flags & INSTANCE_DEFERRED_WITH_EVENTS) != 0);
        }
    }
}

int32_t Instance_DeferredDestructionCount()
{
    return s_deferredCount;
}

void Instance_DestroyById(int32_t id, bool runDestroyEvent)
{
    Instance_DestroyById(nullptr, nullptr, id, runDestroyEvent, false);
}
