// The current user shader as the batcher and the matrices see it. User
// shaders are not loaded yet: the built-in shaders always draw.
#pragma once

#include <cstdint>

class GpuInputLayout;

bool Shader_IsUserShaderCurrent();
// The stage the batch texture binds to.
int Shader_GetBaseTextureStage();
// Writes the five matrices into the current user shader's matrices uniform.
void Shader_SetUniformMatrices(const float* matrices, int count);
// Binds the current user shader's program and constant buffers and returns
// its input layout for the vertex format (null when there is none).
GpuInputLayout* Shader_BindCurrentForDraw(uint32_t formatId);
// Suspends the current user shader (clears draw with the built-in shaders)
// and resumes it; Suspend returns what Resume needs.
int Shader_Suspend();
void Shader_Resume(int shader);
