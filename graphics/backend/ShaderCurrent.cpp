/*
 * Tracks which user shader is selected and feeds its uniforms. A choice is first stored as
 * pending, and Shader_Apply later makes it current after flushing the batch. Uniform writes go to
 * the current shader's program, so values set while a shader is merely pending do not reach it.
 * Applying also raises a stored compile error and uploads the built-in matrices, ambient colour
 * and lights.
 */
#include "graphics/backend/ShaderCurrent.h"

#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/ShaderCompiler.h"
#include "graphics/backend/ShaderProgram.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/Lights.h"
#include "graphics/backend/VertexBatch.h"
#include "host/gpu/GpuContext.h"
#include "runtime/code/CurrentEvent.h"
#include "base/console/ReportError.h"

#include <cmath>
#include <cstring>

namespace
{
// The shader pointers are borrowed, and dirty means that pending differs from current.
struct Selection
{
    Shader* current = nullptr;
    Shader* pending = nullptr;
    bool dirty = false;
    int baseTextureStage = 0;
};
Selection g_Selection;

// Null when no shader is current or its program cannot be found, so callers have to check.
ShaderProgram* CurrentProgram()
{
    return g_Selection.current ? ShaderProgram_Get(g_Selection.current->program) : nullptr;
}

// Common path for uniform writes. Returns false for a negative index, a missing program or an
// index past the uniform list, which also covers the -1 of an absent uniform.
bool Write(int index, const void* data, uint32_t bytes)
{
    ShaderProgram* program = CurrentProgram();
    if (index < 0 || !program || index >= static_cast<int>(program->uniforms.size()))
        return false;
    program->SetUniformData(index, data, bytes, g_Selection.current->type);
    return true;
}

// What the error heading shows while the shader's message is raised: the
// shader's name and stage, under the event type of shader compilation.
struct ShaderErrorScope
{
    explicit ShaderErrorScope(const Shader& shader) : savedEventType(g_EventType)
    {
        ShaderCompiler_SetCurrent(shader.name, shader.errorStage == 1);
        g_EventType = ERROR_EVENT_SHADER;
    }
    // Runs on leaving the scope, so the heading and event type are restored even if raising the
    // error unwinds the stack.
    ~ShaderErrorScope()
    {
        ShaderCompiler_SetCurrent(nullptr, false);
        g_EventType = savedEventType;
    }
    int32_t savedEventType;
};

// The script-side light table; colours count only while their light is on.
void UploadLightUniforms(const Shader& shader)
{
    const LightTable& lights = Lights_Get();
    float colour[kLightCount][4];
    for (int i = 0; i < kLightCount; ++i)
        for (int c = 0; c < 4; ++c)
            colour[i][c] = lights.colour[i][c] * lights.enabled[i];
    // An index of -1 means the shader does not declare that uniform.
    if (shader.uniformLightsDirection != -1)
        Write(shader.uniformLightsDirection, lights.direction, sizeof lights.direction);
    if (shader.uniformLightsColour != -1)
        Write(shader.uniformLightsColour, colour, sizeof colour);
    if (shader.uniformLightsPosRange != -1)
        Write(shader.uniformLightsPosRange, lights.posRange, sizeof lights.posRange);
}

// The ambient colour's bytes in memory order, top byte last.
void UploadAmbient(const Shader& shader)
{
    // Ambient 0xFF0080FF becomes about 1.0, 0.502, 0.0 and 1.0.
    float ambient[4];
    for (int c = 0; c < 4; ++c)
        ambient[c] = static_cast<float>((Lights_Get().ambient >> (8 * c)) & 0xFF) / 255.0f;
    Write(shader.uniformAmbientColour, ambient, sizeof ambient);
}

// Needs the shader to be current already, because Write looks the program up through the
// selection.
void UploadBuiltinUniforms(const Shader& shader)
{
    if (shader.uniformMatrices != -1)
    {
        float matrices[MATRIX_COUNT][16];
        for (int i = 0; i < MATRIX_COUNT; ++i)
            Graphics::GetMatrix(i, matrices[i]);
        Write(shader.uniformMatrices, matrices, sizeof matrices);
    }
    if (shader.uniformAmbientColour != -1)
        UploadAmbient(shader);
    UploadLightUniforms(shader);
    if (shader.uniformLightingEnabled != -1)
    {
        const int32_t on = Lights_Get().lighting ? 1 : 0;
        Write(shader.uniformLightingEnabled, &on, sizeof on);
    }
}
} // namespace

void Shader_SetPending(Shader* shader)
{
    if (shader == g_Selection.pending)
        return;
    g_Selection.pending = shader;
    // Going from A to B and back to A before applying leaves nothing dirty, which saves a flush.
    g_Selection.dirty = g_Selection.pending != g_Selection.current;
}

// Accepts -1 without the existence check. Any other unknown handle raises an error and leaves the
// selection as it was.
void Shader_Set(int index)
{
    if (index != -1 && !Shader_Exists(index))
    {
        ReportError("Illegal shader handle");
        return;
    }
    Shader_SetPending(Shader_Get(index));
    Shader_ApplyIfDirty();
}

void Shader_Apply()
{
    // Flushing comes before the switch, so vertices already batched are drawn with the outgoing
    // shader.
    Graphics::Flush();
    g_Selection.current = g_Selection.pending;
    g_Selection.dirty = false;
    Shader* shader = g_Selection.current;
    if (shader && shader->errorMessage)
    {
        // The scope ends with this block, before the uniforms are uploaded.
        ShaderErrorScope scope(*shader);
        ReportError_Plain(shader->errorMessage);
    }
    if (!shader)
    {
        g_Selection.baseTextureStage = 0;
        return;
    }
    g_Selection.baseTextureStage = shader->baseTextureSlot;
    UploadBuiltinUniforms(*shader);
}

void Shader_ApplyIfDirty()
{
    if (g_Selection.dirty)
        Shader_Apply();
}

Shader* Shader_GetPending()
{
    return g_Selection.pending;
}

// Fractions are dropped towards zero, so -2.7 becomes -2. The count is held to 0 to 4, the size of
// the local array.
bool Shader_SetUniformI(int index, int count, const double values[4])
{
    int32_t v[4];
    count = count < 0 ? 0 : count > 4 ? 4 : count;
    for (int i = 0; i < count; ++i)
        v[i] = static_cast<int32_t>(std::trunc(values[i]));
    return Write(index, v, uint32_t(count) * 4);
}

bool Shader_SetUniformF(int index, int count, const double values[4])
{
    float v[4];
    count = count < 0 ? 0 : count > 4 ? 4 : count;
    for (int i = 0; i < count; ++i)
        v[i] = static_cast<float>(values[i]);
    return Write(index, v, uint32_t(count) * 4);
}

// The count is in 4-byte elements, not bytes, and data must hold that many.
bool Shader_SetUniformArray(int index, int count, const void* data)
{
    return count > 0 && Write(index, data, uint32_t(count) * 4);
}

// A matrix is 16 floats, hence 64 bytes each.
bool Shader_SetUniformMatrix(int index, int count, const float* data)
{
    return count > 0 && Write(index, data, uint32_t(count) * 64);
}

// A selected shader without a program counts as none.
bool Shader_IsUserShaderCurrent()
{
    return CurrentProgram() != nullptr;
}

int Shader_GetBaseTextureStage()
{
    return g_Selection.baseTextureStage;
}

// Replaces the built-in matrices of the current shader, and does nothing if it has no such
// uniform.
void Shader_SetUniformMatrices(const float* matrices, int count)
{
    if (g_Selection.current && g_Selection.current->uniformMatrices != -1)
        Write(g_Selection.current->uniformMatrices, matrices, uint32_t(count) * 64);
}

// Binds both stages and the constant buffers, then returns the input layout for the vertex format.
// Null means that no complete user program is current and the context was left untouched.
GpuInputLayout* Shader_BindCurrentForDraw(uint32_t formatId)
{
    ShaderProgram* program = CurrentProgram();
    if (!program || !program->vs || !program->ps)
        return nullptr;
    GpuContext* context = g_GraphicsDisplay.context;
    context->VSSetShader(program->vs);
    context->PSSetShader(program->ps);
    program->BindConstantBuffers();
    return program->GetInputLayout(formatId);
}

// Returns the applied shader's index, or -1 for none, to be handed to Shader_Resume. Suspending
// flushes the batch if a shader was current.
int Shader_Suspend()
{
    const int saved = g_Selection.current ? g_Selection.current->index : -1;
    Shader_SetPending(nullptr);
    Shader_ApplyIfDirty();
    return saved;
}

// Applying again also uploads the built-in uniforms afresh, so changes made to lights or matrices
// in between are picked up.
void Shader_Resume(int shader)
{
    Shader_SetPending(Shader_Get(shader));
    Shader_ApplyIfDirty();
}
