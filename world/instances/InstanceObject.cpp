/*
 * Binds instances to objects and keeps the records that depend on that binding up to date. A first
 * assignment joins the object's lists at once when linking is asked for, while a later change only
 * switches the object pointer and queues the instance, leaving the lists as they are. Both take
 * solidity, visibility, persistence, sprite and mask from the object. Copying transfers state
 * field by field from another instance, and unlinking clears the references to an instance before
 * it is freed.
 */
#include "world/instances/InstanceObject.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "runtime/objects/PendingActivation.h"
#include "world/instances/InstanceImage.h"
#include "world/instances/InstanceState.h"
#include "world/instances/ObjectChangeList.h"
#include "world/objects/CObject.h"
#include "world/objects/CollisionTree.h"
#include "world/physics/Instance_PhysicsBody.h"
#include "world/rooms/LayerMoveList.h"
#include "world/rooms/Room_Table.h"

namespace
{
void SetInstanceFlag(CInstance* instance, uint32_t flag, bool on)
{
    if (on)
        instance->m_instanceFlags |= flag;
    else
        instance->m_instanceFlags &= ~flag;
}

void DetachFromObject(CInstance* instance)
{
    if (instance->m_pObject == nullptr)
        return;
    // Needs the old pointer, so callers must detach before they store a new object.
    instance->m_pObject->RemoveInstance(instance);
    instance->m_pObject = nullptr;
}

// Solid, visible and persistent from the object, then its sprite.
void TakeObjectSettings(CInstance* instance, const CObject* object)
{
    if ((object->m_flags & OBJECT_SOLID) != 0)
    {
        instance->m_instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_DIRTY;
        Instance_MarkCollisionDirty(instance);
    }
    else
    {
        instance->m_instanceFlags &= ~INSTANCE_SOLID;
        // A non-solid instance is taken out of the tree only if nothing asks for it there: neither
        // the global switch nor the object's own collision flags.
        if (!g_CollisionQueryAllObjects &&
            (object->m_flags & (OBJECT_HAS_COLLISION_EVENTS | OBJECT_COLLISION_QUERIED)) == 0)
            CollisionTree_RemoveInstance(instance);
    }
    SetInstanceFlag(instance, INSTANCE_VISIBLE, (object->m_flags & OBJECT_VISIBLE) != 0);
    SetInstanceFlag(instance, INSTANCE_PERSISTENT, (object->m_flags & OBJECT_PERSISTENT) != 0);
    Instance_SetSpriteIndex(instance, object->m_spriteIndex);
}

void MarkReshaped(CInstance* instance)
{
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    Instance_MarkCollisionDirty(instance);
}

void CopyPathAndTimeline(CInstance* instance, const CPathAndTimeline& p)
{
    // The setters come first because they make the path and timeline record if the instance has
    // none; the direct write through m_pPathAndTimeline further down relies on it. That write
    // takes the previous position as it is, without the clamp to 0-1 that the setter applies.
    Instance_SetPathIndex(instance, p.pathIndex);
    Instance_SetPathPosition(instance, p.pathPosition);
    Instance_SetPathSpeed(instance, p.pathSpeed);
    Instance_SetPathScale(instance, p.pathScale);
    Instance_SetPathOrientation(instance, p.pathOrientation);
    Instance_SetPathEndAction(instance, p.pathEndAction);
    instance->m_pPathAndTimeline->pathPositionPrevious = p.pathPositionPrevious;
    Instance_SetTimelineIndex(instance, p.timelineIndex);
    Instance_SetTimelinePositionPrevious(instance, p.timelinePrevious);
    Instance_SetTimelinePosition(instance, p.timelinePosition);
    Instance_SetTimelineSpeed(instance, p.timelineSpeed);
}
} // namespace

void Instance_SetObjectIndex(CInstance* instance, int32_t index, bool link)
{
    instance->m_objectIndex = index;
    DetachFromObject(instance);
    // Only the stored index becomes 0. The lookup below still uses -1.
    if (index == -1)
        instance->m_objectIndex = 0;
    CObject* object = Object_Find(index);
    // For an unknown object the instance stays detached with a null object pointer, and its mask,
    // depth, sprite and flags keep their old values.
    if (object == nullptr)
        return;
    instance->m_pObject = object;
    if (link)
        object->AddInstance(instance);
    instance->m_maskIndex = object->m_maskIndex;
    instance->m_depth = static_cast<float>(object->m_depth);
    TakeObjectSettings(instance, object);
    SetInstanceFlag(instance, INSTANCE_MANAGED, (object->m_flags & OBJECT_MANAGED) != 0);
    MarkReshaped(instance);
}

void Instance_ChangeObject(CInstance* instance, int32_t index)
{
    // Queue entry and pending flag go together: counting skips flagged instances in the object
    // lists and finds them through the queue instead.
    ObjectChange_AddUnique(instance);
    instance->m_instanceFlags |= INSTANCE_OBJECT_CHANGE_PENDING;
    // Unlike the first assignment, this stores the index as given and does not detach the
    // instance.
    instance->m_objectIndex = index;
    // The first change of a step remembers the object whose lists still
    // hold the instance.
    if (instance->m_pPreviousObject == nullptr)
        instance->m_pPreviousObject = instance->m_pObject;
    CObject* object = Object_Find(index);
    instance->m_pObject = object;
    // The instance is already queued and flagged at this point, even when the object does not
    // exist.
    if (object == nullptr)
        return;
    instance->m_maskIndex = object->m_maskIndex;
    // Games without layers draw by the object's depth.
    if (!g_fFormat2)
        instance->m_depth = static_cast<float>(object->m_depth);
    TakeObjectSettings(instance, object);
    // The new depth takes it to another layer with the step's pending changes.
    if (!g_fFormat2)
        g_LayerMoves.AddUnique(instance);
    Instance_RecreatePhysicsBody(instance, Run_CurrentRoom);
    MarkReshaped(instance);
}

void Instance_CopyFrom(CInstance* instance, const CInstance* source, bool link)
{
    // Has to happen while m_pObject still names the old object; once the source's pointer is
    // stored, the old object's lists could no longer be reached from here.
    DetachFromObject(instance);
    instance->m_lastFrameCount = -1.0f;
    // Takes over the source's id, so two instances share one until the caller restores the copy's
    // own.
    instance->m_id = source->m_id;
    instance->m_spriteIndex = source->m_spriteIndex;
    Instance_CopySkeleton(instance, source);
    instance->m_sequenceHeadPosition = source->m_sequenceHeadPosition;
    instance->m_sequenceSpeedScale = source->m_sequenceSpeedScale;
    instance->m_imageIndex = source->m_imageIndex;
    instance->m_imageSpeed = source->m_imageSpeed;
    instance->m_imageXScale = source->m_imageXScale;
    instance->m_imageYScale = source->m_imageYScale;
    instance->m_imageAngle = source->m_imageAngle;
    instance->m_imageAlpha = source->m_imageAlpha;
    instance->m_imageBlend = source->m_imageBlend;
    instance->m_maskIndex = source->m_maskIndex;
    instance->m_depth = source->m_depth;
    instance->m_x = source->m_x;
    instance->m_y = source->m_y;
    instance->m_xStart = source->m_xStart;
    instance->m_yStart = source->m_yStart;
    instance->m_xPrevious = source->m_xPrevious;
    instance->m_yPrevious = source->m_yPrevious;
    instance->m_direction = source->m_direction;
    instance->m_speed = source->m_speed;
    instance->m_friction = source->m_friction;
    instance->m_gravityDirection = source->m_gravityDirection;
    instance->m_gravity = source->m_gravity;
    instance->m_hspeed = source->m_hspeed;
    instance->m_vspeed = source->m_vspeed;
    // A source with an outdated box makes the copy's collision entry dirty as well. The box values
    // are copied either way.
    if ((source->m_instanceFlags & INSTANCE_BBOX_DIRTY) != 0)
        MarkReshaped(instance);
    else
        instance->m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    instance->m_bboxLeft = source->m_bboxLeft;
    instance->m_bboxTop = source->m_bboxTop;
    instance->m_bboxRight = source->m_bboxRight;
    instance->m_bboxBottom = source->m_bboxBottom;
    instance->m_objectIndex = source->m_objectIndex;
    instance->m_pObject = source->m_pObject;
    // Without link the copy points at the object but is not entered in its lists.
    if (link && instance->m_pObject != nullptr)
        instance->m_pObject->AddInstance(instance);
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        instance->m_alarms[i] = source->m_alarms[i];
    if (source->m_pMembers != nullptr)
    {
        // Values are assigned into the copy's own slots. Members the copy already had and the
        // source lacks stay as they are.
        source->m_pMembers->ForEach([instance](MemberMap::Element& e) {
            RValue_Assign(instance->GetOwnVarSlot(e.key), e.value);
        });
    }
    // Replaces the whole flag word, including bits set earlier in this function, so a flag meant
    // to differ from the source must be changed after this line.
    instance->m_instanceFlags = source->m_instanceFlags;
    // The check keeps a record from being made for a source that has none.
    if (source->m_pPathAndTimeline != nullptr)
        CopyPathAndTimeline(instance, *source->m_pPathAndTimeline);
    instance->m_pCreationCode = source->m_pCreationCode;
    instance->m_pPreCreateCode = source->m_pPreCreateCode;
    instance->m_layerId = source->m_layerId;
}

void Instance_Unlink(CInstance* instance)
{
    // An entry left in any of these places would refer to freed memory once the instance is gone.
    PendingActivation_Remove(instance);
    ObjectChange_Remove(instance);
    g_LayerMoves.Remove(instance);
    CollisionTree_RemoveInstance(instance);
    DetachFromObject(instance);
}
