// Entry points of objects, paths and motion grids that the runner's start-up,
// game preparation and shutdown call.
#pragma once

// Forgets the path table's array without freeing anything (the previous
// turn freed every path).
void Path_ResetTable();
// 1 when every object's events are ready.
int Object_Prepare();
void MotionGrid_FreeAll();
// Frees the per-event object lists and empties the collision pair set.
void Object_FreeEventLists();
void Object_FreeTable();
