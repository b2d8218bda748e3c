// The game's path table. Paths are not loaded yet: no index names a path.
#pragma once

#include <cstdint>

class CPath
{
public:
    // Draws the path's points as lines, moved by (x, y) unless absolute.
    void Draw(float x, float y, bool absolute);
};

// The path of the index, or null when none.
CPath* Path_Data(int32_t index);
