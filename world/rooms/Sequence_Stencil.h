// What the clip masks and clipped texts of sequences draw the stencil with:
// comparisons and operations in the render states' numbering, and the
// alpha test that keeps fully transparent pixels out of the stencil.
#pragma once

#include "graphics/backend/RenderStateManager.h"

#include <cstdint>

enum SequenceStencilCompare : uint32_t
{
    SEQ_COMPARE_EQUAL = 3,
    SEQ_COMPARE_LESS_EQUAL = 4,
    SEQ_COMPARE_GREATER = 5,
};

enum SequenceStencilOp : uint32_t
{
    SEQ_STENCIL_KEEP = 1,
    SEQ_STENCIL_ZERO = 2,
    SEQ_STENCIL_REPLACE = 3,
    SEQ_STENCIL_INCREMENT = 7,
    SEQ_STENCIL_DECREMENT = 8,
};

inline void Sequence_AlphaTestOn()
{
    RenderStateManager::SetRenderState(RS_ALPHATESTENABLE, 1);
    RenderStateManager::SetRenderState(RS_ALPHAREF, 0);
    RenderStateManager::SetRenderState(RS_ALPHAFUNC, SEQ_COMPARE_GREATER);
}
