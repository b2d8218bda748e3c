// A 32 x 32 render target with the draw state as start-up leaves it: opaque
// white, depth 0, circle precision 24, every drawing switch off.
#pragma once

#include "graphics/d3d11/CircleTable.h"
#include "graphics/d3d11/DrawState.h"
#include "tests/graphics/d3d11/GraphicsFixture.h"

class DrawingFixture : public SizedGraphicsFixture<32>
{
protected:
    void SetUp() override
    {
        SizedGraphicsFixture<32>::SetUp();
        GR_Draw_InitCircleTable();
        GR_Draw_Set_Alpha(1.0f);
        GR_Draw_Set_Colour(0xFFFFFF);
        GR_SetDepth(0.0f);
        g_DrawSwitches = DrawSwitches{};
    }
};
