// What the shader compiler tells error headings while it compiles a user
// shader: the shader's name and the stage being compiled. It sets the
// current event type to -1 for the time of the compilation.
#pragma once

// The name of the shader being compiled; null while none is. User shaders
// are not compiled yet: always null.
const char* ShaderCompiler_CurrentName();
bool ShaderCompiler_IsFragmentStage();
