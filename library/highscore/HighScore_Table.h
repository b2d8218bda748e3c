// The high-score table's start and shutdown. The table is not kept yet: both
// do nothing.
#pragma once

// Sets the 10 entries to "<nobody>" and 0.
void HighScore_Clear();
void HighScore_FreeAll();
