// Entry points of objects that the runner's start-up, game preparation and
// shutdown call.
#pragma once

// 1 when every object's events are ready.
int Object_Prepare();
// Frees the per-event object lists and empties the collision pair set.
void Object_FreeEventLists();
void Object_FreeTable();
