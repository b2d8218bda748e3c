// How many paths and motion-planning grids exist, for the resource report.
// Neither table is kept yet: the counts are 0 (highest index -1) until they
// are.
#pragma once

#include <cstdint>

int32_t Path_Count();
// Live grids; highest is the largest live index (-1 for none), allocated
// the table's size.
int32_t MPGrid_CountInfo(int32_t* highest, int32_t* allocated);
