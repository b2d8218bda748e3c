/*
 * Holds the shader name and stage flag between the setter and the readers; the name is a borrowed
 * pointer, not a copy.
 */
#include "graphics/backend/ShaderCompiler.h"

namespace
{
const char* s_name = nullptr;
bool s_fragment = false;
} // namespace

const char* ShaderCompiler_CurrentName()
{
    return s_name;
}

bool ShaderCompiler_IsFragmentStage()
{
    return s_fragment;
}

void ShaderCompiler_SetCurrent(const char* name, bool fragmentStage)
{
    s_name = name;
    s_fragment = fragmentStage;
}
