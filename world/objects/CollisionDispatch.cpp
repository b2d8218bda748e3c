/*
 * Runs the collision pass with a callback that raises each hit as a collision event, the other's
 * object index as subtype.
 */
#include "world/objects/CollisionDispatch.h"

#include "world/objects/CollisionPass.h"
#include "world/objects/Event.h"
#include "world/objects/Run_Event.h"

namespace
{
void RaiseCollisionEvent(CInstance* self, CInstance* other, int32_t subtype)
{
    PerformInstanceEvent(self, other, EVENT_COLLISION, subtype);
}
} // namespace

void Event_DispatchCollisions()
{
    CollisionPass_Run(RaiseCollisionEvent);
}
