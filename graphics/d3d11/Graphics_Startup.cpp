#include "graphics/d3d11/Graphics_Startup.h"

bool GR_D3D_Init(HostWindow*, int32_t, int32_t, uint32_t)
{
    return true;
}

void Primitives_Init() {}

void GR_Draw_Clear(uint32_t) {}

void VertexFormat_FreeAll() {}

void RenderState_FreeAll() {}

bool Graphics::StartFrame()
{
    return false;
}

void Graphics::EndFrame(bool) {}

bool Graphics::GetInterpolation()
{
    return false;
}
