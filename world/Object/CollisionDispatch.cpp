#include "world/Object/CollisionDispatch.h"

#include "runner/Run/Run_Event.h"
#include "world/Object/CollisionPass.h"
#include "world/Object/Event.h"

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
