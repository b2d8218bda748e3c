// Selecting a user shader for drawing: the pending shader (chosen for the
// next draw) and the current one (whose program the batch draws with; none =
// the built-in shaders), and the uniform writes into the current shader.
#pragma once

#include <cstdint>

class GpuInputLayout;
struct Shader;

void Shader_SetPending(Shader* shader);
// -1 selects none; an index out of range reports "Illegal shader handle".
void Shader_Set(int index);
// Makes the pending shader current; raises the stored message of a shader
// that has no program.
void Shader_Apply();
void Shader_ApplyIfDirty();
// The shader selected for the next draw (null for none).
Shader* Shader_GetPending();

// Writes into uniform `index` of the current shader; false, writing nothing,
// for a bad handle or no usable current shader.
bool Shader_SetUniformI(int index, int count, const double values[4]);
bool Shader_SetUniformF(int index, int count, const double values[4]);
bool Shader_SetUniformArray(int index, int count, const void* data);
bool Shader_SetUniformMatrix(int index, int count, const float* data);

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
