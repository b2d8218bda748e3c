/*
 * Fixed answers: no shader name, and not the fragment stage.
 */
#include "graphics/d3d11/ShaderCompiler.h"

const char* ShaderCompiler_CurrentName()
{
    return nullptr;
}

bool ShaderCompiler_IsFragmentStage()
{
    return false;
}
