// Statistics and value searches over the cells of a grid region or disk.
#include "base/console/Console.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsGridWalk.h"
#include "runtime/datastructures/Support_DsValue.h"

namespace
{
// The greatest (sign +1) or smallest (-1) covered cell; ties keep the
// earlier one. With debug checks on, a walk that compared a string with a
// non-string prints the builtin's warning once.
template <typename Walk>
void Extreme(RValue* result, int sign, const char* builtin, Walk walk)
{
    // Points into the grid during the walk; the value is copied out once, at the end.
    const RValue* chosen = nullptr;
    bool mixed = false;
    walk([&](int64_t, int64_t, const RValue* cell) {
        if (chosen == nullptr)
            chosen = cell;
        else
        {
            // Compares only the best cell so far with the new one, and once set it stays set.
            mixed = mixed || ((chosen->kind == VALUE_STRING) != (cell->kind == VALUE_STRING));
            // The sign makes one test serve both searches: with 3 chosen and 5 next the comparison
            // is negative, so +1 takes the 5 while -1 keeps the 3.
            if (DS_Compare(chosen, cell) * sign < 0)
                chosen = cell;
        }
        return true;
    });
    if (mixed && g_fFunctionDebugChecks)
        g_pSecondMainConsole->Output("Warning:: %s called on grid with mix of strings and numerical values\n", builtin);
    if (chosen != nullptr)
        DS_CopyOut(result, chosen);
}

// Cells of other kinds than VALUE_REAL count neither in the sum nor in the divisor: 2, "a" and 4
// give 6 / 2 = 3. With no real cell the result is 0, not a division by zero.
template <typename Walk>
void Mean(RValue* result, Walk walk)
{
    double sum = 0.0;
    int64_t count = 0;
    walk([&](int64_t, int64_t, const RValue* cell) {
        if (cell->kind == VALUE_REAL)
        {
            sum += cell->real;
            ++count;
        }
        return true;
    });
    RValue_FromReal(result, count > 0 ? sum / static_cast<double>(count) : 0.0);
}

template <typename Walk>
void Find(RValue* result, const RValue* value, DsGridFind what, Walk walk)
{
    // Grid coordinates are never negative, so -1 stands for no match and is also the answer to an
    // X or Y search that fails.
    int64_t foundX = -1;
    int64_t foundY = -1;
    walk([&](int64_t x, int64_t y, const RValue* cell) {
        if (!DS_Equal(cell, value))
            return true;
        foundX = x;
        foundY = y;
        // False ends the walk, so the first match in walk order is the one reported.
        return false;
    });
    switch (what)
    {
    case DsGridFind::Exists:
        RValue_FromReal(result, foundX >= 0 ? 1.0 : 0.0);
        break;
    case DsGridFind::X:
        RValue_FromReal(result, static_cast<double>(foundX));
        break;
    case DsGridFind::Y:
        RValue_FromReal(result, static_cast<double>(foundY));
        break;
    }
}
} // namespace

// Each walker hands its visitor to the region or disk walk of this grid.
#define DS_REGION_WALK [&](auto visit) { DsGrid_WalkRegion(this, x1, y1, x2, y2, visit); }
// Both macros read the parameters of the method around them by name, so a method using one must
// call them x1, y1, x2, y2 or cx, cy, r.
#define DS_DISK_WALK [&](auto visit) { DsGrid_WalkDisk(this, cx, cy, r, visit); }

void CDS_Grid::RegionMax(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    Extreme(result, 1, "ds_grid_get_max", DS_REGION_WALK);
}

void CDS_Grid::RegionMin(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    Extreme(result, -1, "ds_grid_get_min", DS_REGION_WALK);
}

void CDS_Grid::RegionSum(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    double sum = 0.0;
    DsGrid_WalkRegion(this, x1, y1, x2, y2, [&sum](int64_t, int64_t, const RValue* cell) {
        // The cell is passed as an argument array of one, hence index 0. RegionMean skips cells
        // this would convert or reject, so the mean need not be this sum divided by the cells
        // covered.
        sum += Arg_GetReal(cell, 0);
        return true;
    });
    RValue_FromReal(result, sum);
}

void CDS_Grid::RegionMean(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    Mean(result, DS_REGION_WALK);
}

void CDS_Grid::DiskMax(RValue* result, double cx, double cy, double r) const
{
    Extreme(result, 1, "ds_grid_get_disk_max", DS_DISK_WALK);
}

void CDS_Grid::DiskMin(RValue* result, double cx, double cy, double r) const
{
    Extreme(result, -1, "ds_grid_get_disk_min", DS_DISK_WALK);
}

void CDS_Grid::DiskSum(RValue* result, double cx, double cy, double r) const
{
    double sum = 0.0;
    DsGrid_WalkDisk(this, cx, cy, r, [&sum](int64_t, int64_t, const RValue* cell) {
        // Other kinds are passed over without an error, unlike in RegionSum: 1, "a" and 2 add up
        // to 3.
        if (cell->kind == VALUE_REAL)
            sum += cell->real;
        return true;
    });
    RValue_FromReal(result, sum);
}

void CDS_Grid::DiskMean(RValue* result, double cx, double cy, double r) const { Mean(result, DS_DISK_WALK); }

// One call gives one answer, so a caller wanting both x and y searches twice; the two belong to
// the same cell only if the grid is unchanged in between.
void CDS_Grid::RegionFind(RValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const RValue* value,
                          DsGridFind what) const
{
    Find(result, value, what, DS_REGION_WALK);
}

void CDS_Grid::DiskFind(RValue* result, double cx, double cy, double r, const RValue* value, DsGridFind what) const
{
    Find(result, value, what, DS_DISK_WALK);
}
