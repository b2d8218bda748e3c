// The cells a grid region or disk covers, walked x outer ascending, y inner
// ascending; the visitor returns false to stop the walk.
#pragma once

#include "runtime/datastructures/Support_DsGrid.h"

#include <algorithm>
#include <cmath>

// Both walks clip a shape to the grid's bounds and hand the visitor x, y and the cell. The region
// walk takes its corners in either order; a region wholly outside leaves a lower bound above its
// upper one and visits nothing: on width 10, x from 12 to 15 gives left 12 and right 9. The disk
// walk scans a bounding box and filters it by distance.
template <typename Visit>
void DsGrid_WalkRegion(const CDS_Grid* grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Visit visit)
{
    const int64_t left = std::max(0, std::min(x1, x2));
    const int64_t right = std::min<int64_t>(grid->m_width - 1, std::max(x1, x2));
    const int64_t top = std::max(0, std::min(y1, y2));
    const int64_t bottom = std::min<int64_t>(grid->m_height - 1, std::max(y1, y2));
    for (int64_t x = left; x <= right; ++x)
        for (int64_t y = top; y <= bottom; ++y)
            if (!visit(x, y, grid->Cell(x, y)))
                return;
}

template <typename Visit>
void DsGrid_WalkDisk(const CDS_Grid* grid, double cx, double cy, double r, Visit visit)
{
    // The negated test also turns away a NaN radius, which r < 0.0 would let through.
    if (!(r >= 0.0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r))
        return;
    const int64_t left = static_cast<int64_t>(std::max(0.0, std::floor(cx - r)));
    const int64_t right = static_cast<int64_t>(std::min<double>(grid->m_width - 1, std::ceil(cx + r)));
    const int64_t top = static_cast<int64_t>(std::max(0.0, std::floor(cy - r)));
    const int64_t bottom = static_cast<int64_t>(std::min<double>(grid->m_height - 1, std::ceil(cy + r)));
    for (int64_t x = left; x <= right; ++x)
        for (int64_t y = top; y <= bottom; ++y)
        {
            const double dx = static_cast<double>(x) - cx;
            const double dy = static_cast<double>(y) - cy;
            // Cells on the rim count: with centre (5, 5) and r 2, cell (3, 5) gives 4 <= 4.
            if (dx * dx + dy * dy <= r * r && !visit(x, y, grid->Cell(x, y)))
                return;
        }
}
