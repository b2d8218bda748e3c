/*
 * Writes a grid as hexadecimal text and reads it back. Both directions go through a CStream with y
 * as the inner loop, so the loop order is part of the format. The reader checks the version before
 * it touches the grid, then bounds the width, resizes and stores cell by cell.
 */
#include "runtime/datastructures/Support_DsTextGrid.h"

#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Support_DsGrid.h"
#include "runtime/datastructures/Support_DsTextValue.h"

#include <algorithm>

char* DsGrid_WriteText(const CDS_Grid* grid)
{
    CStream stream;
    DsText_WriteVersion(&stream, DS_TEXT_GRID);
    stream.WriteInt32(grid->m_width);
    stream.WriteInt32(grid->m_height);
    if (grid->CellCount() > 0)
        for (int32_t x = 0; x < grid->m_width; ++x)
            for (int32_t y = 0; y < grid->m_height; ++y)
                DS_WriteValue(&stream, grid->Cell(x, y));
    return stream.ToHexText();
}

bool DsGrid_ReadText(CDS_Grid* grid, const char* text, bool legacy)
{
    CStream stream;
    DsTextEncoding encoding;
    if (!DsText_ReadVersion(&stream, text, DS_TEXT_GRID, legacy, &encoding))
        return false;
    int32_t width = stream.ReadInt32();
    const int32_t height = stream.ReadInt32();
    // Every cell record takes at least 4 bytes of the text.
    if (width > 0 && height > 0)
        width = static_cast<int32_t>(std::min<int64_t>(width, stream.Remaining() / 4 / height));
    // With 200 bytes left and a height of 10, a claimed width of 100 has been cut to 200 / 4 / 10
    // = 5. A header with a zero or negative side skips that step.
    grid->SetSize(width, height);
    if (grid->CellCount() == 0)
        return true;
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
        {
            ScopedValue value;
            DS_ReadValue(&stream, &value.value, encoding);
            grid->Store(x, y, &value.value);
        }
    return true;
}
