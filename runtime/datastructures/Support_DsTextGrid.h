// The text form of a grid: version 603, width and height, then the cells
// column by column (for each x, every y).
#pragma once

class CDS_Grid;

// A new memory-managed text.
char* DsGrid_WriteText(const CDS_Grid* grid);
// Resizes the grid to the text's size and reads its cells; false, and no
// change, for a text of another kind or version. A size whose cells the text
// could not hold keeps only the columns it could.
bool DsGrid_ReadText(CDS_Grid* grid, const char* text, bool legacy);
