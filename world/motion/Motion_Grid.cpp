/*
 * Keeps the grid table and finds routes through a grid. A cell holds 0 for free and -1 for
 * blocked, and during a search also a positive distance, so one array serves as both map and
 * search record. ComputePath turns the two points into cells, lets Search spread distances from
 * the start, lets BuildPath follow them back from the goal, and then wipes them. The table and the
 * search queue are shared by all grids without a lock, so searches must not overlap.
 */
#include "world/motion/Motion_Grid.h"

#include "graphics/backend/Primitives.h"
#include "graphics/sprites/MaskSprite.h"
#include "graphics/sprites/SpriteMasks.h"
#include "runtime/objects/CInstance.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/InstanceCollision.h"
#include "world/paths/Path_Class.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Given to every point of a built path, so the speed is the same along the whole route.
constexpr float kNormalSpeed = 100.0f;
// Red sits in the low byte of these colours.
constexpr uint32_t kBlockedColour = 0x0000FF;
constexpr uint32_t kFreeColour = 0x008000;
// Boxes of the default mode end just short of their right and bottom
// edges; the margin keeps a box ending on a cell border out of that cell.
constexpr double kEdgeMargin = 0.0001;

// The cells waiting in a search: a ring of cell indexes whose capacity is a
// power of two, doubled (in queue order) when a push would fill it. Kept
// from one search to the next.
class SearchQueue
{
public:
    // Must run before the first Push, since it gives the ring its storage; later calls keep the
    // grown ring and only forget its contents.
    void Clear()
    {
        m_head = 0;
        m_count = 0;
        if (m_ring.empty())
            m_ring.resize(kInitialCapacity);
    }
    bool Empty() const { return m_count == 0; }
    void Push(int64_t cell)
    {
        // One slot stays unused: with 4096 slots, the push that finds 4095 cells waiting doubles
        // the ring first.
        if (m_count + 1 >= m_ring.size())
            Grow();
        // The mask wraps the position, which works only for a power-of-two size: head 4094 with 3
        // waiting gives 4097 & 4095 = 1.
        m_ring[(m_head + m_count) & (m_ring.size() - 1)] = static_cast<int32_t>(cell);
        ++m_count;
    }
    // The ring must not be empty; the count is unsigned and would wrap below 0.
    int64_t Pop()
    {
        const int32_t cell = m_ring[m_head];
        m_head = (m_head + 1) & (m_ring.size() - 1);
        --m_count;
        return cell;
    }

private:
    static constexpr size_t kInitialCapacity = 4096;

    void Grow()
    {
        std::vector<int32_t> larger(m_ring.size() * 2);
        // Copies from the oldest cell on, so the order survives and the head can restart at 0.
        // Breadth-first search depends on that order.
        for (size_t i = 0; i < m_count; ++i)
            larger[i] = m_ring[(m_head + i) & (m_ring.size() - 1)];
        m_ring.swap(larger);
        m_head = 0;
    }

    std::vector<int32_t> m_ring;
    size_t m_head = 0;
    size_t m_count = 0;
};

SearchQueue s_queue;
// A null entry is a destroyed grid whose index is free for reuse.
std::vector<std::unique_ptr<CGrid>> s_grids;

// A cell index from a room coordinate divided by the cell size, truncated;
// kept within [-1, limit] so that far-away values stay cheap and exact.
int64_t TruncatedCell(double v, int64_t limit)
{
    // Written as a negated comparison so that NaN also ends up at -1. For a right or bottom edge,
    // -1 leaves the loops of AddInstance with nothing to visit.
    if (!(v > -1.0))
        return -1;
    return v < static_cast<double>(limit) ? static_cast<int64_t>(v) : limit;
}

// False for a sprite without mask data, which AddInstance then treats as a plain box.
bool SpriteMaskTurns(int32_t sprite)
{
    const MaskSprite* data = MaskSprite_Find(sprite);
    return data != nullptr && data->rotatedRect != 0;
}

} // namespace

// The cell count is multiplied in 32 bits and relies on the bound that F_GridCreate checks
// beforehand.
CGrid::CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight)
    : m_left(left)
    , m_top(top)
    , m_cellWidth(cellWidth)
    , m_cellHeight(cellHeight)
    , m_hcells(hcells)
    , m_vcells(vcells)
    , m_cells(static_cast<size_t>(int64_t{hcells} * vcells), kGridCellFree)
    , m_cellCount(hcells * vcells)
{
}

void CGrid::ClearAll()
{
    std::fill(m_cells.begin(), m_cells.end(), kGridCellFree);
}

void CGrid::FillRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value)
{
    // Widened to 64 bits because the difference of two 32-bit coordinates can overflow. Both end
    // cells are included: with left 0 and cells 32 wide, x from 100 to 40 covers columns 1 to 3.
    const int64_t h1 = std::max<int64_t>((int64_t{std::min(x1, x2)} - m_left) / m_cellWidth, 0);
    const int64_t h2 = std::min<int64_t>((int64_t{std::max(x1, x2)} - m_left) / m_cellWidth, m_hcells - 1);
    const int64_t v1 = std::max<int64_t>((int64_t{std::min(y1, y2)} - m_top) / m_cellHeight, 0);
    const int64_t v2 = std::min<int64_t>((int64_t{std::max(y1, y2)} - m_top) / m_cellHeight, m_vcells - 1);
    for (int64_t h = h1; h <= h2; ++h)
        for (int64_t v = v1; v <= v2; ++v)
            Cell(h, v) = value;
}

void CGrid::AddInstance(CInstance* instance, bool precise)
{
    // With left 0 and cells 32 wide, a box ending at 64 gives 63.9999 / 32, so column 1 is its
    // last; without the margin it would also take column 2.
    const double e = BoundingBox_InclusiveMode() ? 0.0 : kEdgeMargin;
    // Brings the box up to date before its edges are read below.
    BoundingBox_Refresh(instance);
    const double w = m_cellWidth;
    const double hgt = m_cellHeight;
    const int64_t h1 = std::max<int64_t>(TruncatedCell((instance->m_bboxLeft + e - m_left) / w, m_hcells), 0);
    const int64_t h2 = std::min<int64_t>(TruncatedCell((instance->m_bboxRight - e - m_left) / w, m_hcells), m_hcells - 1);
    const int64_t v1 = std::max<int64_t>(TruncatedCell((instance->m_bboxTop + e - m_top) / hgt, m_vcells), 0);
    const int64_t v2 = std::min<int64_t>(TruncatedCell((instance->m_bboxBottom - e - m_top) / hgt, m_vcells), m_vcells - 1);
    // A box is only the shape itself for an unturned rectangular mask.
    const bool wholeBox = !precise && (instance->m_maskIndex >= 0 || !SpriteMaskTurns(instance->m_spriteIndex));
    for (int64_t h = h1; h <= h2; ++h) {
        for (int64_t v = v1; v <= v2; ++v) {
            int32_t& cell = Cell(h, v);
            if (wholeBox) {
                cell = kGridCellBlocked;
                continue;
            }
            // The collision test could only block the cell again, so it is spared.
            if (cell == kGridCellBlocked)
                continue;
            // The tested rectangle stops one pixel short of the next cell: with left 0 and width
            // 32, column 0 spans 0 to 31 and column 1 starts at 32.
            const auto x1 = static_cast<float>(m_left + h * m_cellWidth);
            const auto y1 = static_cast<float>(m_top + v * m_cellHeight);
            const auto x2 = static_cast<float>(m_left + (h + 1) * m_cellWidth - 1);
            const auto y2 = static_cast<float>(m_top + (v + 1) * m_cellHeight - 1);
            if (Instance_CollisionRectangle(instance, x1, y1, x2, y2, true))
                cell = kGridCellBlocked;
        }
    }
}

bool CGrid::CellOf(int32_t x, int32_t y, int64_t& h, int64_t& v) const
{
    const int64_t dx = int64_t{x} - m_left;
    const int64_t dy = int64_t{y} - m_top;
    // Tested before dividing, since -5 / 32 truncates to 0 and would pass for the first column.
    // The far edge is outside: 10 cells of 32 from 0 accept 319 but not 320. On false, h and v are
    // not written.
    if (dx < 0 || dy < 0 || dx >= int64_t{m_cellWidth} * m_hcells || dy >= int64_t{m_cellHeight} * m_vcells)
        return false;
    h = dx / m_cellWidth;
    v = dy / m_cellHeight;
    return true;
}

// Breadth-first from the start: each reached cell holds its distance + 1.
// A diagonal step is taken only past two free, unreached cells, so it never
// cuts the corner of a blocked cell.
bool CGrid::Search(int64_t start, int64_t goal, bool allowDiagonal)
{
    // The start holds 1 rather than 0, because 0 has to keep meaning free and unreached.
    m_cells[static_cast<size_t>(start)] = 1;
    s_queue.Push(start);
    while (!s_queue.Empty()) {
        const int64_t c = s_queue.Pop();
        if (c == goal)
            return true;
        // Undoes the column-by-column index: with 10 vcells, cell 37 is column 3, row 7.
        const int64_t h = c / m_vcells;
        const int64_t v = c % m_vcells;
        const int32_t next = m_cells[static_cast<size_t>(c)] + 1;
        auto open = [&](int64_t dh, int64_t dv) { return Contains(h + dh, v + dv) && Cell(h + dh, v + dv) == 0; };
        // All eight neighbours are tested before any is marked. Once reach has written a distance
        // into left or down, open would call it closed and the diagonals between them would be
        // lost.
        const bool left = open(-1, 0), right = open(1, 0), up = open(0, -1), down = open(0, 1);
        const bool downLeft = open(-1, 1), upLeft = open(-1, -1), downRight = open(1, 1), upRight = open(1, -1);
        auto reach = [&](bool free, int64_t dh, int64_t dv) {
            if (!free)
                return;
            // Marked when queued, not when popped, so a cell enters the queue at most once.
            Cell(h + dh, v + dv) = next;
            s_queue.Push((h + dh) * m_vcells + v + dv);
        };
        reach(left, -1, 0);
        reach(right, 1, 0);
        reach(up, 0, -1);
        reach(down, 0, 1);
        if (allowDiagonal) {
            // A diagonal step gets the same distance as a straight one, so routes are compared by
            // number of steps, not by pixels.
            reach(downLeft && left && down, -1, 1);
            reach(upLeft && left && up, -1, -1);
            reach(downRight && right && down, 1, 1);
            reach(upRight && right && up, 1, -1);
        }
    }
    return false;
}

// Back from the goal, each time to a neighbour one step nearer the start.
// A diagonal neighbour counts only when neither corner cell is blocked: two
// cells at one distance may meet across a blocked corner that the search
// itself never crossed.
void CGrid::BuildPath(CPath* path, int64_t start, int64_t goal, int32_t xs, int32_t ys, int32_t xg, int32_t yg,
                      bool allowDiagonal) const
{
    // The first match wins, so straight steps are preferred to diagonal ones at equal distance.
    // The first four entries must stay the straight ones, as stepCount cuts the list there.
    static constexpr int64_t kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const int stepCount = allowDiagonal ? 8 : 4;
    path->Clear();
    path->SetKind(PATH_KIND_STRAIGHT);
    path->SetClosed(false);
    // Points are added from goal to start and reversed at the end. The two ends use the exact
    // points asked for, not the centres of their cells.
    path->AddPoint(static_cast<float>(xg), static_cast<float>(yg), kNormalSpeed);
    for (int64_t c = goal; c != start;) {
        const int64_t h = c / m_vcells;
        const int64_t v = c % m_vcells;
        // From a goal holding 5 the walk visits 4, 3, 2 and 1. Other cells than the start hold at
        // least 2, so this is never 0 and an unreached cell cannot match.
        const int32_t nearer = Cell(h, v) - 1;
        int64_t found = -1;
        for (int i = 0; i < stepCount && found < 0; ++i) {
            const int64_t dh = kSteps[i][0];
            const int64_t dv = kSteps[i][1];
            if (!Contains(h + dh, v + dv) || Cell(h + dh, v + dv) != nearer)
                continue;
            const bool cornersOpen =
                dh == 0 || dv == 0 || (Cell(h + dh, v) != kGridCellBlocked && Cell(h, v + dv) != kGridCellBlocked);
            if (cornersOpen)
                found = (h + dh) * m_vcells + v + dv;
        }
        // Search reached each cell from a neighbour one lower, so a step is found as long as
        // allowDiagonal is the same in both calls; the break keeps the loop finite otherwise.
        if (found < 0)
            break;
        c = found;
        // The start cell adds no centre, because the exact start point follows after the loop.
        // When start and goal share a cell, the path is just the two points.
        if (c != start) {
            const int64_t ch = c / m_vcells;
            const int64_t cv = c % m_vcells;
            path->AddPoint(static_cast<float>(m_left + ch * m_cellWidth + m_cellWidth / 2),
                           static_cast<float>(m_top + cv * m_cellHeight + m_cellHeight / 2), kNormalSpeed);
        }
    }
    path->AddPoint(static_cast<float>(xs), static_cast<float>(ys), kNormalSpeed);
    path->Reverse();
}

void CGrid::ResetDistances()
{
    // Distances such as 7 become 0, while 0 and -1 stay as they are.
    for (int32_t& cell : m_cells)
        cell = std::min(cell, 0);
}

bool CGrid::ComputePath(CPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool allowDiagonal)
{
    // A search that stops at its goal can leave cells waiting, and their indexes may belong to
    // another grid.
    s_queue.Clear();
    int64_t hs = 0, vs = 0, hg = 0, vg = 0;
    if (!CellOf(xs, ys, hs, vs) || !CellOf(xg, yg, hg, vg))
        return false;
    const int64_t start = hs * m_vcells + vs;
    const int64_t goal = hg * m_vcells + vg;
    // Checked before Search, which writes 1 into the start cell whatever it held; a blocked start
    // would come out of the reset as free.
    if (Cell(hs, vs) == kGridCellBlocked || Cell(hg, vg) == kGridCellBlocked)
        return false;
    const bool found = Search(start, goal, allowDiagonal);
    if (found)
        BuildPath(path, start, goal, xs, ys, xg, yg, allowDiagonal);
    // Must follow BuildPath, which reads the distances, and must run after a failed search too:
    // leftover distances would look like closed cells to the next one.
    ResetDistances();
    return found;
}

void CGrid::Draw() const
{
    for (int64_t h = 0; h < m_hcells; ++h) {
        for (int64_t v = 0; v < m_vcells; ++v) {
            const uint32_t c = Cell(h, v) == kGridCellBlocked ? kBlockedColour : kFreeColour;
            GR_Draw_Rectangle_Colour(static_cast<float>(m_left + h * m_cellWidth),
                                     static_cast<float>(m_top + v * m_cellHeight),
                                     static_cast<float>(m_left + (h + 1) * m_cellWidth),
                                     static_cast<float>(m_top + (v + 1) * m_cellHeight), c, c, c, c, false);
        }
    }
}

int32_t MPGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                      int32_t cellHeight)
{
    auto grid = std::make_unique<CGrid>(left, top, hcells, vcells, cellWidth, cellHeight);
    for (size_t i = 0; i < s_grids.size(); ++i) {
        // The lowest empty entry is taken: after grid 1 of 0 to 2 is destroyed, the next grid
        // becomes 1 again.
        if (s_grids[i] == nullptr) {
            s_grids[i] = std::move(grid);
            return static_cast<int32_t>(i);
        }
    }
    s_grids.push_back(std::move(grid));
    return static_cast<int32_t>(s_grids.size() - 1);
}

void MPGrid_Destroy(int32_t index)
{
    // The entry is emptied, not erased, so the indexes of the other grids stay valid.
    if (MPGrid_Get(index) != nullptr)
        s_grids[static_cast<size_t>(index)].reset();
}

CGrid* MPGrid_Get(int32_t index)
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && static_cast<size_t>(index) < s_grids.size() ? s_grids[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

void MPGrid_FreeAll()
{
    // Pointers from MPGrid_Get dangle after this, and new grids count from index 0 again.
    s_grids.clear();
    s_grids.shrink_to_fit();
}

// Both pointers are written unconditionally and must not be null. Entries live, empty, live, empty
// give 2, with highest 2 and allocated 4.
int32_t MPGrid_GetCount(int32_t* highest, int32_t* allocated)
{
    int32_t live = 0;
    int32_t top = -1;
    for (size_t i = 0; i < s_grids.size(); ++i) {
        if (s_grids[i] != nullptr) {
            ++live;
            top = static_cast<int32_t>(i);
        }
    }
    *highest = top;
    *allocated = static_cast<int32_t>(s_grids.size());
    return live;
}
