// The high-score table's file "hiscore.dat" in the save area: the magic
// "HISC", the total length (u32), then the ten entries best first, each a
// name length (u32), the name bytes filled with 0xF0 to a multiple of 4, and
// the score (int32, 0 for an entry without a name). Little-endian.
#pragma once

// Reads the file into the table. A missing or damaged file leaves the table
// as it is; a damaged entry ends loading there. Clears the changed flag.
void HighScore_Load();
// Writes the table when it changed, then clears the changed flag. A file that
// cannot be written is skipped silently.
void HighScore_Save();
