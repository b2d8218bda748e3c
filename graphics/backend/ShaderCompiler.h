// What error headings show while a user shader's compile error is raised:
// the shader's name and whether the failing stage is the fragment stage.
#pragma once

// The name of the shader whose error is being raised; null while none is.
const char* ShaderCompiler_CurrentName();
bool ShaderCompiler_IsFragmentStage();
void ShaderCompiler_SetCurrent(const char* name, bool fragmentStage);
