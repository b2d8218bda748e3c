// Motion-planning grids: an area of the room cut into cells, each free (0)
// or blocked (-1), and the breadth-first search for a shortest route of
// cells between two points, with or without diagonal moves. Grids live in a
// table of their own, addressed by index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;
class CPath;

constexpr int32_t kGridCellFree = 0;
constexpr int32_t kGridCellBlocked = -1;

class CGrid
{
public:
    // Every cell free; the sizes must be above 0 and the cells fit 32 bits.
    CGrid(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid() = default;

    bool Contains(int64_t h, int64_t v) const { return h >= 0 && h < m_hcells && v >= 0 && v < m_vcells; }
    // The cells are stored column by column.
    int32_t& Cell(int64_t h, int64_t v) { return m_cells[static_cast<size_t>(h * m_vcells + v)]; }
    int32_t Cell(int64_t h, int64_t v) const { return m_cells[static_cast<size_t>(h * m_vcells + v)]; }

    void ClearAll();
    // Sets every cell that the room rectangle touches (corners in any order).
    void FillRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    // Blocks the cells the instance's box covers; with precise, or for a
    // sprite whose mask turns with the instance, only those its mask meets.
    void AddInstance(CInstance* instance, bool precise);
    // The shortest route of cells from the start point to the goal written
    // into the path (straight, open, from start to goal through the cell
    // centres); false, with the path untouched, when there is none.
    bool ComputePath(CPath* path, int32_t xs, int32_t ys, int32_t xg, int32_t yg, bool allowDiagonal);
    // Filled rectangles: red for blocked cells, green for free ones.
    void Draw() const;

    int32_t m_left;
    int32_t m_top;
    int32_t m_cellWidth;
    int32_t m_cellHeight;
    int32_t m_hcells;
    int32_t m_vcells;
    std::vector<int32_t> m_cells;
    int32_t m_cellCount;

private:
    bool CellOf(int32_t x, int32_t y, int64_t& h, int64_t& v) const;
    bool Search(int64_t start, int64_t goal, bool allowDiagonal);
    void BuildPath(CPath* path, int64_t start, int64_t goal, int32_t xs, int32_t ys, int32_t xg, int32_t yg,
                   bool allowDiagonal) const;
    void ResetDistances();
};

// The grid table. Create puts a grid in the first empty entry, else
// appends one; null for an index that names no grid.
int32_t MPGrid_Create(int32_t left, int32_t top, int32_t hcells, int32_t vcells, int32_t cellWidth,
                      int32_t cellHeight);
void MPGrid_Destroy(int32_t index);
CGrid* MPGrid_Get(int32_t index);
void MPGrid_FreeAll();
// Live grids; highest is the largest live index (-1 for none), allocated
// the table's size.
int32_t MPGrid_GetCount(int32_t* highest, int32_t* allocated);
