// A square render target (32 x 32 unless a test needs more) with the draw
// state as start-up leaves it: opaque white, depth 0, circle precision 24,
// every drawing switch off.
#pragma once

#include "graphics/backend/CircleTable.h"
#include "graphics/backend/DrawState.h"
#include "tests/graphics/backend/GraphicsFixture.h"

template <int Size>
class SizedDrawingFixture : public SizedGraphicsFixture<Size>
{
protected:
    void SetUp() override
    {
        SizedGraphicsFixture<Size>::SetUp();
        GR_Draw_InitCircleTable();
        GR_Draw_Set_Alpha(1.0f);
        GR_Draw_Set_Colour(0xFFFFFF);
        GR_SetDepth(0.0f);
        g_DrawSwitches = DrawSwitches{};
    }
};

using DrawingFixture = SizedDrawingFixture<32>;
