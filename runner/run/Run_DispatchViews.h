// The view events of the boundary stage: Outside View j (7/40 + j) and View j
// Boundary (7/50 + j) for the visible views of the current room.
#pragma once

#include <cstdint>

// A view's area in room space: its corners in order and their bounding
// rectangle; rotated views are tested against the corners.
struct ViewArea
{
    float corners[8];
    float left, top, right, bottom;
    bool rotated;
};

// The area of view slot j of the current room; false when the view is not
// visible or views are off.
bool ViewArea_Compute(int32_t view, ViewArea* area);

void Event_DispatchViews();
