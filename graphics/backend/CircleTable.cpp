/*
 * Fills shared cosine and sine tables for a circle cut into g_Precision pieces. Both stay zero
 * until GR_Draw_InitCircleTable or a precision change runs, so one of them must come before any
 * read.
 */
#include "graphics/backend/CircleTable.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kDefaultPrecision = 24;

int32_t g_Precision = kDefaultPrecision;
float g_Cos[kCirclePrecisionMax + 4];
float g_Sin[kCirclePrecisionMax + 4];
} // namespace

void GR_Draw_Set_Circle_Precision(int32_t precision)
{
    precision = std::max(precision, 4);
    // Rounds down to a multiple of 4, so 30 becomes 28. The limit of 64 still fits the tables with
    // its closing entry.
    precision = precision > kCirclePrecisionMax ? kCirclePrecisionMax : precision & ~3;
    g_Precision = precision;
    for (int32_t i = 0; i <= precision; ++i)
    {
        const float angle = static_cast<float>(2 * i) * 3.1415927f / static_cast<float>(precision);
        g_Cos[i] = std::cos(angle);
        g_Sin[i] = std::sin(angle);
    }
}

int32_t GR_Draw_Get_Circle_Precision()
{
    return g_Precision;
}

void GR_Draw_InitCircleTable()
{
    GR_Draw_Set_Circle_Precision(kDefaultPrecision);
}

const float* GR_Draw_CircleCos()
{
    return g_Cos;
}

const float* GR_Draw_CircleSin()
{
    return g_Sin;
}
