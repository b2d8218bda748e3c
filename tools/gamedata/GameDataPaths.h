// Writer of the paths chunk ("PATH"): the slot table, then each record with
// its control points.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace gamedata {

struct PathPointDesc
{
    float x = 0.0f;
    float y = 0.0f;
    float speed = 100.0f;
};

struct PathDesc
{
    std::optional<std::string> name; // none: offset 0
    uint32_t kind = 0;               // 1 smooth, anything else straight
    bool closed = false;
    uint32_t precision = 4;
    std::vector<PathPointDesc> points;
};

// An empty optional leaves an empty slot.
ChunkBuilder& WritePaths(GameDataWriter& w, const std::vector<std::optional<PathDesc>>& paths);

} // namespace gamedata
