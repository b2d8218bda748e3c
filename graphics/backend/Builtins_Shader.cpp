// The "Shaders.." builtin group: selecting shaders, looking up and writing
// their uniforms, and binding textures to sampler stages.
#include "graphics/backend/Builtins_GpuGroups.h"

#include "base/console/ReportError.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/ShaderCurrent.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/TextureArg.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/TextureLoadManager.h"
#include "graphics/textures/TexturePages.h"
#include "runtime/buffers/Buffer_Manager.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/registry/Code_Function.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
using Builtin = TSLBuiltinFunction;

// One registration row. The fields are filled by position in kRows, so their order matters.
struct ShaderRow
{
    const char* name;
    Builtin function;
    int32_t argumentCount;
};

// Marks builtins whose argument count varies, such as the uniform writers that take one to four
// values.
constexpr int32_t kAnyCount = -1;

// The shader at argument 0, or null after "Illegal shader handle".
Shader* ShaderArg(RValue* args)
{
    // The error is reported here, so callers just skip their work on null and whatever they put in
    // r beforehand stands.
    Shader* shader = Shader_Get(Arg_GetInt32(args, 0));
    if (!shader)
        ReportError("Illegal shader handle");
    return shader;
}

// Uniform writes draw what is batched with the old values first.
void PrepareUniformWrite()
{
    // The order matters: the flush must come before any uniform changes, or batched geometry would
    // be drawn with the new values. The pending shader is then applied so that the write goes to
    // the shader the script selected last.
    Graphics::Flush();
    Shader_ApplyIfDirty();
}

void F_ShaderSet(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Shader_Set(Arg_GetInt32(args, 0));
}

void F_ShaderGetName(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // On a bad index the result is left as it was. The index is printed in the error, unlike in
    // ShaderArg.
    if (!Shader_Exists(index))
        ReportError("Illegal shader index %d", index);
    else
        RValue_SetString(&r, Shader_GetName(index));
}

void F_ShaderReset(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // Batched geometry was queued under the old shader, so it is drawn before the selection
    // changes. The cleared selection is then applied at once instead of waiting for the next draw
    // or uniform write.
    Graphics::Flush();
    Shader_SetPending(nullptr);
    Shader_ApplyIfDirty();
}

void F_ShaderCurrent(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const Shader* pending = Shader_GetPending();
    // Reports the pending shader, the one last selected, whether or not it has been applied yet.
    // With none selected the result is -1.
    RValue_FromReal(&r, pending ? pending->index : -1);
}

// Uniform and sampler lookups differ in just the function called, so that is the template
// argument. The result is set to -1 first, which is what a script gets for an illegal shader
// handle.
template <int (*Lookup)(const Shader*, const char*)>
void F_ShaderLookup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, -1);
    if (const Shader* shader = ShaderArg(args))
        RValue_FromReal(&r, Lookup(shader, Arg_GetString(args, 1)));
}

template <bool (*Write)(int, int, const double*)>
void F_SetUniformValues(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    PrepareUniformWrite();
    double values[4] = {};
    // Argument 0 is the uniform handle, so the values number argc - 1, capped at the four that fit
    // the array. A call with a handle and 1, 2 gives a count of 2 and values {1, 2, 0, 0}; a fifth
    // value would be ignored.
    const int count = std::clamp(argc - 1, 0, 4);
    for (int i = 0; i < count; ++i)
        values[i] = Arg_GetReal(args, i + 1);
    Write(Arg_GetInt32(args, 0), count, values);
}

// The array at argument 1 with at least `least` elements, or null after
// the builtin's error.
RefDynamicArrayOfRValue* ArrayArg(RValue* args, int32_t least)
{
    // The kind is tested before the array is fetched, so a wrong type and a short array give
    // different errors.
    if (args[1].kind != VALUE_ARRAY)
    {
        ReportError("Illegal argument type");
        return nullptr;
    }
    RefDynamicArrayOfRValue* array = Arg_GetArray(args, 1, false);
    if (!array || array->Length() < least)
    {
        ReportError("Illegal array count");
        return nullptr;
    }
    return array;
}

// T decides both the conversion and the pointer type handed to Shader_SetUniformArray. For int32_t
// the cast drops fractions, so 2.9 is sent as 2.
template <typename T>
void F_SetUniformArray(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The array is checked before PrepareUniformWrite, so a rejected call does not break the
    // current batch.
    RefDynamicArrayOfRValue* array = ArrayArg(args, 1);
    if (!array)
        return;
    PrepareUniformWrite();
    std::vector<T> values(static_cast<size_t>(array->Length()));
    for (int32_t i = 0; i < array->Length(); ++i)
        values[size_t(i)] = static_cast<T>(RValue_Real(array->ElementAt(i)));
    Shader_SetUniformArray(Arg_GetInt32(args, 0), array->Length(), values.data());
}

void F_SetUniformFBuffer(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 1), offset = Arg_GetInt32(args, 2), count = Arg_GetInt32(args, 3);
    IBuffer* buffer = BufferManager_Get(index);
    if (!buffer)
        return ReportError("Illegal Buffer Index %d", index);
    if (offset < 0)
        return ReportError("Illegal Buffer Offset %d", offset);
    // The sum is done in 64 bits because 4 * count could overflow 32. For a buffer of 64 bytes and
    // an offset of 16, a count of 12 ends exactly at 64 and passes, while 13 would need 68 and is
    // refused.
    if (count <= 0 || int64_t(offset) + 4 * int64_t(count) > buffer->m_size)
        return ReportError("Illegal Buffer Count %d. Trying to read outside of the buffer.", count);
    PrepareUniformWrite();
    std::vector<float> values(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        RValue value;
        // The offset is in bytes and each float takes four of them, so element i lies at offset +
        // 4 * i.
        buffer->Peek(offset + 4 * i, BUFFER_F32, &value);
        values[size_t(i)] = static_cast<float>(RValue_Real(&value));
    }
    Shader_SetUniformArray(Arg_GetInt32(args, 0), count, values.data());
}

// The script passes just the uniform handle. The value sent is the world matrix in force at the
// time of the call, so later changes to it need another call.
void F_SetUniformMatrix(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    PrepareUniformWrite();
    float world[16];
    Graphics::GetMatrix(MATRIX_WORLD, world);
    Shader_SetUniformMatrix(Arg_GetInt32(args, 0), 1, world);
}

void F_SetUniformMatrixArray(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RefDynamicArrayOfRValue* array = ArrayArg(args, 16);
    if (!array)
        return;
    PrepareUniformWrite();
    // The division rounds down: an array of 40 numbers sends two matrices and ignores the last
    // eight. ArrayArg has already required 16, so there is at least one.
    const int32_t matrices = array->Length() / 16;
    std::vector<float> values(size_t(matrices) * 16);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(RValue_Real(array->ElementAt(int32_t(i))));
    Shader_SetUniformMatrix(Arg_GetInt32(args, 0), matrices, values.data());
}

void F_ShaderIsCompiled(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // False is stored first, so an illegal handle gives false after its error. Otherwise a shader
    // counts as compiled when it carries no error message.
    RValue_FromBool(&r, false);
    if (const Shader* shader = ShaderArg(args))
        RValue_FromBool(&r, shader->errorMessage == nullptr);
}

void F_True(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromBool(&r, true);
}

// The texture argument is a page index or a live page entry (which stands
// for its page); any other value unbinds the stage.
void F_TextureSetStage(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int stage = Arg_GetInt32(args, 0);
    // The flush comes before the texture change, so that geometry already batched is drawn with
    // the texture it was queued for.
    Graphics::Flush();
    Graphics::SetTexture(stage, TextureArg_Texture(args, 1));
}

template <bool Height>
void F_TextureTexelSize(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const TexturePage* slot = Texture_GetSlot(TextureArg_Page(args, 0));
    // Without a page slot the answer is 1. Otherwise Height, fixed at compile time, picks which of
    // the two stored sizes is returned.
    RValue_FromReal(&r, !slot ? 1.0 : Height ? slot->texelHeight : slot->texelWidth);
}

// Templates are instantiated here with their lookup, writer or element type, so one function body
// serves several script names.
const ShaderRow kRows[] = {
    {"shader_set", F_ShaderSet, 1},
    {"shader_get_name", F_ShaderGetName, 1},
    {"shader_reset", F_ShaderReset, 1},
    {"shader_current", F_ShaderCurrent, 0},
    {"shader_get_uniform", F_ShaderLookup<Shader_GetUniform>, 2},
    {"shader_get_sampler_index", F_ShaderLookup<Shader_GetSamplerIndex>, 2},
    {"shader_set_uniform_i", F_SetUniformValues<Shader_SetUniformI>, kAnyCount},
    {"shader_set_uniform_i_array", F_SetUniformArray<int32_t>, 2},
    {"shader_set_uniform_f", F_SetUniformValues<Shader_SetUniformF>, kAnyCount},
    {"shader_set_uniform_f_array", F_SetUniformArray<float>, 2},
    {"shader_set_uniform_f_buffer", F_SetUniformFBuffer, 4},
    {"shader_set_uniform_matrix", F_SetUniformMatrix, 1},
    {"shader_set_uniform_matrix_array", F_SetUniformMatrixArray, 2},
    {"shader_is_compiled", F_ShaderIsCompiled, 1},
    {"shaders_are_supported", F_True, 0},
    {"texture_set_stage", F_TextureSetStage, 2},
    {"texture_get_texel_width", F_TextureTexelSize<false>, 1},
    {"texture_get_texel_height", F_TextureTexelSize<true>, 1},
};
} // namespace

void Builtins_RegisterShaders()
{
    Function_AddRows(kRows, static_cast<int32_t>(std::size(kRows)), 1);
}
