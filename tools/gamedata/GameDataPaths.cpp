/*
 * Serialises optional path records into one chunk: a count, a table with one offset per slot, then
 * the records, whose offsets are patched in as they begin.
 */
#include "tools/gamedata/GameDataPaths.h"

namespace gamedata {

ChunkBuilder& WritePaths(GameDataWriter& w, const std::vector<std::optional<PathDesc>>& paths)
{
    ChunkBuilder& c = w.AddChunk("PATH");
    c.U32(static_cast<uint32_t>(paths.size()));
    const uint32_t table = c.Position();
    c.Zeros(4 * paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        // The table was zeroed, so an absent path keeps offset 0 and later paths keep their index.
        if (!paths[i])
            continue;
        const PathDesc& p = *paths[i];
        c.ChunkOffsetAt(table + 4 * static_cast<uint32_t>(i), c, c.Position());
        if (p.name)
            c.StringOffset(*p.name);
        else
            c.U32(0);
        c.U32(p.kind).U32(p.closed ? 1 : 0).U32(p.precision);
        c.S32(static_cast<int32_t>(p.points.size()));
        for (const PathPointDesc& point : p.points)
            c.F32(point.x).F32(point.y).F32(point.speed);
    }
    return c;
}

} // namespace gamedata
