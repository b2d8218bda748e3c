// CDS_Grid: a two-dimensional array of values addressed by (x, y), stored
// row by row (cell (x, y) at x + y * width). Regions, disks and grid-to-grid
// operations walk x outer ascending, y inner ascending; the first cell in
// that order wins ties and searches.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>

class DS_GCProxy;

// Cell operations of the region, disk and grid-to-grid builtins.
enum DsGridOp : int32_t
{
    DS_GRID_SET = 1,
    DS_GRID_ADD = 2,
    DS_GRID_MULTIPLY = 3,
};

// What a value search answers: whether a cell matched, or its x or y.
enum class DsGridFind
{
    Exists,
    X,
    Y,
};

class CDS_Grid
{
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    // Every cell released; a size of 0 or less leaves no cells, else every
    // cell becomes the number 0.
    void SetSize(int32_t width, int32_t height);
    // Cells inside both sizes keep their values; new cells are 0.
    void Resize(int32_t width, int32_t height);
    void Fill(const RValue* value);
    void Assign(const CDS_Grid* source);

    bool Contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    RValue* Cell(int64_t x, int64_t y) const { return &m_pCells[x + y * m_width]; }
    // Stores a copy of value in a cell, with the proxy made first when needed.
    void Store(int64_t x, int64_t y, const RValue* value);

    // A cell outside the grid prints the out-of-bounds line and changes nothing.
    void ApplyCell(int32_t gridId, int32_t op, int32_t x, int32_t y, const RValue* value);
    void ApplyRegion(int32_t op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value);
    void ApplyDisk(int32_t op, double cx, double cy, double r, const RValue* value);
    void ApplyGridRegion(int32_t op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t xpos, int32_t ypos);

    // Maximum and minimum leave result untouched when nothing is covered.
    void RegionMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // Every covered cell read as a real argument (a non-number raises its error).
    void RegionSum(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void RegionMean(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DiskMax(RValue* result, double cx, double cy, double r) const;
    void DiskMin(RValue* result, double cx, double cy, double r) const;
    void DiskSum(RValue* result, double cx, double cy, double r) const;
    void DiskMean(RValue* result, double cx, double cy, double r) const;
    void RegionFind(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value,
                    DsGridFind what) const;
    void DiskFind(RValue* result, double cx, double cy, double r, const RValue* value, DsGridFind what) const;

    // Rows reordered by the cells of one column (direction +1 or -1).
    void SortByColumn(int32_t column, int32_t direction);
    void Shuffle();

    int64_t CellCount() const { return m_width > 0 && m_height > 0 ? int64_t{m_width} * m_height : 0; }

    RValue* m_pCells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    DS_GCProxy* m_pProxy = nullptr;

private:
    void ReleaseCells();
};
