/*
 * Raises step, alarm, room-edge and asynchronous events on instances. Each dispatcher takes a pass
 * number and hands it to a walk over the instances whose objects have the event, with a callback
 * that decides whether the event is due. The room-edge dispatcher keeps a latch in the instance's
 * flags between steps and ends by running the view events. The asynchronous one filters the
 * subtype and serves the room's sequences before the instances.
 */
#include "runner/run/Run_Dispatch.h"

#include "animation/sequences/SequenceManager.h"
#include "graphics/sprites/MaskSprite.h"
#include "runner/run/Run_DispatchViews.h"
#include "world/instances/InstanceImage.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CObject.h"
#include "world/objects/Run_Event.h"
#include "world/objects/Run_EventWalk.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Room.h"

namespace
{
bool IsDispatchedAsyncSubtype(int32_t subtype)
{
    if (subtype < EVENT_OTHER_IMAGE_LOADED || subtype > EVENT_OTHER_AUDIO_PLAYBACK_ENDED)
        return false;
    // 80 lies above the excluded range 76 to 79 and so is still dispatched, as is 62.
    return subtype != 65 &&
           (subtype < EVENT_OTHER_BROADCAST_MESSAGE || subtype > EVENT_OTHER_WALLPAPER_CONFIG);
}

bool OutsideRoom(CInstance* instance, float width, float height)
{
    // The comparisons are strict: in a room 640 wide, a box whose left edge is at 640 is still
    // inside. An instance without a shape is judged by its position alone.
    if (Event_InstanceHasShape(instance))
        return instance->m_bboxRight < 0.0f || instance->m_bboxLeft > width || instance->m_bboxBottom < 0.0f ||
               instance->m_bboxTop > height;
    return instance->m_x < 0.0f || instance->m_x > width || instance->m_y < 0.0f || instance->m_y > height;
}

bool CrossesBoundary(CInstance* instance, float width, float height)
{
    // A box wholly outside also passes, since its far edge is beyond the room too, so Intersect
    // Boundary goes on while the instance is outside.
    if (Event_InstanceHasShape(instance))
        return instance->m_bboxLeft < 0.0f || instance->m_bboxRight > width || instance->m_bboxTop < 0.0f ||
               instance->m_bboxBottom > height;
    return instance->m_x < 0.0f || instance->m_x > width || instance->m_y < 0.0f || instance->m_y > height;
}

} // namespace

// Callers may read the m_bbox fields only after a true result; on false the box has not been
// refreshed.
bool Event_InstanceHasShape(CInstance* instance)
{
    if (MaskSprite_Find(Instance_MaskSpriteIndex(instance)) == nullptr)
        return false;
    BoundingBox_Refresh(instance);
    return true;
}

void Event_DispatchStep(int32_t subtype)
{
    const uint64_t pass = Run_TakeEventPass();
    Run_ForEachEventRun(EVENT_STEP, subtype, pass,
                        [](ObjectEventRun& run, CInstance* instance) { run.Perform(instance); });
}

void Event_DispatchAlarms()
{
    // One pass number serves all the alarms, so an instance created by one alarm's handler is not
    // counted down for the later alarms in this step.
    const uint64_t pass = Run_TakeEventPass();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm)
    {
        // An alarm at 2 goes to 1, then to 0 and fires, then to -1, where it rests.
        Run_ForEachEventRun(EVENT_ALARM, alarm, pass, [alarm](ObjectEventRun& run, CInstance* instance) {
            if (instance->m_alarms[alarm] < 0)
                return;
            // An alarm set to 0 by the game becomes -1 without firing.
            if (--instance->m_alarms[alarm] == 0)
                run.Perform(instance);
        });
    }
}

void Event_DispatchBoundary()
{
    const RunRoomAccess& room = Run_Room();
    // Without a room the view events at the end are skipped as well.
    if (!room.hasRoom())
        return;
    const auto width = static_cast<float>(room.width());
    const auto height = static_cast<float>(room.height());
    // The latch makes Outside Room fire once per exit.
    Run_ForEachEventInstance(EVENT_OTHER, EVENT_OTHER_OUTSIDE, Run_TakeEventPass(),
                         [width, height](CInstance* instance)
                         {
                             if (!OutsideRoom(instance, width, height))
                             {
                                 instance->m_instanceFlags &= ~INSTANCE_OUTSIDE_ROOM;
                                 return;
                             }
                             if (instance->m_instanceFlags & INSTANCE_OUTSIDE_ROOM)
                                 return;
                             PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_OUTSIDE);
                             // Set after the handler: one that moves the instance back inside
                             // still leaves the latch set until a later step finds it inside and
                             // clears it.
                             instance->m_instanceFlags |= INSTANCE_OUTSIDE_ROOM;
                         });
    // The second walk takes its own pass number once the first has finished, so instances created
    // by Outside Room handlers are included.
    Run_ForEachEventInstance(EVENT_OTHER, EVENT_OTHER_BOUNDARY, Run_TakeEventPass(),
                         [width, height](CInstance* instance)
                         {
                             if (CrossesBoundary(instance, width, height))
                                 PerformInstanceEvent(instance, instance, EVENT_OTHER, EVENT_OTHER_BOUNDARY);
                         });
    Event_DispatchViews();
}

void Event_DispatchAsync(int32_t subtype)
{
    if (!IsDispatchedAsyncSubtype(subtype))
        return;
    SequenceManager::PerformEvent(Run_CurrentRoom, EVENT_OTHER, subtype);
    // Taken after the sequences have had the event, so instances they create are included.
    const uint64_t pass = Run_TakeEventPass();
    Run_ForEachEventInstance(EVENT_OTHER, subtype, pass,
                         [subtype](CInstance* instance)
                         { PerformEventRaw(instance, instance, instance->m_objectIndex, EVENT_OTHER, subtype); });
}
