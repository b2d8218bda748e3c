// A 128 x 128 render target with the draw state as start-up leaves it, an
// empty font table and the text state reset, in a game of major version 2;
// vertices of one draw can be read back from the batch.
#pragma once

#include "graphics/backend/DrawState.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/text/FontTable.h"
#include "graphics/text/TextState.h"
#include "graphics/textures/TexturePages.h"
#include "tests/graphics/backend/GraphicsFixture.h"
#include "tests/support/MajorVersion.h"

#include <functional>

class TextFixture : public SizedGraphicsFixture<128>
{
protected:
    void SetUp() override
    {
        SizedGraphicsFixture<128>::SetUp();
        GR_Draw_Set_Alpha(1.0f);
        GR_Draw_Set_Colour(0xFFFFFF);
        GR_SetDepth(0.0f);
        g_DrawSwitches = DrawSwitches{};
        Font_Init();
        Text_ResetState();
        GR_Draw_Set_Colour(0xFFFFFF);
    }

    void TearDown() override
    {
        Graphics::Flush();
        Text_Shutdown();
        Font_Shutdown();
        Texture_FreeAll();
        SizedGraphicsFixture<128>::TearDown();
    }

    // The vertices batched by one call, in a batch of their own. A first
    // run draws the pending state changes out, which would otherwise break
    // the batch after each quad.
    std::vector<Vertex24> Emitted(const std::function<void()>& draw)
    {
        draw();
        Graphics::Flush();
        draw();
        Graphics::Flush();
        draw();
        const int count = Graphics_BatchCount();
        if (count == 0)
            return {};
        const auto* end = static_cast<const Vertex24*>(
            Graphics::AllocVerts(Graphics_BatchPrimitive(), Graphics_BatchTexture(), 24, 0));
        return std::vector<Vertex24>(end - count, end);
    }

private:
    MajorVersion m_major{2};
};
