/*
 * Builds four packed corner colours in static storage and returns a pointer to them. White keeps
 * both its plain and corner-id sets between calls, while other colours are rebuilt on each call.
 */
#include "graphics/backend/QuadColours.h"

#include "graphics/backend/DrawState.h"

#include <cmath>

namespace
{
struct QuadCache
{
    // The alpha both white sets were built for; it must match their initial contents.
    float whiteAlpha = 1.0f;
    uint32_t whitePlain[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    uint32_t whiteCornerId[4] = {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
    uint32_t general[4] = {};
};
QuadCache g_Quads;

// Bit 0 and bit 16 carry the id, so a colour channel shifts by at most one step.
void FillCornerIds(uint32_t (&quad)[4], uint32_t c)
{
    quad[0] = c & 0xFFFEFFFE;
    quad[1] = (c & 0xFFFEFFFE) | 1;
    quad[2] = (c & 0xFFFEFFFE) | 0x10000;
    quad[3] = c | 0x10001;
}

void FillPlain(uint32_t (&quad)[4], uint32_t c)
{
    quad[0] = quad[1] = quad[2] = quad[3] = c;
}

// Truncates and clamps: 0.5 gives 127, and 2.0 gives 255.
uint32_t AlphaBits(float alpha)
{
    const float scaled = alpha * 255.0f;
    if (!(scaled >= 0.0f)) // negative or not a number
        return 0;
    return scaled >= 256.0f ? 0xFF000000u : static_cast<uint32_t>(scaled) << 24;
}
} // namespace

const uint32_t* GR_Get_QuadColours(int32_t colour, float alpha)
{
    const uint32_t a = AlphaBits(alpha);
    if ((static_cast<uint32_t>(colour) & 0xFFFFFF) == 0xFFFFFF)
    {
        // Both white sets are refilled together, so flipping the switch needs no rebuild.
        if (std::fabs(static_cast<double>(alpha) - static_cast<double>(g_Quads.whiteAlpha)) > 0.0001)
        {
            g_Quads.whiteAlpha = alpha;
            FillPlain(g_Quads.whitePlain, a | 0xFFFFFF);
            FillCornerIds(g_Quads.whiteCornerId, a | 0xFFFFFF);
        }
        return g_DrawSwitches.cornerId ? g_Quads.whiteCornerId : g_Quads.whitePlain;
    }
    const uint32_t c = (static_cast<uint32_t>(colour) & 0xFFFFFF) | a;
    if (g_DrawSwitches.cornerId)
        FillCornerIds(g_Quads.general, c);
    else
        FillPlain(g_Quads.general, c);
    return g_Quads.general;
}
