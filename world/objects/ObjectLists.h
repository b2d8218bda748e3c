// Per-event object lists: for each listed event (type, subtype), the indices
// of the objects that have it, own or inherited, in object-index order.
// Listed are Create, Destroy and PreCreate (subtype 0), Alarm 0-12, Step
// 0-16, Draw 0-77, and Keyboard, Mouse, Other, Key Press, Key Release and
// Gesture 0-128; collisions, user triggers and CleanUp have no lists.
#pragma once

#include <cstdint>

struct ObjectEventList
{
    const int32_t* objects;
    int32_t count;
};

// Rebuilds every list from the object table's event maps.
void ObjectLists_Rebuild();
// The list of an event; empty when no object has it or it is not listed.
ObjectEventList ObjectLists_Get(int32_t type, int32_t subtype);
void ObjectLists_Free();
