// Fuzzes the vector blob reader: a blob is either refused or read into
// structures whose every index lies inside what it indexes; the walk below
// touches each of them so that a reader letting one through is caught.
#include "graphics/sprites/VectorData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckIndices(const std::vector<uint16_t>& indices, size_t limit)
{
    for (uint16_t i : indices)
        Require(i < limit);
}

void CheckShape(const VectorItem& item)
{
    for (const VectorStyleGroup& group : item.groups)
    {
        for (const auto& fill : group.fills)
            for (int32_t t = -1; fill != nullptr && t <= 256; t += 16)
                VectorGradient_ColourAt(*fill, t);
        for (const VectorSubshape& s : group.subshapes)
        {
            Require(s.fillStyle < static_cast<int32_t>(group.fills.size()));
            Require(s.lineStyle < static_cast<int32_t>(group.lineColours.size()));
            CheckIndices(s.triangles, size_t(s.VertexCount()));
            CheckIndices(s.lineTriangles, size_t(s.LineVertexCount()));
            CheckIndices(s.fillFringeEdges, s.fillFringeOffsets.size() / 2);
            CheckIndices(s.lineFringeEdges, s.lineFringeOffsets.size() / 2);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    std::string error;
    const auto blob = VectorData_Read(data, static_cast<uint32_t>(size), true, error);
    if (blob == nullptr)
    {
        Require(!error.empty());
        return 0;
    }
    for (const VectorItem& item : blob->items)
        CheckShape(item);
    for (const VectorFrame& frame : blob->frames)
        for (const VectorDisplayEntry& e : frame.entries)
            Require(e.placesShape == 0 || (e.item >= 0 && size_t(e.item) < blob->items.size()));
    return 0;
}
