/*
 * Holds the grid's storage, cell operations and reordering. The Apply methods share one pattern:
 * make the proxy if the value is visible to the collector, root it with a guard, copy the value,
 * then let ApplyOp change one cell at a time. Resizing and sorting move raw cells instead, so
 * references change place without being taken or released.
 */
#include "runtime/datastructures/Support_DsGrid.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "base/support/Random.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Support_DsGCProxy.h"
#include "runtime/datastructures/Support_DsGridWalk.h"
#include "runtime/datastructures/Support_DsSlots.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
double Operand(const RValue* v) { return v->kind == VALUE_REAL ? v->real : RValue_ToReal(v); }

// The number is computed before the call, so releasing the cell first cannot disturb a sum or
// product that read it.
void SetNumber(RValue* cell, double d)
{
    DS_Release(cell);
    RValue_FromReal(cell, d);
}

void SetCopy(RValue* cell, const RValue* value) { DS_CopySlots(cell, value, 1); }

// One cell operation; the value is never the cell itself (callers copy).
void ApplyOp(int32_t op, RValue* cell, const RValue* value)
{
    const bool cellText = cell->kind == VALUE_STRING;
    const bool valueText = value->kind == VALUE_STRING;
    switch (op)
    {
    case DS_GRID_SET:
        SetCopy(cell, value);
        break;
    case DS_GRID_ADD:
        // Add has three outcomes: two strings join, two non-strings that are not objects are
        // summed, and any other pair stores the value over the cell, so 3 plus "a" leaves "a".
        if (cellText && valueText)
        {
            // The cell's text comes first, "ab" and "cd" giving "abcd", and must be read before
            // the cell is released.
            const std::string joined = std::string(RValue_GetStringText(cell)) + RValue_GetStringText(value);
            DS_Release(cell);
            cell->flags = 0;
            RValue_InitString(cell, joined.c_str());
        }
        else if (!cellText && !valueText && RValue_GetKind(cell) != VALUE_OBJECT && RValue_GetKind(value) != VALUE_OBJECT)
            SetNumber(cell, Operand(cell) + Operand(value));
        else
            SetCopy(cell, value);
        break;
    case DS_GRID_MULTIPLY:
        // A string on either side leaves the cell as it was, where an add would replace or join.
        if (!cellText && !valueText)
            SetNumber(cell, Operand(cell) * Operand(value));
        break;
    default:
        break;
    }
}

// Which row the sort's comparison reads; the platform sort takes no context.
const CDS_Grid* s_sortGrid = nullptr;
int32_t s_sortColumn = 0;
int32_t s_sortDirection = 1;

// The arguments point at row numbers, not cells. Grid, column and direction come from the
// variables above, which must be set before the sort and stay unchanged while it runs.
int CompareRows(const void* a, const void* b)
{
    const RValue* p = s_sortGrid->Cell(s_sortColumn, *static_cast<const int32_t*>(a));
    const RValue* q = s_sortGrid->Cell(s_sortColumn, *static_cast<const int32_t*>(b));
    return DS_Compare(p, q) * s_sortDirection;
}
} // namespace

CDS_Grid::CDS_Grid(int32_t width, int32_t height) { SetSize(width, height); }

CDS_Grid::~CDS_Grid()
{
    ReleaseCells();
    MemoryManager::Free(m_pCells);
    m_pCells = nullptr;
    DS_GCProxy_Release(&m_pProxy);
}

// The count comes from the current size, so this must run before width or height change. The array
// itself stays allocated.
void CDS_Grid::ReleaseCells()
{
    const int64_t count = CellCount();
    for (int64_t i = 0; i < count; ++i)
        DS_Release(&m_pCells[i]);
}

void CDS_Grid::SetSize(int32_t width, int32_t height)
{
    ReleaseCells();
    m_width = width;
    m_height = height;
    // The given size is kept even when there are no cells; CellCount then gives 0, so loops over
    // the cells do nothing.
    if (width <= 0 || height <= 0)
    {
        MemoryManager::Free(m_pCells);
        m_pCells = nullptr;
        return;
    }
    // A size whose byte count overflows asks for more than any machine has,
    // so the memory manager's out-of-memory report follows.
    const auto count = static_cast<uint64_t>(CellCount());
    const uint64_t bytes = count > UINT64_MAX / sizeof(RValue) ? UINT64_MAX : count * sizeof(RValue);
    MemoryManager::ReAllocInto(&m_pCells, bytes, __FILE__, __LINE__);
    // Each cell is written without a release: the old ones were released above, and added memory
    // holds no value yet.
    for (int64_t i = 0; i < CellCount(); ++i)
    {
        m_pCells[i].flags = 0;
        RValue_FromReal(&m_pCells[i], 0.0);
    }
}

void CDS_Grid::Resize(int32_t width, int32_t height)
{
    RValue* old = m_pCells;
    const int32_t oldWidth = m_width;
    const int32_t oldHeight = m_height;
    // Emptying the grid by hand keeps SetSize from releasing or reallocating the old array, which
    // is still needed below.
    m_pCells = nullptr;
    m_width = 0;
    m_height = 0;
    SetSize(width, height);
    // Kept cells move over with their references; the rest are released.
    for (int64_t y = 0; y < oldHeight; ++y)
        for (int64_t x = 0; x < oldWidth; ++x)
        {
            // The old array is read with the old width and the new one written with the new: going
            // from 3 to 5 columns, cell (1, 2) moves from slot 7 to slot 11.
            RValue* cell = &old[x + y * oldWidth];
            if (Contains(x, y))
                *Cell(x, y) = *cell;
            else
                DS_Release(cell);
        }
    MemoryManager::Free(old);
}

void CDS_Grid::Store(int64_t x, int64_t y, const RValue* value)
{
    DS_StoreSlot(Cell(x, y), value, &m_pProxy, DS_KIND_GRID, this);
}

void CDS_Grid::Fill(const RValue* value)
{
    if (DS_IsGCVisible(value))
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
    // The guard roots the pointer it is given, so the proxy has to be made before this line.
    DS_StoreGuard guard(m_pProxy);
    // The value may be one of this grid's own cells; without a copy, overwriting that cell could
    // release what later cells still need.
    const ScopedValue copy(value);
    for (int64_t i = 0; i < CellCount(); ++i)
        SetCopy(&m_pCells[i], &copy.value);
}

void CDS_Grid::Assign(const CDS_Grid* source)
{
    // SetSize below would release the very cells to be copied.
    if (source == this)
        return;
    SetSize(source->m_width, source->m_height);
    // A source with a proxy may hold values the collector must see, so this grid gets one too
    // without a scan of the cells.
    if (source->m_pProxy != nullptr)
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
    DS_StoreGuard guard(m_pProxy);
    DS_CopySlots(m_pCells, source->m_pCells, static_cast<int32_t>(CellCount()));
}

void CDS_Grid::ApplyCell(int32_t gridId, int32_t op, int32_t x, int32_t y, const RValue* value)
{
    if (!Contains(x, y))
    {
        g_pSecondMainConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", gridId, x, y,
                                     m_width, m_height);
        return;
    }
    if (DS_IsGCVisible(value))
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
    DS_StoreGuard guard(m_pProxy);
    const ScopedValue copy(value);
    ApplyOp(op, Cell(x, y), &copy.value);
}

void CDS_Grid::ApplyRegion(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value)
{
    if (DS_IsGCVisible(value))
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
    DS_StoreGuard guard(m_pProxy);
    const ScopedValue copy(value);
    DsGrid_WalkRegion(this, x1, y1, x2, y2, [&](int64_t, int64_t, RValue* cell) {
        ApplyOp(op, cell, &copy.value);
        return true;
    });
}

void CDS_Grid::ApplyDisk(int32_t op, double cx, double cy, double r, const RValue* value)
{
    if (DS_IsGCVisible(value))
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
    DS_StoreGuard guard(m_pProxy);
    const ScopedValue copy(value);
    DsGrid_WalkDisk(this, cx, cy, r, [&](int64_t, int64_t, RValue* cell) {
        ApplyOp(op, cell, &copy.value);
        return true;
    });
}

void CDS_Grid::ApplyGridRegion(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                               int32_t xpos, int32_t ypos)
{
    // Corners may come in either order and are cut to the source: x1 = 7 and x2 = 2 in a grid 6
    // wide cover columns 2 to 5.
    int64_t sourceX = std::max(0, std::min(x1, x2));
    int64_t sourceY = std::max(0, std::min(y1, y2));
    const int64_t sourceRight = std::min<int64_t>(source->m_width - 1, std::max(x1, x2));
    const int64_t sourceBottom = std::min<int64_t>(source->m_height - 1, std::max(y1, y2));
    int64_t destX = xpos;
    int64_t destY = ypos;
    // What falls left of the target is skipped in the source too: at xpos -2 the source start
    // moves 2 to the right and writing begins at column 0. The 64-bit type keeps extreme positions
    // from overflowing.
    if (destX < 0)
    {
        sourceX -= destX;
        destX = 0;
    }
    if (destY < 0)
    {
        sourceY -= destY;
        destY = 0;
    }
    // The lesser of what the source has left and what fits: columns 2 to 5 written at column 8 of
    // a grid 10 wide give min(4, 2) = 2. Zero or less means no overlap.
    const int64_t columns = std::min(sourceRight - sourceX + 1, int64_t{m_width} - destX);
    const int64_t rows = std::min(sourceBottom - sourceY + 1, int64_t{m_height} - destY);
    if (columns <= 0 || rows <= 0)
        return;
    if (source->m_pProxy != nullptr)
        DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
    DS_StoreGuard guard(m_pProxy);
    // Walking away from the overlap lets a grid combine with itself as with a copy.
    const bool xDown = destX > sourceX;
    const bool yDown = destY > sourceY;
    for (int64_t i = 0; i < columns; ++i)
    {
        // Moving 4 columns from 0 to 1 within one grid takes dx 3, 2, 1, 0, so each column is read
        // before it is overwritten.
        const int64_t dx = xDown ? columns - 1 - i : i;
        for (int64_t j = 0; j < rows; ++j)
        {
            const int64_t dy = yDown ? rows - 1 - j : j;
            // Source and target can be the same cell when a grid is combined with itself in place,
            // and ApplyOp needs a value apart from the cell.
            const ScopedValue value(source->Cell(sourceX + dx, sourceY + dy));
            ApplyOp(op, Cell(destX + dx, destY + dy), &value.value);
        }
    }
}

void CDS_Grid::SortByColumn(int32_t column, int32_t direction)
{
    if (column < 0 || column >= m_width || m_height <= 1)
        return;
    // Row numbers are sorted instead of rows, so the sort swaps small integers and each row is
    // moved just once afterwards.
    auto* order = static_cast<int32_t*>(MemoryManager::Alloc(static_cast<uint64_t>(m_height) * sizeof(int32_t), __FILE__, __LINE__, false));
    for (int32_t i = 0; i < m_height; ++i)
        order[i] = i;
    s_sortGrid = this;
    s_sortColumn = column;
    s_sortDirection = direction;
    // This sort promises no order among equals, so rows with equal cells may end up either way
    // round.
    std::qsort(order, static_cast<size_t>(m_height), sizeof(int32_t), CompareRows);
    // Rows move whole as raw cells, through a copy of the old order.
    const size_t rowBytes = static_cast<size_t>(m_width) * sizeof(RValue);
    auto* old = static_cast<RValue*>(MemoryManager::Alloc(rowBytes * static_cast<size_t>(m_height), __FILE__, __LINE__, false));
    std::memcpy(static_cast<void*>(old), m_pCells, rowBytes * static_cast<size_t>(m_height));
    // order[row] is the old row that belongs at row: an order of 2, 0, 1 puts the old row 2 on
    // top.
    for (int32_t row = 0; row < m_height; ++row)
        std::memcpy(static_cast<void*>(Cell(0, row)), &old[static_cast<int64_t>(order[row]) * m_width], rowBytes);
    MemoryManager::Free(old);
    MemoryManager::Free(order);
}

void CDS_Grid::Shuffle()
{
    // Eight swaps per cell, so 96 for a grid of 3 by 4. An empty grid makes none, and no random
    // number is drawn from a size of 0.
    const int64_t swaps = CellCount() * 8;
    for (int64_t i = 0; i < swaps; ++i)
    {
        const int x1 = Random_Int(m_width);
        const int x2 = Random_Int(m_width);
        const int y1 = Random_Int(m_height);
        const int y2 = Random_Int(m_height);
        if (x1 == x2 && y1 == y2)
            continue;
        RValue* a = Cell(x1, y1);
        RValue* b = Cell(x2, y2);
        if (DS_IsGCVisible(a) || DS_IsGCVisible(b))
            DS_GCProxy_Ensure(&m_pProxy, DS_KIND_GRID, this);
        const RValue held = *a;
        *a = *b;
        *b = held;
    }
}
