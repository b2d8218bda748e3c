/*
 * Turns the shader blobs of the game data into device programs and feeds them uniform values.
 * ShaderReflection_Read copies a blob's tables and code into a ShaderReflection;
 * ShaderProgram_Create takes one for each stage, allocates the shadow buffers and has
 * CreateDeviceObjects build the shaders and the merged lists. Uniform writes go to the shadow
 * bytes and mark their buffer dirty, and BindConstantBuffers uploads dirty buffers before binding.
 * The reflection and the shadows outlive ReleaseDeviceObjects, which is what lets
 * CreateDeviceObjects build everything again.
 */
#include "graphics/backend/ShaderProgram.h"

#include "base/console/Console.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/VertexFormat.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDevice.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
constexpr const char* kSourcePath = "graphics/backend/ShaderProgram.cpp";
// The largest constant buffer a device takes (4096 registers of 16 bytes).
constexpr uint32_t kMaxConstantBufferSize = 65536;

// Owns the programs; a position in it is the handle that ShaderProgram_Create returns. Holding
// pointers keeps each program at its address when the vector grows.
std::vector<std::unique_ptr<ShaderProgram>> g_Programs;

// The position of a name is its kind number, shared by SemanticKind, the kPlaces table and the
// usage of custom vertex elements, so the order must not change.
const char* const kSemanticNames[] = {"INVALID",  "POSITION",   "COLOR",     "NORMAL", "TEXCOORD",
                                      "BLENDWEIGHT", "BLENDINDICES", "PSIZE", "TANGENT", "BINORMAL",
                                      "TESSFACTOR", "POSITIONT", "FOG",       "DEPTH",  "SAMPLE"};

int SemanticKind(const std::string& name)
{
    // Only kinds 1 to 12 are tried, ignoring case; "DEPTH" and "SAMPLE" are in the table but are
    // not matched here.
    for (int kind = 1; kind <= 12; ++kind)
        if (strcasecmp(name.c_str(), kSemanticNames[kind]) == 0)
            return kind;
    // An unmatched name counts as TEXCOORD.
    return 4;
}

// Name offsets count from the start of the blob, and offset 0 means there is no name, which fails
// the read.
bool Name(const GameDataImage& image, uint32_t blobAt, uint32_t offset, std::string& out)
{
    // Added in 64 bits, so a huge offset cannot wrap round to a valid position before the size
    // check.
    const uint64_t at = uint64_t(blobAt) + offset;
    const char* text = offset && at < image.size ? image.StringAt(static_cast<uint32_t>(at)) : nullptr;
    if (!text)
        return false;
    out = text;
    return true;
}
} // namespace

// The tables and the code range are checked before an entry is read. A failure up to there leaves
// `out` untouched; a bad name later leaves it partly filled, so callers must not use it after
// false.
bool ShaderReflection_Read(const GameDataImage& image, uint32_t blobAt, ShaderReflection& out)
{
    // The last header word is at 0x30, so the header takes 0x34 bytes.
    if (!image.Contains(blobAt, 0x34))
        return false;
    auto word = [&](uint32_t field) { return image.ReadU32(blobAt + field); };
    // The three arrays share one index: 0 constant buffers, 1 uniforms, 2 samplers, 3 inputs.
    // `sizes` holds the bytes of one entry.
    const int32_t counts[] = {int32_t(word(0x04)), int32_t(word(0x08)), int32_t(word(0x0C)), int32_t(word(0x14))};
    const uint32_t sizes[] = {20, 32, 12, 20};
    const uint32_t tables[] = {word(0x1C), word(0x20), word(0x24), word(0x2C)};
    // The table offset of an empty table is not checked, since nothing is read through it.
    for (int t = 0; t < 4; ++t)
        if (counts[t] < 0 ||
            (counts[t] > 0 && !image.Contains(uint64_t(blobAt) + tables[t], uint64_t(counts[t]) * sizes[t])))
            return false;
    const uint32_t codeSize = word(0x18);
    const uint64_t codeAt = uint64_t(blobAt) + word(0x30);
    if (!image.Contains(codeAt, codeSize))
        return false;
    out = ShaderReflection{};
    out.word0 = word(0);
    // Needs no check of its own after the loop above. Field 8 of uniform 2, for example, lies 2 *
    // 32 + 8 = 72 bytes into the uniform table.
    auto entry = [&](int t, int i, uint32_t field) { return image.ReadU32(blobAt + tables[t] + i * sizes[t] + field); };
    for (int i = 0; i < counts[0]; ++i)
    {
        ShaderReflection::ConstantBuffer cb{{}, entry(0, i, 4), entry(0, i, 16)};
        if (!Name(image, blobAt, entry(0, i, 0), cb.name))
            return false;
        out.constantBuffers.push_back(std::move(cb));
    }
    for (int i = 0; i < counts[1]; ++i)
    {
        ShaderReflection::Uniform u{{}, int32_t(entry(1, i, 4)), entry(1, i, 8), entry(1, i, 12), int32_t(entry(1, i, 16)),
                                    int32_t(entry(1, i, 20)), int32_t(entry(1, i, 24)), int32_t(entry(1, i, 28))};
        if (!Name(image, blobAt, entry(1, i, 0), u.name))
            return false;
        out.uniforms.push_back(std::move(u));
    }
    for (int i = 0; i < counts[2]; ++i)
    {
        ShaderReflection::Sampler s{{}, int32_t(entry(2, i, 4))};
        if (!Name(image, blobAt, entry(2, i, 0), s.name))
            return false;
        out.samplers.push_back(std::move(s));
    }
    for (int i = 0; i < counts[3]; ++i)
    {
        ShaderReflection::Input in{{}, int32_t(entry(3, i, 4))};
        if (!Name(image, blobAt, entry(3, i, 0), in.semantic))
            return false;
        out.inputs.push_back(std::move(in));
    }
    out.code.assign(reinterpret_cast<const char*>(image.base + codeAt), codeSize);
    return true;
}

namespace
{
// What the device checks a stage against: its blocks with their members'
// offsets, and its samplers by slot.
struct StageTables
{
    std::vector<std::vector<GpuShaderVariable>> variables;
    std::vector<GpuConstantBufferInfo> buffers;
    std::vector<GpuTextureSlotInfo> textures;
    GpuShaderCode code;

    // Stores pointers to the strings of `r` and to its own vectors, so `r` must stay alive and
    // unchanged while `code` is in use.
    explicit StageTables(const ShaderReflection& r)
    {
        // Uniforms the program drops (no such buffer, or not inside it) are
        // not checked against the code either.
        variables.resize(r.constantBuffers.size());
        // A uniform at offset 48 with size 16 just fits a 64-byte buffer; at offset 52 it would
        // end at 68 and is left out.
        for (const ShaderReflection::Uniform& u : r.uniforms)
            if (u.buffer >= 0 && static_cast<size_t>(u.buffer) < variables.size() &&
                uint64_t(u.offset) + u.size <= r.constantBuffers[size_t(u.buffer)].size)
                variables[size_t(u.buffer)].push_back({u.name.c_str(), u.offset});
        // Runs after all variables are collected, because a later push_back could move the arrays
        // whose data() is stored here.
        for (size_t i = 0; i < r.constantBuffers.size(); ++i)
        {
            const auto& cb = r.constantBuffers[i];
            buffers.push_back({cb.name.c_str(), cb.slot, cb.size, variables[i].data(), uint32_t(variables[i].size())});
        }
        for (const ShaderReflection::Sampler& sampler : r.samplers)
            textures.push_back({sampler.name.c_str(), uint32_t(sampler.slot)});
        code.glsl = r.code.c_str();
        code.constantBuffers = buffers.data();
        code.constantBufferCount = uint32_t(buffers.size());
        code.textures = textures.data();
        code.textureCount = uint32_t(textures.size());
    }
};

// Sets the pointer to null, so releasing twice does nothing the second time.
template <typename T>
void ReleaseObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// The elements of a built-in vertex format that the program's inputs use.
int BuiltinElements(uint32_t formatId, const ShaderInputElement& input, GpuInputElementDesc& out)
{
    struct Place
    {
        uint32_t format;
        int kind;
        GpuFormat type;
        uint32_t offset;
    };
    // In these three formats the id equals the bytes of the elements added up: format 24 has 8 of
    // TEXCOORD, 4 of COLOR and 12 of POSITION.
    static const Place kPlaces[] = {
        {16, 1, GpuFormat::R32G32B32_Float, 0},  {16, 2, GpuFormat::R8G8B8A8_UNorm, 12},
        {24, 4, GpuFormat::R32G32_Float, 0},     {24, 2, GpuFormat::R8G8B8A8_UNorm, 8},
        {24, 1, GpuFormat::R32G32B32_Float, 12}, {36, 1, GpuFormat::R32G32B32_Float, 0},
        {36, 3, GpuFormat::R32G32B32_Float, 12}, {36, 2, GpuFormat::R8G8B8A8_UNorm, 24},
        {36, 4, GpuFormat::R32G32_Float, 28},
    };
    // The semantic index is passed on but not compared, so TEXCOORD0 and TEXCOORD1 both read bytes
    // 0 to 7 of format 24.
    for (const Place& p : kPlaces)
        if (p.format == formatId && p.kind == input.kind)
        {
            out = {kSemanticNames[p.kind], uint32_t(input.index), p.type, 0, p.offset};
            return 1;
        }
    return 0;
}

int CustomElements(uint32_t formatId, const ShaderInputElement& input, GpuInputElementDesc& out)
{
    const VertexFormat* format = VertexFormat_Find(formatId);
    if (!format)
        return 0;
    // `elements` and `inputElements` run in parallel: the first gives the usage to match, the
    // second the semantic index and the description to copy.
    for (int e = 0; e < format->elementCount; ++e)
        if (format->elements[e].usage == input.kind &&
            format->inputElements[e].semanticIndex == static_cast<uint32_t>(input.index))
        {
            out = format->inputElements[e];
            out.semanticName = kSemanticNames[input.kind];
            return 1;
        }
    return 0;
}
} // namespace

// Appends to the sampler, uniform and input lists, so these must be empty on entry;
// ReleaseDeviceObjects empties them. It reads only the kept reflection, so after a device reset
// each uniform gets the same index as before.
int ShaderProgram::CreateDeviceObjects()
{
    GpuDevice* device = g_GraphicsDisplay.device;
    if (!device)
        return -1;
    const StageTables vsTables(vertex), psTables(pixel);
    if (Gpu_Failed(device->CreateVertexShader(vsTables.code, &vs)))
    {
        g_pDebugConsole->Output("%s\n", device->LastError().c_str());
        return -1;
    }
    if (Gpu_Failed(device->CreatePixelShader(psTables.code, &ps)))
    {
        g_pDebugConsole->Output("%s\n", device->LastError().c_str());
        ReleaseObject(vs);
        return -2;
    }
    for (ShaderConstantBuffer& cb : buffers)
    {
        GpuBufferDesc desc;
        desc.byteWidth = cb.size;
        desc.bindFlags = GPU_BIND_CONSTANT_BUFFER;
        Graphics_CheckHResult(device->CreateBuffer(desc, nullptr, &cb.buffer), "GR_D3D_Device->CreateBuffer", kSourcePath,
                              __LINE__);
        // The new device buffer was made without data, so the next bind has to upload the whole
        // shadow.
        cb.dirty = true;
    }
    const uint32_t vertexBuffers = uint32_t(vertex.constantBuffers.size());
    for (int stage = 0; stage < 2; ++stage)
    {
        const ShaderReflection& r = stage == 0 ? vertex : pixel;
        for (const ShaderReflection::Sampler& sampler : r.samplers)
            samplers.push_back({sampler.name, sampler.slot, stage});
        for (const ShaderReflection::Uniform& u : r.uniforms)
        {
            // Pixel buffers follow the vertex ones in `buffers`. With two vertex buffers, buffer 1
            // of the pixel stage becomes index 3.
            const int64_t index = int64_t(u.buffer) + (stage == 1 ? vertexBuffers : 0);
            if (u.buffer < 0 || index >= int64_t(buffers.size()))
                continue;
            ShaderConstantBuffer& cb = buffers[size_t(index)];
            // A uniform must lie inside its buffer, or writes would run past it.
            if (uint64_t(u.offset) + u.size > cb.size)
                continue;
            // Keeps a raw pointer into the shadow, which must therefore not be resized while the
            // uniform exists.
            uniforms.push_back({u.name, cb.shadow.data() + u.offset, int32_t(index), u.offset, u.size, u.kind, u.columns,
                                u.rows, u.elements});
        }
    }
    for (const ShaderReflection::Input& in : vertex.inputs)
        inputs.push_back({SemanticKind(in.semantic), in.index});
    return 0;
}

// Also serves to clean up after a failed CreateDeviceObjects, as null pointers are skipped. The
// entries of `buffers` stay, with only their device buffer released.
void ShaderProgram::ReleaseDeviceObjects()
{
    ReleaseObject(vs);
    ReleaseObject(ps);
    for (ShaderConstantBuffer& cb : buffers)
        ReleaseObject(cb.buffer);
    samplers.clear();
    uniforms.clear();
    inputs.clear();
    // Layouts were made against `vs`, so they cannot be kept for a new vertex shader.
    for (auto& entry : layouts)
        ReleaseObject(entry.second);
    layouts.clear();
    lastHit = -1;
}

int ShaderProgram_Create(ShaderReflection vertex, ShaderReflection pixel)
{
    auto program = std::make_unique<ShaderProgram>();
    program->vertex = std::move(vertex);
    program->pixel = std::move(pixel);
    for (uint32_t stage = 0; stage < 2; ++stage)
        for (const auto& cb : (stage == 0 ? program->vertex : program->pixel).constantBuffers)
        {
            // Checked before the shadow is allocated, so a damaged size cannot ask for gigabytes.
            if (cb.size > kMaxConstantBufferSize)
                return stage == 0 ? -1 : -2;
            program->buffers.push_back({cb.slot, cb.size, stage, std::vector<uint8_t>(cb.size), nullptr, true});
        }
    const int result = program->CreateDeviceObjects();
    if (result != 0)
    {
        // The device objects are raw pointers that deleting the program would not release.
        program->ReleaseDeviceObjects();
        return result;
    }
    g_Programs.push_back(std::move(program));
    return static_cast<int>(g_Programs.size()) - 1;
}

// Gives null for -1 too, so a shader without a program can pass its handle directly.
ShaderProgram* ShaderProgram_Get(int index)
{
    return index >= 0 && index < ShaderProgram_Count() ? g_Programs[size_t(index)].get() : nullptr;
}

int ShaderProgram_Count()
{
    return static_cast<int>(g_Programs.size());
}

// The caller must pass a valid `i`. There are three ways to write: arrays of narrow elements are
// spread over registers, matrices are transposed if asked, and the rest is copied as it is.
void ShaderProgram::SetUniformData(int i, const void* data, uint32_t n, int shaderType)
{
    ShaderUniform& u = uniforms[size_t(i)];
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Each element of such an array starts a new 16-byte register, while the incoming data is
    // tightly packed.
    if (u.columns != 4 && u.elements != 0 && u.rows == 1)
    {
        const uint32_t elementSize = uint32_t(std::max(u.columns, 1)) * 4;
        const uint32_t k = n / elementSize;
        if (k < 1)
        {
            g_pMainConsole->Output("Trying to set too little data for shader uniform %s...\n", u.name.c_str());
            return;
        }
        // The remainder goes to the next register too, so it must fit as well.
        const uint32_t rest = n - k * elementSize;
        // With 3 columns, 24 bytes are two elements of 12, written at 0 and 16, so the uniform
        // needs 28 bytes. Four bytes more would go to offset 32 and need 36. Data that does not
        // fit is refused as a whole, not cut.
        if (uint64_t(k) * 16 - 16 + elementSize > u.size || (rest && uint64_t(k) * 16 + rest > u.size))
        {
            g_pMainConsole->Output("Trying to set too much data for shader uniform %s...\n", u.name.c_str());
            return;
        }
        for (uint32_t e = 0; e < k; ++e)
            std::memcpy(u.data + e * 16, bytes + e * elementSize, elementSize);
        if (rest)
            std::memcpy(u.data + k * 16, bytes + k * elementSize, rest);
    }
    else if (shaderType == 1 && u.columns == 4 && u.rows == 4 && u.kind == 5)
    {
        // Only whole matrices that fit are written: 100 bytes give one, and the other 36 are
        // ignored.
        const uint32_t count = std::min(n / 64, u.size / 64);
        for (uint32_t m = 0; m < count; ++m)
        {
            float in[16], out[16];
            // Copied through a local array, so the source need not be aligned for floats.
            std::memcpy(in, bytes + m * 64, 64);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    out[r * 4 + c] = in[c * 4 + r];
            std::memcpy(u.data + m * 64, out, 64);
        }
    }
    else
        std::memcpy(u.data, bytes, std::min(n, u.size));
    // Reached only after the copy branches; the refused writes above return without causing an
    // upload.
    buffers[size_t(u.buffer)].dirty = true;
}

void ShaderProgram::BindConstantBuffers()
{
    GpuContext* context = g_GraphicsDisplay.context;
    for (ShaderConstantBuffer& cb : buffers)
    {
        // A buffer without a device object stays dirty, so its values are not lost.
        if (cb.dirty && cb.buffer)
        {
            context->UpdateSubresource(cb.buffer, nullptr, cb.shadow.data());
            cb.dirty = false;
        }
        // Slots are numbered separately for each stage, so a vertex and a pixel buffer may both
        // use the same one.
        if (cb.stage == 1)
            context->PSSetConstantBuffers(cb.slot, 1, &cb.buffer);
        else
            context->VSSetConstantBuffers(cb.slot, 1, &cb.buffer);
    }
}

// Looks at the last layout used, then at the others, and builds one only for a format not seen
// before. The program keeps ownership of the result, which can be null.
GpuInputLayout* ShaderProgram::GetInputLayout(uint32_t formatId)
{
    if (lastHit >= 0 && layouts[size_t(lastHit)].first == formatId)
        return layouts[size_t(lastHit)].second;
    for (size_t i = 0; i < layouts.size(); ++i)
        if (layouts[i].first == formatId)
        {
            lastHit = int(i);
            return layouts[i].second;
        }
    std::vector<GpuInputElementDesc> elements;
    for (const ShaderInputElement& input : inputs)
    {
        GpuInputElementDesc element{};
        const int found = (formatId & kVertexFormatCustomBit) ? CustomElements(formatId, input, element)
                                                              : BuiltinElements(formatId, input, element);
        // An input that the vertex format does not supply is left out; whether the rest will do is
        // up to CreateInputLayout.
        if (found)
            elements.push_back(element);
    }
    GpuInputLayout* layout = nullptr;
    // Without a single match the device is not asked, and null is stored.
    if (!elements.empty() && Gpu_Failed(g_GraphicsDisplay.device->CreateInputLayout(
                                 elements.data(), uint32_t(elements.size()), vs, &layout)))
    {
        layout = nullptr;
        g_pDebugConsole->Output(
            "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
    }
    // A failing format is kept too, so it is not tried again.
    layouts.emplace_back(formatId, layout);
    lastHit = int(layouts.size()) - 1;
    return layout;
}
