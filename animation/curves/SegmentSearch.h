// The bisection that curve samples and parameter caches share: which
// segment of a list of points, sorted by their position, holds a position.
#pragma once

#include <cstdint>

// The last of count points (count >= 2) whose Position is not above x, but
// never the last point: the start of the segment to interpolate in.
template <typename Point, float Point::*Position>
int32_t Segment_Find(const Point* points, int32_t count, float x)
{
    int32_t low = 0;
    int32_t high = count - 1;
    int32_t mid = (low + high) / 2;
    while (low != mid)
    {
        if (x >= points[mid].*Position)
            low = mid;
        else
            high = mid;
        mid = (low + high) / 2;
    }
    return mid;
}
