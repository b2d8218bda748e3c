/*
 * Fixed answers for having no user shader: texture stage 0, a null input layout, and -1 from
 * suspending.
 */
#include "graphics/d3d11/ShaderCurrent.h"

bool Shader_IsUserShaderCurrent()
{
    return false;
}

int Shader_GetBaseTextureStage()
{
    return 0;
}

void Shader_SetUniformMatrices(const float*, int) {}

GpuInputLayout* Shader_BindCurrentForDraw(uint32_t)
{
    return nullptr;
}

int Shader_Suspend()
{
    return -1;
}

void Shader_Resume(int) {}
