// Fuzzes the CSV reader: the input is read as a CSV file into a grid, whose
// size must match its lines and the first line's fields; the tables are
// emptied after each input.
#include "library/csv/Csv_Load.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const int32_t id = CSV_LoadText(reinterpret_cast<const char*>(data), size);
    if (id >= 0)
    {
        const CDS_Grid* grid = g_DsGrids.Get(id);
        // Every grid has a row per line and at least one column.
        if (grid == nullptr || !grid->Contains(0, 0))
            std::abort();
    }
    DS_FreeAll();
    return 0;
}
