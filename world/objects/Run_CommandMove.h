// Moves built on the placement tests: stepping into contact or out of an
// overlap, bouncing, heading for a point and snapping to a grid.
#pragma once

class CInstance;
class ZqObjectBase;

// Steps of one pixel along direction (degrees) while the next position is
// free (of all instances with all, else of solid ones); at most max
// distance steps, 1000 when it is 0 or less.
void Instance_MoveContact(CInstance* instance, float direction, float maxDistance, bool all);
// Steps along direction until the position is free, with the same limit.
void Instance_MoveOutside(CInstance* instance, float direction, float maxDistance, bool all);
// Reverses or turns the motion where the next position is blocked.
void Command_MoveBounce(CInstance* instance, bool advanced, bool all);
void Instance_MoveTowardsPoint(CInstance* instance, float x, float y, float speed);
// Rounds the position to multiples of hsnap and vsnap (where above 0).
void Instance_MoveSnap(ZqObjectBase* self, float hsnap, float vsnap);
