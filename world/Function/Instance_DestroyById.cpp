/*
 * Destroys the instances an id denotes in two passes: the first collects them, the second runs
 * their events. Depending on runDestroyEvent, each goes to Command_InstanceDestroy or to
 * CleanUpOnly.
 */
#include "world/Function/Instance_DestroyById.h"

#include "net/Rollback/Rollback_SessionState.h"
#include "runner/Run/Run_Command_Instance.h"
#include "runtime/Code/ReportError.h"
#include "runner/Run/Run_Event.h"
#include "runtime/Object/CInstance.h"
#include "world/Function/InstanceSnapshots.h"
#include "world/Object/CObject.h"
#include "world/Object/Event.h"
#include "world/Object/InstanceIterator.h"

#include <vector>

namespace {

constexpr uint32_t kSkipped = INSTANCE_DELETED | INSTANCE_DEACTIVATED;

void CleanUpOnly(CInstance* instance)
{
    // The flag is set before the event runs, so a CleanUp event that destroys its own instance
    // again returns here instead of recursing.
    if ((instance->m_instanceFlags & INSTANCE_DESTROYING) != 0)
        return;
    instance->m_instanceFlags |= INSTANCE_DESTROYING;
    PerformInstanceEvent(instance, instance, EVENT_CLEANUP, 0);
    // Marked deleted only after the event, so during CleanUp the instance does not yet carry this
    // flag.
    instance->m_instanceFlags |= INSTANCE_DELETED;
    InstanceSnapshots_MarkStale();
}

} // namespace

void Instance_DestroyById(ZqObjectBase* self, ZqObjectBase* other, int32_t id, bool runDestroyEvent,
                          bool /*forceNow*/)
{
    // The targets are gathered first: their events may create or destroy
    // instances of the same lists.
    std::vector<CInstance*> targets;
    InstanceIterator it;
    for (it.Begin(id, self, other, false); ZqObjectBase* o = it.Current(); it.Next()) {
        // The cast below is unchecked, so other kinds of object must be left out first.
        if (o->m_objectKind != OBJECT_KIND_INSTANCE)
            continue;
        auto* instance = static_cast<CInstance*>(o);
        if (instance->m_pObject != nullptr && (instance->m_pObject->m_flags & OBJECT_MANAGED) != 0 &&
            g_RollbackSessionState.readOnlyDepth > 0)
            ReportError("Unable to destroy managed object during draw or destroy event and before the rollback "
                        "start event.");
        if ((instance->m_instanceFlags & kSkipped) == 0)
            targets.push_back(instance);
    }
    for (CInstance* instance : targets) {
        // Tested again because an earlier target's event may have deleted or deactivated this one
        // since it was gathered.
        if ((instance->m_instanceFlags & kSkipped) != 0)
            continue;
        if (runDestroyEvent)
            Command_InstanceDestroy(instance);
        else
            CleanUpOnly(instance);
    }
}

void Instance_DestroyById(int32_t id, bool runDestroyEvent)
{
    Instance_DestroyById(nullptr, nullptr, id, runDestroyEvent, false);
}
