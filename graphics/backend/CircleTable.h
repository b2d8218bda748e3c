// The circle precision (straight pieces in a full circle) and its cosine
// and sine tables, computed once per precision change.
#pragma once

#include <cstdint>

constexpr int32_t kCirclePrecisionMax = 64;

void GR_Draw_Set_Circle_Precision(int32_t precision);
int32_t GR_Draw_Get_Circle_Precision();
void GR_Draw_InitCircleTable();
// Entries 0..precision; the last is the first point again.
const float* GR_Draw_CircleCos();
const float* GR_Draw_CircleSin();
