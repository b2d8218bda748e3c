/*
 * Runs the collision pass with a callback that raises the collision event on self, with the other
 * instance and subtype.
 */
#include "world/Object/CollisionDispatch.h"

#include "world/Object/CollisionPass.h"
#include "world/Object/Event.h"
#include "world/Object/Run_Event.h"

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
