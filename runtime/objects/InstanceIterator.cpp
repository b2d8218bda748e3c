/*
 * Walks the instances an id stands for as a small state machine. Begin picks the starting state,
 * Current returns the instance at the cursor and in the later states scans ahead for a match, and
 * Next steps the cursor. An object index goes through the object's own list, the object changes,
 * the activation changes and, on request, the inactive list; other ids use one pointer or the
 * active list. Call Current before each Next, because the scans in Current place the cursor on a
 * match.
 */
#include "runtime/objects/InstanceIterator.h"

#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceList.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/InstanceWalk.h"
#include "runtime/objects/PendingActivation.h"

void InstanceIterator::Begin(int32_t anId, ZqObjectBase* self, ZqObjectBase* other, bool inactive)
{
    *this = InstanceIterator{};
    id = anId;
    includeInactive = inactive;
    // The single state with a null pointer is the empty sequence, which is what the early returns
    // below leave when nothing is found.
    state = STATE_SINGLE;
    switch (anId)
    {
    case INSTANCE_ID_SELF:
        single = self;
        return;
    case INSTANCE_ID_OTHER:
        single = other;
        return;
    case INSTANCE_ID_ALL:
        if (HookTable<InstanceWalk>::Current().hasCurrentRoom())
        {
            allWalk = HookTable<InstanceWalk>::Current().activeHead();
            state = STATE_ALL;
        }
        return;
    case INSTANCE_ID_GLOBAL:
        single = Variable_GlobalObject();
        return;
    default:
        break;
    }
    if (anId >= INSTANCE_ID_FIRST)
    {
        single = Instance_FindById(anId);
        return;
    }
    object = Object_Find(anId);
    // No such object: the change lists are not visited either.
    if (object == nullptr)
        return;
    state = STATE_DESCENDANTS;
    const InstanceList* list = HookTable<InstanceWalk>::Current().objectInstances(object);
    node = list != nullptr ? list->oldest : nullptr;
    // An object with no listed instances starts at the change lists straight away, as a null from
    // Current would end the caller's loop.
    if (node == nullptr || node->instance == nullptr)
        state = STATE_OBJECT_CHANGES;
}

bool InstanceIterator::Matches(const CInstance* instance) const
{
    // The change and inactive lists are not kept per object, so their entries are tested against
    // the object index in id, lineage included.
    return HookTable<InstanceWalk>::Current().objectLineageHas(instance->m_pObject, id);
}

ZqObjectBase* InstanceIterator::ScanObjectChanges()
{
    // The position stays on the match, so repeated Current calls give the same instance until Next
    // moves past it. With matches at 1 and 3, Current stops at 1, Next makes it 2 and Current then
    // skips to 3.
    for (; position < HookTable<InstanceWalk>::Current().objectChangeCount(); ++position)
    {
        if (Matches(HookTable<InstanceWalk>::Current().objectChangeAt(position)))
            return HookTable<InstanceWalk>::Current().objectChangeAt(position);
    }
    position = 0;
    state = STATE_ACTIVATION_CHANGES;
    return nullptr;
}

ZqObjectBase* InstanceIterator::ScanActivationChanges()
{
    for (; position < PendingActivation_Count(); ++position)
    {
        CInstance* instance = PendingActivation_At(position);
        if ((instance->m_instanceFlags & INSTANCE_ACTIVATION_PENDING) != 0 && Matches(instance))
            return instance;
    }
    // The state changes before ScanInactive(true) runs, so later Current calls resume from
    // inactiveWalk instead of the head.
    position = 0;
    state = STATE_INACTIVE;
    return nullptr;
}

ZqObjectBase* InstanceIterator::ScanInactive(bool fromHead)
{
    if (!includeInactive || !HookTable<InstanceWalk>::Current().hasCurrentRoom())
        return nullptr;
    if (fromHead)
        inactiveWalk = HookTable<InstanceWalk>::Current().inactiveHead();
    for (; inactiveWalk != nullptr; inactiveWalk = HookTable<InstanceWalk>::Current().inactiveNext(inactiveWalk))
    {
        if (Matches(inactiveWalk))
            return inactiveWalk;
    }
    return nullptr;
}

ZqObjectBase* InstanceIterator::Current()
{
    switch (state)
    {
    case STATE_SINGLE:
        return single;
    case STATE_ALL:
        return allWalk;
    case STATE_DESCENDANTS:
        return node != nullptr ? node->instance : nullptr;
    case STATE_OBJECT_CHANGES:
        if (ZqObjectBase* found = ScanObjectChanges())
            return found;
        [[fallthrough]];
    case STATE_ACTIVATION_CHANGES:
        if (ZqObjectBase* found = ScanActivationChanges())
            return found;
        return ScanInactive(true);
    case STATE_INACTIVE:
        return ScanInactive(false);
    default:
        return nullptr;
    }
}

void InstanceIterator::Next()
{
    switch (state)
    {
    case STATE_ALL:
        allWalk = allWalk != nullptr ? HookTable<InstanceWalk>::Current().activeNext(allWalk) : nullptr;
        break;
    case STATE_SINGLE:
        single = nullptr;
        break;
    case STATE_DESCENDANTS:
        node = node != nullptr ? node->newer : nullptr;
        if (node == nullptr || node->instance == nullptr)
        {
            // Both change lists share position, so it restarts at 0 for each.
            state = STATE_OBJECT_CHANGES;
            position = 0;
        }
        break;
    case STATE_OBJECT_CHANGES:
        if (position < HookTable<InstanceWalk>::Current().objectChangeCount())
            ++position;
        else
        {
            state = STATE_ACTIVATION_CHANGES;
            position = 0;
        }
        break;
    case STATE_ACTIVATION_CHANGES:
        if (position < PendingActivation_Count())
            ++position;
        else
        {
            state = STATE_INACTIVE;
            position = 0;
        }
        break;
    case STATE_INACTIVE:
        if (inactiveWalk != nullptr)
            inactiveWalk = HookTable<InstanceWalk>::Current().inactiveNext(inactiveWalk);
        break;
    default:
        break;
    }
}
