#include "graphics/backend/DrawState.h"

#include "base/options/Options.h"
#include "graphics/backend/VertexBatch.h"

#include <algorithm>

DrawSwitches g_DrawSwitches;

// The packed draw colour is the runner's g_DrawColour, which the game's
// options set and a restart restores.
namespace
{
int32_t g_DrawAlpha = 255;
float g_DrawDepth = 0.0f;
} // namespace

void GR_Draw_Set_Colour(int32_t colour)
{
    g_DrawColour = GR_Draw_CombineAlpha(static_cast<uint32_t>(colour));
}

void GR_Draw_Set_Alpha(float alpha)
{
    g_DrawAlpha = static_cast<int32_t>(Colour_AlphaToByte(alpha));
    g_DrawColour = GR_Draw_CombineAlpha(g_DrawColour);
}

uint32_t GR_Draw_Get_Colour()
{
    return g_DrawColour;
}

float GR_Draw_Get_Alpha()
{
    return static_cast<float>(g_DrawAlpha) / 255.0f;
}

uint32_t GR_Draw_CombineAlpha(uint32_t colour)
{
    return Colour_CombineAlpha(colour, static_cast<uint32_t>(g_DrawAlpha));
}

void GR_SetDepth(float depth)
{
    // Kept inside the 2D view's depth range, so that a deeper layer is drawn
    // at the limit instead of being clipped away.
    g_DrawDepth = std::clamp(depth, -16000.0f, 16000.0f);
}

float GR_GetDepth()
{
    return g_DrawDepth;
}
