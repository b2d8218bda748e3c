// The draw state every 2D routine takes its defaults from: the packed draw
// colour (alpha byte included), the draw alpha, the drawing depth and the
// drawing switches that scripts set.
#pragma once

#include <cstdint>

void GR_Draw_Set_Colour(int32_t colour);
void GR_Draw_Set_Alpha(float alpha);
uint32_t GR_Draw_Get_Colour();
float GR_Draw_Get_Alpha();
// The draw alpha byte over a plain colour's low 24 bits.
uint32_t GR_Draw_CombineAlpha(uint32_t colour);

// The z of every 2D vertex, clamped to [-16000, 16000].
void GR_SetDepth(float depth);
float GR_GetDepth();

// Added to shape positions so that shapes cover the pixels they name.
constexpr float kPrimitiveOffsetX = 1.0f;
constexpr float kPrimitiveOffsetY = 1.0f;

// Switches read by other drawing code.
struct DrawSwitches
{
    bool cornerId = false;
    bool drawEvents = true; // draw_enable_drawevent: draw events run until a game turns them off
    bool vectorAntiAlias = false;
    float vectorAntiAliasLevel = 1.0f;
    bool skeletonBlendModes = false;
};
extern DrawSwitches g_DrawSwitches;
