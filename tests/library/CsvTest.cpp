/*
 * Checks how CSV text becomes a ds grid and where load_csv looks for its file. Cells flattens a
 * grid into one line of text, so that a whole table can be compared with a literal. One test feeds
 * text straight to CSV_LoadText, the other writes files and goes through the builtin.
 */
#include "library/csv/Csv_Load.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "tests/library/GameFoldersTest.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class Csv : public GameFoldersTest
{
protected:
    void SetUp() override
    {
        GameFoldersTest::SetUp();
        Builtins_RegisterFile();
    }
    // The grid's cells row by row, "|" between cells and "/" between rows.
    static std::string Cells(double id)
    {
        const CDS_Grid* grid = g_DsGrids.Get(static_cast<int32_t>(id));
        if (grid == nullptr)
            return "<no grid>";
        std::string out;
        for (int64_t y = 0; grid->Contains(0, y); ++y)
        {
            out += y ? "/" : "";
            for (int64_t x = 0; grid->Contains(x, y); ++x)
            {
                const RValue* cell = grid->Cell(x, y);
                out += x ? "|" : "";
                // A cell that is not a string shows as #; in the cases below that is the 0 of a
                // cell the text did not fill.
                out += RValue_GetKind(cell) == VALUE_STRING ? RValue_GetStringText(cell) : "#";
            }
        }
        return out;
    }
};

TEST_F(Csv, FieldsLinesAndQuoting)
{
    struct Case
    {
        std::string text;
        const char* cells;
    };
    // The first non-empty line fixes the width: a,b,c makes three columns, so the later d is
    // padded and h is cut.
    const Case cases[] = {
        {"a,b\r\n\r\n\"x,y\",\"say \"\"hi\"\"\"\r\n", "a|b/x,y|say \"hi\""},
        {"a,b,c\nd\ne,f,g,h\n", "a|b|c/d|#|#/e|f|g"}, // short rows keep 0, long rows are cut
        {"\n\n1,2\n\r\n3,4", "1|2/3|4"},
        {"\"a,\"b\",c\n", "a,\"b|c"},          // a quote inside a quoted field not before a comma stays
        {",\n", "|"},                           // two empty fields
        {std::string("only\0hidden,after", 17), "only"}, // a zero byte ends the text
        {"\"open,field\nnext,x\n", "open,field/next"},
    };
    // The size is passed along so that the bytes after an embedded zero are handed over too, and
    // the loader itself has to stop there.
    for (const Case& c : cases)
        EXPECT_EQ(Cells(CSV_LoadText(c.text.data(), c.text.size())), c.cells) << c.text;
    EXPECT_EQ(CSV_LoadText("\r\n\n", 3), -1);
}

TEST_F(Csv, LoadCsvReadsTheSaveAreaFirst)
{
    WriteBytes(Bundle() / "table.csv", "bundle,1\n");
    EXPECT_EQ(Cells(CallReal("load_csv", {Str("table.csv")})), "bundle|1");
    // Same name as the bundle's file: the copy in the save area wins from now on.
    WriteBytes(Area() / "table.csv", "save,2\n");
    EXPECT_EQ(Cells(CallReal("load_csv", {Str("table.csv")})), "save|2");
    WriteBytes(Area() / "empty.csv", "");
    EXPECT_EQ(CallReal("load_csv", {Str("empty.csv")}), -1);
    EXPECT_EQ(CallReal("load_csv", {Str("missing.csv")}), -1);
    EXPECT_EQ(ReportedError([&] { CallBuiltin("load_csv", {Num(3)}); }), "load_csv - parameter should be a filename");
}
} // namespace
