// The collision-event stage of the update pass, for rooms without a physics
// world.
#pragma once

void Event_DispatchCollisions();
