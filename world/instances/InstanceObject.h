// An instance's object: the first assignment, the change of object
// (instance_change), the copy of an instance (instance_copy) and the
// unlinking before an instance is freed.
#pragma once

#include <cstdint>

class CInstance;

// Binds the instance to the object (-1 is stored as 0) and takes over the
// object's mask, depth, flags and sprite; with link the instance joins the
// object's lists.
void Instance_SetObjectIndex(CInstance* instance, int32_t index, bool link);
// Switches the object now and queues the instance on the object-change
// list; the lists move when the step applies the change.
void Instance_ChangeObject(CInstance* instance, int32_t index);
// Copies position, motion, image state, box, object, alarms, members, flags,
// path and timeline state and the layer of source; the caller gives the
// copy its own id back.
void Instance_CopyFrom(CInstance* instance, const CInstance* source, bool link);
// Takes the instance off the step's change lists (activation, object,
// layer moves), the collision tree and its object's lists.
void Instance_Unlink(CInstance* instance);
