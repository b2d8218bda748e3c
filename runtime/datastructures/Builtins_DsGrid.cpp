/*
 * Binds the ds_grid script functions to CDS_Grid. Apart from creation and destruction, a builtin
 * looks up the grid of argument 0 in g_DsGrids, lets a grid method do the work and leaves result
 * untouched when there is no grid. Builtins that differ only in operation, statistic or search
 * share a helper that takes the difference as a parameter, so the argument layout is written down
 * once per shape. DsGrid_SelectAccessors decides whether the script names ds_grid_set and
 * ds_grid_get reach the checked or the fast form.
 */
#include "runtime/datastructures/Builtins_DsGrid.h"

#include "base/console/Console.h"
#include "runtime/datastructures/Builtins_DsGridAccessors.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTextGrid.h"

namespace
{
// Gives null for a missing grid, so callers test the pointer before use. The fast accessors go to
// g_DsGrids.Get directly, which keeps them silent.
CDS_Grid* ArgGrid(const RValue* args, int i = 0) { return DsArg_Get(g_DsGrids, args, i); }

// The grid of argument 0 when the cell (x, y) of arguments 1 and 2 lies in
// it; null after the index error or the out-of-bounds line.
CDS_Grid* ArgGridCell(const RValue* args, int32_t* x, int32_t* y)
{
    CDS_Grid* grid = ArgGrid(args);
    if (grid == nullptr)
        return nullptr;
    *x = Arg_GetInt32(args, 1);
    *y = Arg_GetInt32(args, 2);
    // x and y are filled in even when this test fails; callers may use them only with a non-null
    // return.
    if (grid->Contains(*x, *y))
        return grid;
    g_pSecondMainConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n",
                                 Arg_GetInt32(args, 0), *x, *y, grid->m_width, grid->m_height);
    return nullptr;
}

// Passes the grid's index along with the cell and makes no bounds test of its own. The operand is
// argument 3.
void ApplyCell(const RValue* args, int32_t op)
{
    if (CDS_Grid* grid = ArgGrid(args))
        grid->ApplyCell(Arg_GetInt32(args, 0), op, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &args[3]);
}

// Arguments 1 to 4 are the integer corners, which puts the operand at argument 5.
void ApplyRegion(const RValue* args, int32_t op)
{
    if (CDS_Grid* grid = ArgGrid(args))
        grid->ApplyRegion(op, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                          Arg_GetInt32(args, 4), &args[5]);
}

// The three numbers that describe the disk are read as reals, not cut to integers like region
// corners, and the operand follows at argument 4.
void ApplyDisk(const RValue* args, int32_t op)
{
    if (CDS_Grid* grid = ArgGrid(args))
        grid->ApplyDisk(op, Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3), &args[4]);
}

// The target grid is looked up first, so when both are missing only the target is reported.
// Nothing here bars the same index for both arguments, so target and source may be one grid.
// Arguments 2 to 7 are passed on in script order.
void ApplyGridRegion(const RValue* args, int32_t op)
{
    CDS_Grid* grid = ArgGrid(args);
    if (grid == nullptr)
        return;
    if (const CDS_Grid* source = ArgGrid(args, 1))
        grid->ApplyGridRegion(op, source, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4),
                              Arg_GetInt32(args, 5), Arg_GetInt32(args, 6), Arg_GetInt32(args, 7));
}

// A region statistic: the grid operation over the region's corners.
void Region(RValue& result, const RValue* args,
            void (CDS_Grid::*statistic)(RValue*, int32_t, int32_t, int32_t, int32_t) const)
{
    // The builtin picks the statistic by passing a member pointer, and that method writes result
    // itself.
    if (const CDS_Grid* grid = ArgGrid(args))
        (grid->*statistic)(&result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                           Arg_GetInt32(args, 4));
}

// Works like Region, with three reals in place of the four integer corners.
void Disk(RValue& result, const RValue* args, void (CDS_Grid::*statistic)(RValue*, double, double, double) const)
{
    if (const CDS_Grid* grid = ArgGrid(args))
        (grid->*statistic)(&result, Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3));
}

// The value sought follows the corners as argument 5. The what parameter selects the answer, so a
// script that wants both x and y of a match runs two searches over the same region.
void RegionFind(RValue& result, const RValue* args, DsGridFind what)
{
    if (const CDS_Grid* grid = ArgGrid(args))
        grid->RegionFind(&result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                         Arg_GetInt32(args, 4), &args[5], what);
}

// The value sought is argument 4 here, since a disk takes one number fewer than a region.
void DiskFind(RValue& result, const RValue* args, DsGridFind what)
{
    if (const CDS_Grid* grid = ArgGrid(args))
        grid->DiskFind(&result, Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3), &args[4], what);
}
} // namespace

DS_BUILTIN(ds_grid_create)
{
    DsResult_Real(result, DsGrid_Create(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

DS_BUILTIN(ds_grid_destroy) { DsArg_Destroy(g_DsGrids, args); }

DS_BUILTIN(ds_grid_copy)
{
    CDS_Grid* grid = ArgGrid(args);
    if (grid == nullptr)
        return;
    // Reached only with a valid target; a missing source leaves the target's content as it was.
    if (const CDS_Grid* source = ArgGrid(args, 1))
        grid->Assign(source);
}

DS_BUILTIN(ds_grid_resize)
{
    if (CDS_Grid* grid = ArgGrid(args))
        grid->Resize(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

DS_BUILTIN(ds_grid_width)
{
    if (const CDS_Grid* grid = ArgGrid(args))
        DsResult_Real(result, grid->m_width);
}

DS_BUILTIN(ds_grid_height)
{
    if (const CDS_Grid* grid = ArgGrid(args))
        DsResult_Real(result, grid->m_height);
}

DS_BUILTIN(ds_grid_clear)
{
    if (CDS_Grid* grid = ArgGrid(args))
        grid->Fill(&args[1]);
}

DS_BUILTIN(ds_grid_set) { ApplyCell(args, DS_GRID_SET); }

// Release mode: a live grid and a cell inside it are the caller's promise;
// one that breaks it changes nothing, silently.
DS_BUILTIN(ds_grid_set_fast)
{
    CDS_Grid* grid = g_DsGrids.Get(Arg_GetInt32(args, 0));
    const int32_t x = Arg_GetInt32(args, 1);
    const int32_t y = Arg_GetInt32(args, 2);
    if (grid != nullptr && grid->Contains(x, y))
        grid->Store(x, y, &args[3]);
}

DS_BUILTIN(ds_grid_set_pre)
{
    int32_t x = 0;
    int32_t y = 0;
    if (CDS_Grid* grid = ArgGridCell(args, &x, &y))
    {
        grid->Store(x, y, &args[3]);
        // The result is the value just written, taken from the argument and not read back from the
        // cell.
        DsResult_CopyOut(result, &args[3]);
    }
}

DS_BUILTIN(ds_grid_set_post)
{
    int32_t x = 0;
    int32_t y = 0;
    if (CDS_Grid* grid = ArgGridCell(args, &x, &y))
    {
        // The old value has to be copied out before Store overwrites the cell. With 5 in the cell
        // and 6 in argument 3 the result is 5, where ds_grid_set_pre gives 6.
        DsResult_CopyOut(result, grid->Cell(x, y));
        grid->Store(x, y, &args[3]);
    }
}

// The builtins from here to ds_grid_multiply_grid_region are a shape helper paired with an
// operation code: ds_grid_add_disk is ApplyDisk with DS_GRID_ADD. A change to a shape's arguments
// belongs in its helper and in the counts of the table below.
DS_BUILTIN(ds_grid_add) { ApplyCell(args, DS_GRID_ADD); }
DS_BUILTIN(ds_grid_multiply) { ApplyCell(args, DS_GRID_MULTIPLY); }
DS_BUILTIN(ds_grid_set_region) { ApplyRegion(args, DS_GRID_SET); }
DS_BUILTIN(ds_grid_add_region) { ApplyRegion(args, DS_GRID_ADD); }
DS_BUILTIN(ds_grid_multiply_region) { ApplyRegion(args, DS_GRID_MULTIPLY); }
DS_BUILTIN(ds_grid_set_disk) { ApplyDisk(args, DS_GRID_SET); }
DS_BUILTIN(ds_grid_add_disk) { ApplyDisk(args, DS_GRID_ADD); }
DS_BUILTIN(ds_grid_multiply_disk) { ApplyDisk(args, DS_GRID_MULTIPLY); }
DS_BUILTIN(ds_grid_set_grid_region) { ApplyGridRegion(args, DS_GRID_SET); }
DS_BUILTIN(ds_grid_add_grid_region) { ApplyGridRegion(args, DS_GRID_ADD); }
DS_BUILTIN(ds_grid_multiply_grid_region) { ApplyGridRegion(args, DS_GRID_MULTIPLY); }

DS_BUILTIN(ds_grid_get)
{
    int32_t x = 0;
    int32_t y = 0;
    if (const CDS_Grid* grid = ArgGridCell(args, &x, &y))
        DsResult_CopyOut(result, grid->Cell(x, y));
}

DS_BUILTIN(ds_grid_get_fast)
{
    const CDS_Grid* grid = g_DsGrids.Get(Arg_GetInt32(args, 0));
    const int32_t x = Arg_GetInt32(args, 1);
    const int32_t y = Arg_GetInt32(args, 2);
    // The bounds are tested even in the fast form, so Cell is never asked for a position outside
    // the grid. On failure result keeps what the caller put there.
    if (grid != nullptr && grid->Contains(x, y))
        DsResult_CopyOut(result, grid->Cell(x, y));
}

// The four region statistics must keep the one signature that Region declares, or the member
// pointer no longer fits.
DS_BUILTIN(ds_grid_get_sum) { Region(result, args, &CDS_Grid::RegionSum); }

DS_BUILTIN(ds_grid_get_max) { Region(result, args, &CDS_Grid::RegionMax); }

DS_BUILTIN(ds_grid_get_min) { Region(result, args, &CDS_Grid::RegionMin); }

DS_BUILTIN(ds_grid_get_mean) { Region(result, args, &CDS_Grid::RegionMean); }

DS_BUILTIN(ds_grid_get_disk_sum) { Disk(result, args, &CDS_Grid::DiskSum); }

DS_BUILTIN(ds_grid_get_disk_max) { Disk(result, args, &CDS_Grid::DiskMax); }

DS_BUILTIN(ds_grid_get_disk_min) { Disk(result, args, &CDS_Grid::DiskMin); }

DS_BUILTIN(ds_grid_get_disk_mean) { Disk(result, args, &CDS_Grid::DiskMean); }

// These six differ only in the area searched and in which DsGridFind answer they ask for.
DS_BUILTIN(ds_grid_value_exists) { RegionFind(result, args, DsGridFind::Exists); }
DS_BUILTIN(ds_grid_value_x) { RegionFind(result, args, DsGridFind::X); }
DS_BUILTIN(ds_grid_value_y) { RegionFind(result, args, DsGridFind::Y); }
DS_BUILTIN(ds_grid_value_disk_exists) { DiskFind(result, args, DsGridFind::Exists); }
DS_BUILTIN(ds_grid_value_disk_x) { DiskFind(result, args, DsGridFind::X); }
DS_BUILTIN(ds_grid_value_disk_y) { DiskFind(result, args, DsGridFind::Y); }

DS_BUILTIN(ds_grid_shuffle)
{
    if (CDS_Grid* grid = ArgGrid(args))
        grid->Shuffle();
}

DS_BUILTIN(ds_grid_write)
{
    if (const CDS_Grid* grid = ArgGrid(args))
        DsResult_Text(result, DsGrid_WriteText(grid));
}

DS_BUILTIN(ds_grid_read)
{
    CDS_Grid* grid = ArgGrid(args);
    if (grid == nullptr)
        return;
    // The flag depends on how many arguments the script passed, so argc goes along; no other grid
    // builtin looks at it.
    const bool legacy = DsArg_LegacyFlag(argc, args);
    DsGrid_ReadText(grid, Arg_GetString(args, 1), legacy);
}

DS_BUILTIN(ds_grid_sort)
{
    // The flag becomes a direction factor: true passes 1, false passes -1.
    if (CDS_Grid* grid = ArgGrid(args))
        grid->SortByColumn(Arg_GetInt32(args, 1), Arg_GetBool(args, 2) ? 1 : -1);
}

// Rebinds by script name. The table below names the checked forms, so those apply until this is
// called with false, and a call with true brings them back. The pre and post forms are not
// switched and keep their checks.
void DsGrid_SelectAccessors(bool withChecks)
{
    Function_Replace("ds_grid_set", withChecks ? ds_grid_set : ds_grid_set_fast);
    Function_Replace("ds_grid_get", withChecks ? ds_grid_get : ds_grid_get_fast);
}

// The last number in a row is the argument count with the grid index included: a region write
// takes 1 index, 4 corners and 1 value, so 6, and a disk write 1 + 3 + 1, so 5. The fast accessors
// have no row, as they go by the names of the checked ones.
const DsBuiltinRow g_DsGridBuiltins[] = {
    {"ds_grid_create", ds_grid_create, 2},
    {"ds_grid_destroy", ds_grid_destroy, 1},
    {"ds_grid_copy", ds_grid_copy, 2},
    {"ds_grid_resize", ds_grid_resize, 3},
    {"ds_grid_width", ds_grid_width, 1},
    {"ds_grid_height", ds_grid_height, 1},
    {"ds_grid_clear", ds_grid_clear, 2},
    {"ds_grid_set", ds_grid_set, 4},
    {"ds_grid_set_pre", ds_grid_set_pre, 4},
    {"ds_grid_set_post", ds_grid_set_post, 4},
    {"ds_grid_add", ds_grid_add, 4},
    {"ds_grid_multiply", ds_grid_multiply, 4},
    {"ds_grid_set_region", ds_grid_set_region, 6},
    {"ds_grid_add_region", ds_grid_add_region, 6},
    {"ds_grid_multiply_region", ds_grid_multiply_region, 6},
    {"ds_grid_set_disk", ds_grid_set_disk, 5},
    {"ds_grid_add_disk", ds_grid_add_disk, 5},
    {"ds_grid_multiply_disk", ds_grid_multiply_disk, 5},
    {"ds_grid_set_grid_region", ds_grid_set_grid_region, 8},
    {"ds_grid_add_grid_region", ds_grid_add_grid_region, 8},
    {"ds_grid_multiply_grid_region", ds_grid_multiply_grid_region, 8},
    {"ds_grid_get", ds_grid_get, 3},
    {"ds_grid_get_sum", ds_grid_get_sum, 5},
    {"ds_grid_get_max", ds_grid_get_max, 5},
    {"ds_grid_get_min", ds_grid_get_min, 5},
    {"ds_grid_get_mean", ds_grid_get_mean, 5},
    {"ds_grid_get_disk_sum", ds_grid_get_disk_sum, 4},
    {"ds_grid_get_disk_max", ds_grid_get_disk_max, 4},
    {"ds_grid_get_disk_min", ds_grid_get_disk_min, 4},
    {"ds_grid_get_disk_mean", ds_grid_get_disk_mean, 4},
    {"ds_grid_value_exists", ds_grid_value_exists, 6},
    {"ds_grid_value_x", ds_grid_value_x, 6},
    {"ds_grid_value_y", ds_grid_value_y, 6},
    {"ds_grid_value_disk_exists", ds_grid_value_disk_exists, 5},
    {"ds_grid_value_disk_x", ds_grid_value_disk_x, 5},
    {"ds_grid_value_disk_y", ds_grid_value_disk_y, 5},
    {"ds_grid_shuffle", ds_grid_shuffle, 1},
    {"ds_grid_write", ds_grid_write, 1},
    {"ds_grid_read", ds_grid_read, 2},
    {"ds_grid_sort", ds_grid_sort, 3},
};
const int32_t g_DsGridBuiltinCount = static_cast<int32_t>(sizeof(g_DsGridBuiltins) / sizeof(g_DsGridBuiltins[0]));
