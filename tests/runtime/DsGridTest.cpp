/*
 * Checks the grid builtins by calling them through their registration rows, so the name table is
 * exercised together with the functions. The fixture fills a grid through the set builtin and
 * reads it back straight from the CDS_Grid, which lets a test compare a whole grid with a row by
 * row vector. The cases cover bounds and clamping, regions and disks, copies that overlap within
 * one grid, searches, sorting and resizing, the hexadecimal text form, and the switch between the
 * checked and the silent accessors.
 */
#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsGrid.h"
#include "runtime/datastructures/Builtins_DsGridAccessors.h"
#include "runtime/objects/GCObjectContainer.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/DsTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kMissing = "Data structure with index does not exist.";

// Looks a builtin up by the part of its name after "ds_grid_", so "set_region" gives the function
// registered as ds_grid_set_region.
TSLBuiltinFunction Grid(const char* name)
{
    return DsRow(g_DsGridBuiltins, g_DsGridBuiltinCount, std::string("ds_grid_") + name);
}

class DsGrid : public DsTest
{
protected:
    // A grid whose cells are given row by row.
    double Make(int width, int height, std::vector<double> cells = {})
    {
        const double g = CallDsReal(Grid("create"), {Num(width), Num(height)});
        // The flat position is split into column and row: in a grid of width 3, cell 5 goes to (2,
        // 1). Cells not listed keep the value that create gave them.
        for (size_t i = 0; i < cells.size(); ++i)
            CallDs(Grid("set"), {Num(g), Num(static_cast<double>(i % width)), Num(static_cast<double>(i / width)),
                                 Num(cells[i])});
        return g;
    }
    // The cells row by row, numbers only.
    std::vector<double> Cells(double g)
    {
        const CDS_Grid* grid = g_DsGrids.Get(static_cast<int32_t>(g));
        std::vector<double> out;
        // A cell that isn't a plain number becomes NaN, which equals nothing, not even itself, so
        // a vector comparison fails instead of passing by accident.
        for (int y = 0; y < grid->m_height; ++y)
            for (int x = 0; x < grid->m_width; ++x)
                out.push_back(RValue_GetKind(grid->Cell(x, y)) == VALUE_REAL ? grid->Cell(x, y)->real : std::nan(""));
        return out;
    }
};

TEST_F(DsGrid, RegistrationRowsAreTheFortyInOrder)
{
    // Has to stop the test on failure, since the checks below index up to row 39.
    ASSERT_EQ(g_DsGridBuiltinCount, 40);
    EXPECT_STREQ(g_DsGridBuiltins[0].name, "ds_grid_create");
    EXPECT_STREQ(g_DsGridBuiltins[21].name, "ds_grid_get");
    EXPECT_STREQ(g_DsGridBuiltins[39].name, "ds_grid_sort");
    EXPECT_EQ(g_DsGridBuiltins[18].argumentCount, 8);
}

TEST_F(DsGrid, CellsAreCheckedAndOutOfBoundsCellsArePrinted)
{
    const double g = Make(3, 2);
    EXPECT_EQ(CallDsReal(Grid("width"), {Num(g)}), 3);
    EXPECT_EQ(CallDsReal(Grid("height"), {Num(g)}), 2);
    // New cells are the number 0, not undefined.
    EXPECT_EQ(Cells(g), std::vector<double>(6, 0.0));
    ConsoleCapture console(g_pSecondMainConsole);
    // A cell outside the grid prints a line and gives undefined, or changes nothing for a write,
    // but raises no error; only a missing grid does that, as the end of this test shows.
    EXPECT_EQ(CallDs(Grid("get"), {Num(g), Num(3), Num(0)})->kind, VALUE_UNDEFINED);
    CallDs(Grid("add"), {Num(g), Num(0), Num(-1), Num(5)});
    EXPECT_EQ(console.Text(), "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n"
                              "Grid 0, index out of bounds writing [0,-1] - size is [3,2]\n");
    // The post form returns the value that was there, 0, and the pre form the value just stored,
    // 8.
    EXPECT_EQ(CallDsReal(Grid("set_post"), {Num(g), Num(1), Num(1), Num(7)}), 0);
    EXPECT_EQ(CallDsReal(Grid("set_pre"), {Num(g), Num(1), Num(1), Num(8)}), 8);
    EXPECT_EQ(CallDsReal(Grid("get"), {Num(g), Num(1), Num(1)}), 8);

    CallDs(Grid("destroy"), {Num(g)});
    // A second destroy of a grid is an error.
    EXPECT_EQ(ReportedError([&] { CallDs(Grid("destroy"), {Num(g)}); }), kMissing);
    EXPECT_EQ(ReportedError([&] { CallDs(Grid("width"), {Num(-1)}); }), kMissing);
    EXPECT_EQ(ReportedError([&] { CallDs(Grid("copy"), {Num(Make(1, 1)), Num(9)}); }), kMissing);
}

TEST_F(DsGrid, RegionAndDiskOperationsCoverTheirCells)
{
    // Regions are given by two corners, then the value. Corners 9,9 and 2,1 are put in order and
    // clamped to columns 2..3 and rows 1..2, so four cells go from 1 to 2. A disk takes centre,
    // radius and value, and covers the cells whose distance from the centre is at most the radius:
    // radius 1 at (1, 1) gives a plus of five cells, and radius 0 at (2.5, 1.5) hits none.
    const struct
    {
        const char* name;
        const char* builtin;
        std::vector<double> args;
        std::vector<double> cells; // 4 x 3, row by row, from all ones
    } cases[] = {
        {"set region", "set_region", {1, 0, 2, 1, 5}, {1, 5, 5, 1, 1, 5, 5, 1, 1, 1, 1, 1}},
        {"corners swapped and clamped", "add_region", {9, 9, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 2, 2}},
        {"multiply region", "multiply_region", {0, 2, 0, 2, 3}, {1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1}},
        {"empty region", "set_region", {5, 5, 9, 9, 0}, std::vector<double>(12, 1.0)},
        {"disk radius 1", "set_disk", {1, 1, 1, 0}, {1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 1}},
        {"disk radius 0 on a cell", "add_disk", {2, 2, 0, 4}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 1}},
        {"disk radius 0 between cells", "set_disk", {2.5, 1.5, 0, 0}, std::vector<double>(12, 1.0)},
    };
    for (const auto& c : cases)
    {
        const double g = Make(4, 3);
        CallDs(Grid("clear"), {Num(g), Num(1)});
        // The argument count differs between regions and disks, so the list is built at run time
        // and the builtin is called directly with a count and an array.
        std::vector<TestValue> args{Num(g)};
        for (double a : c.args)
            args.push_back(Num(a));
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(a.v);
        TestValue result = Undefined();
        Grid(c.builtin)(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        EXPECT_EQ(Cells(g), c.cells) << c.name;
        CallDs(Grid("destroy"), {Num(g)});
    }
}

TEST_F(DsGrid, CellOperationsFollowTheKindsOfBothSides)
{
    const double g = Make(2, 1);
    // Text plus text joins them, and multiplying a text leaves it alone. Adding the number 2 to
    // the text replaces it with 2. In the second cell 0 plus true is 1, and times 4 is 4.
    CallDs(Grid("set"), {Num(g), Num(0), Num(0), Str("ab")});
    CallDs(Grid("add"), {Num(g), Num(0), Num(0), Str("cd")});
    EXPECT_STREQ(RValue_GetStringText(CallDs(Grid("get"), {Num(g), Num(0), Num(0)}).get()), "abcd");
    CallDs(Grid("multiply"), {Num(g), Num(0), Num(0), Num(3)});
    EXPECT_STREQ(RValue_GetStringText(CallDs(Grid("get"), {Num(g), Num(0), Num(0)}).get()), "abcd");
    CallDs(Grid("add"), {Num(g), Num(0), Num(0), Num(2)});
    EXPECT_EQ(CallDsReal(Grid("get"), {Num(g), Num(0), Num(0)}), 2);
    CallDs(Grid("add"), {Num(g), Num(1), Num(0), Bool(true)});
    CallDs(Grid("multiply"), {Num(g), Num(1), Num(0), Num(4)});
    EXPECT_EQ(CallDsReal(Grid("get"), {Num(g), Num(1), Num(0)}), 4);
}

TEST_F(DsGrid, GridRegionsCombineWithThemselvesAsWithACopy)
{
    const double g = Make(3, 1, {1, 2, 3});
    // Source cells 1 and 2 are added one place to the right: 2 + 1 = 3 and 3 + 2 = 5. Adding in
    // place from left to right would read the new 3 and end with 6.
    CallDs(Grid("add_grid_region"), {Num(g), Num(g), Num(0), Num(0), Num(1), Num(0), Num(1), Num(0)});
    EXPECT_EQ(Cells(g), (std::vector<double>{1, 3, 5}));

    const struct
    {
        const char* name;
        std::vector<double> region; // x1 y1 x2 y2 xpos ypos
        std::vector<double> cells;  // 3 x 3 destination of zeros, source 1..9
    } cases[] = {
        {"whole", {0, 0, 2, 2, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"shifted right and down", {0, 0, 2, 2, 1, 1}, {0, 0, 0, 0, 1, 2, 0, 4, 5}},
        {"negative position moves the source", {0, 0, 2, 2, -1, -2}, {8, 9, 0, 0, 0, 0, 0, 0, 0}},
        {"source clamped", {-5, 1, 9, 1, 0, 0}, {4, 5, 6, 0, 0, 0, 0, 0, 0}},
    };
    // The last two arguments say where the region's first corner lands, and what falls outside the
    // destination is dropped. At (-1, -2) the source cell (1, 2), an 8, lands on (0, 0). With the
    // corner -5 the region is clamped to column 0 before it is placed, so 4, 5, 6 start at column
    // 0.
    const double source = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (const auto& c : cases)
    {
        const double d = Make(3, 3);
        const auto& r = c.region;
        CallDs(Grid("set_grid_region"),
               {Num(d), Num(source), Num(r[0]), Num(r[1]), Num(r[2]), Num(r[3]), Num(r[4]), Num(r[5])});
        EXPECT_EQ(Cells(d), c.cells) << c.name;
    }
    // Overlapping downwards and left within one grid.
    const double self = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The block 2 3 / 5 6 moves to columns 0..1 of rows 1..2. Copied in place row by row, the 5
    // would be overwritten by 3 before it was read.
    CallDs(Grid("set_grid_region"), {Num(self), Num(self), Num(1), Num(0), Num(2), Num(1), Num(0), Num(1)});
    EXPECT_EQ(Cells(self), (std::vector<double>{1, 2, 3, 2, 3, 6, 5, 6, 9}));
}

TEST_F(DsGrid, StatisticsAndSearchesWalkColumnsFirst)
{
    // The rows are 1 9 2 and 9 0 5. The value 9 stands at (1, 0) and (0, 1); going down column 0
    // first finds (0, 1), where a row by row search would answer (1, 0).
    const double g = Make(3, 2, {1, 9, 2, 9, 0, 5});
    EXPECT_EQ(CallDsReal(Grid("get_max"), {Num(g), Num(2), Num(1), Num(0), Num(0)}), 9);
    EXPECT_EQ(CallDsReal(Grid("value_x"), {Num(g), Num(0), Num(0), Num(2), Num(1), Num(9)}), 0);
    EXPECT_EQ(CallDsReal(Grid("value_y"), {Num(g), Num(0), Num(0), Num(2), Num(1), Num(9)}), 1);
    EXPECT_EQ(CallDsReal(Grid("value_exists"), {Num(g), Num(0), Num(0), Num(2), Num(1), Num(4)}), 0);
    EXPECT_EQ(CallDsReal(Grid("value_y"), {Num(g), Num(0), Num(0), Num(2), Num(1), Num(4)}), -1);
    EXPECT_EQ(CallDsReal(Grid("get_min"), {Num(g), Num(0), Num(0), Num(2), Num(1)}), 0);
    EXPECT_EQ(CallDsReal(Grid("get_sum"), {Num(g), Num(0), Num(0), Num(2), Num(1)}), 26);
    // A region wholly outside the grid has no cells: the maximum is undefined, but the mean is 0.
    EXPECT_EQ(CallDs(Grid("get_max"), {Num(g), Num(5), Num(5), Num(9), Num(9)})->kind, VALUE_UNDEFINED);
    EXPECT_EQ(CallDsReal(Grid("get_mean"), {Num(g), Num(5), Num(5), Num(9), Num(9)}), 0);
    EXPECT_EQ(CallDsReal(Grid("get_disk_sum"), {Num(g), Num(1), Num(0), Num(1)}), 1 + 9 + 2 + 0);
    EXPECT_EQ(CallDsReal(Grid("get_disk_max"), {Num(g), Num(1), Num(0), Num(1)}), 9);
    // The 9 at (0, 1) is about 1.41 away from the centre (1, 0) and so outside the disk; the
    // centre itself is the match.
    EXPECT_EQ(CallDsReal(Grid("value_disk_x"), {Num(g), Num(1), Num(0), Num(1), Num(9)}), 1);

    // A string among numbers: the mean skips it, the sum reports it.
    const double mixed = Make(3, 1, {1, 2});
    CallDs(Grid("set"), {Num(mixed), Num(2), Num(0), Str("word")});
    EXPECT_EQ(CallDsReal(Grid("get_mean"), {Num(mixed), Num(0), Num(0), Num(2), Num(0)}), 1.5);
    EXPECT_NE(ReportedError([&] { CallDs(Grid("get_sum"), {Num(mixed), Num(0), Num(0), Num(2), Num(0)}); }), "");
    ConsoleCapture console(g_pSecondMainConsole);
    CallDs(Grid("get_max"), {Num(mixed), Num(0), Num(0), Num(2), Num(0)});
    EXPECT_EQ(console.Text(), "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n");
}

TEST_F(DsGrid, SortMovesWholeRowsAndResizeKeepsTheOverlap)
{
    const double g = Make(2, 3, {3, 30, 1, 10, 2, 20});
    CallDs(Grid("sort"), {Num(g), Num(0), Bool(true)});
    EXPECT_EQ(Cells(g), (std::vector<double>{1, 10, 2, 20, 3, 30}));
    // Sorting by column 1 downwards reorders whole rows, so 3 stays beside 30. The sort by column
    // 5, which doesn't exist, leaves the grid as it was.
    CallDs(Grid("sort"), {Num(g), Num(1), Bool(false)});
    EXPECT_EQ(Cells(g), (std::vector<double>{3, 30, 2, 20, 1, 10}));
    CallDs(Grid("sort"), {Num(g), Num(5), Bool(true)});
    EXPECT_EQ(Cells(g), (std::vector<double>{3, 30, 2, 20, 1, 10}));

    const double s = Make(3, 3);
    for (int i = 0; i < 9; ++i)
        CallDs(Grid("set"), {Num(s), Num(i % 3), Num(i / 3), Str(std::to_string(i).c_str())});
    // Cell (1, 1) held "4" in the 3 x 3 grid and keeps it. Growing back to width 3 brings a fresh
    // 0 at (2, 0), not the "2" that the first resize cut off.
    CallDs(Grid("resize"), {Num(s), Num(2), Num(2)});
    EXPECT_STREQ(RValue_GetStringText(CallDs(Grid("get"), {Num(s), Num(1), Num(1)}).get()), "4");
    CallDs(Grid("resize"), {Num(s), Num(3), Num(1)});
    EXPECT_EQ(CallDsReal(Grid("get"), {Num(s), Num(2), Num(0)}), 0);
    EXPECT_STREQ(RValue_GetStringText(CallDs(Grid("get"), {Num(s), Num(1), Num(0)}).get()), "1");

    const double shuffled = Make(4, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    CallDs(Grid("shuffle"), {Num(shuffled)});
    std::vector<double> cells = Cells(shuffled);
    // The shuffled order can't be predicted, so sorting shows only that no value was lost or
    // doubled.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST_F(DsGrid, TextFormWritesColumnByColumnAndReadsBack)
{
    const double g = Make(2, 3, {1, 2, 3, 4, 5, 6});
    TestValue text = CallDs(Grid("write"), {Num(g)});
    // Version 603, width 2, height 3, then (0,0) (0,1) (0,2) (1,0) (1,1) (1,2).
    std::string expected = "5B020000" "02000000" "03000000";
    // The values 1, 3, 5, 2, 4, 6 as little-endian doubles in hexadecimal; in the text each one
    // follows a four-byte zero, the kind of a number.
    const char* reals[] = {"000000000000F03F", "0000000000000840", "0000000000001440",
                           "0000000000000040", "0000000000001040", "0000000000001840"};
    for (const char* r : reals)
        expected += std::string("00000000") + r;
    EXPECT_EQ(RValue_GetStringText(text.get()), expected);

    const double copy = Make(1, 1);
    CallDs(Grid("read"), {Num(copy), text});
    EXPECT_EQ(Cells(copy), Cells(g));
    // A text that opens with another first word than the one written above leaves the grid
    // untouched.
    CallDs(Grid("read"), {Num(copy), Str("2F01000000000000")});
    EXPECT_EQ(Cells(copy), Cells(g));
    // A size the text cannot hold keeps only the columns it does.
    CallDs(Grid("read"), {Num(copy), Str("5B020000FFFFFF7F0200000000000000000000000000F03F")});
    EXPECT_EQ(CallDsReal(Grid("width"), {Num(copy)}), 1);
    EXPECT_EQ(Cells(copy), (std::vector<double>{1, 0}));
}

TEST_F(DsGrid, ReleaseModeBindsTheSilentAccessors)
{
    // The function table is shared state: it is refilled with the grid rows alone here and emptied
    // again at the end.
    Function_Clear();
    Function_AddRows(g_DsGridBuiltins, g_DsGridBuiltinCount, 1);
    int32_t id = -1;
    ASSERT_TRUE(Function_Find("ds_grid_get", id));
    Function_SetReleaseMode(false);
    const char* name = nullptr;
    TSLBuiltinFunction fast = nullptr;
    int32_t count = 0;
    Function_GetEntry(id, name, fast, count);
    // With the mode set to false the table hands out a different function from the one in the
    // registration row. It must return the same cell values, but answer undefined without a
    // console line or an error for a bad cell or a missing grid.
    EXPECT_NE(fast, Grid("get"));
    const double g = Make(2, 2, {1, 2, 3, 4});
    ConsoleCapture console(g_pSecondMainConsole);
    EXPECT_EQ(CallDsReal(fast, {Num(g), Num(1), Num(1)}), 4);
    EXPECT_EQ(CallDs(fast, {Num(g), Num(5), Num(1)})->kind, VALUE_UNDEFINED);
    EXPECT_EQ(CallDs(fast, {Num(99), Num(0), Num(0)})->kind, VALUE_UNDEFINED);
    EXPECT_EQ(console.Text(), "");
    Function_SetReleaseMode(true);
    TSLBuiltinFunction checked = nullptr;
    Function_GetEntry(id, name, checked, count);
    EXPECT_EQ(checked, Grid("get"));
    Function_Clear();
}
} // namespace
