/*
 * Keeps the table of shaders read from the game data. Shader_Load clears the old table, reads each
 * record and passes it to Shader_Compile, which reads both stage blobs, creates the program and
 * looks up the built-in uniforms and the base texture. A shader that fails stays in the table with
 * program -1 and a message, so the indices of the others do not change. The lookups by name go
 * through the program's merged lists.
 */
#include "graphics/backend/Shaders.h"

#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/ShaderProgram.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The attribute name offsets start right after these bytes, the last fixed word being their count
// at 0x28.
constexpr uint32_t kRecordFixedSize = 0x2C;
// Recognised by its address in FreeShader, so it must stay a single object.
constexpr const char kInvalidShader[] = "Invalid shader";

std::vector<Shader*> g_Shaders;

char* CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    auto* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Frees the attribute array but not the strings it points to, nor the name.
void FreeShader(Shader* shader)
{
    // Compares addresses, not text: a copy of the same words made by CopyText is still deleted.
    if (shader->errorMessage != kInvalidShader)
        delete[] shader->errorMessage;
    delete[] shader->attributes;
    delete shader;
}

// On false the shader may be half filled; the caller frees it, which works because it started
// zeroed.
bool ReadRecord(const ChunkReader& chunk, uint32_t at, Shader& s)
{
    const GameDataImage& image = chunk.Image();
    if (!chunk.ImageRecord(at, kRecordFixedSize, "shader record") ||
        !chunk.StringAtImageOffset(image.ReadU32(at), s.name, "shader name"))
        return false;
    // The top bit is masked off and not kept.
    s.type = static_cast<int32_t>(image.ReadU32(at + 4) & 0x7FFFFFFF);
    s.vertexBlob = image.ReadU32(at + 0x20);
    s.pixelBlob = image.ReadU32(at + 0x24);
    const uint32_t count = image.ReadU32(at + 0x28);
    // The limit keeps the count within int32_t and 4 * i below from wrapping. Three names, for
    // example, need 44 + 12 = 56 bytes from `at`.
    if (count > INT32_MAX / 4 || !image.Contains(uint64_t(at) + kRecordFixedSize, uint64_t(count) * 4))
    {
        GameData_ReportDamage(chunk.Tag(), "shader %s: %u attribute names run past the file", s.name, count);
        return false;
    }
    s.attributeCount = static_cast<int32_t>(count);
    // Zeroed with one slot extra, so the list ends in null even when the count is 0.
    s.attributes = new const char*[count + 1]();
    for (uint32_t i = 0; i < count; ++i)
        if (!chunk.StringAtImageOffset(image.ReadU32(at + kRecordFixedSize + 4 * i), s.attributes[i],
                                       "shader attribute name", true))
            return false;
    return true;
}

// Looks a name up in a program list, also with the prefix the asset tools
// give it; the prefixed form must fit the 1,024-byte scratch buffer.
template <typename List>
int FindName(const List& list, const char* prefix, const char* name)
{
    static char scratch[1024];
    // snprintf returns the length it needed, so a result of 1024 or more means the text was cut.
    // Such a name is not found, even in its plain form.
    const int written = std::snprintf(scratch, sizeof scratch, "%s%s", prefix, name);
    if (written < 0 || written >= static_cast<int>(sizeof scratch))
        return -1;
    // The first match wins. Vertex entries come before pixel ones in the merged lists, so a name
    // used in both stages finds the vertex one.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name || list[i].name == scratch)
            return static_cast<int>(i);
    return -1;
}
} // namespace

// Pointers obtained from Shader_Get are invalid after this.
void Shader_FreeAll()
{
    for (Shader* shader : g_Shaders)
        FreeShader(shader);
    g_Shaders.clear();
}

// Returns true on each path. Damage in a record ends the loading, but the shaders read before it
// stay in the table.
bool Shader_Load(const ChunkReader& chunk)
{
    Shader_FreeAll();
    const GameDataImage& image = chunk.Image();
    uint32_t count = 0;
    if (!chunk.U32(0, count, "shader count") || !chunk.Table(4, count, 4, "shader record"))
        return true;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = image.ReadU32(chunk.Start() + 4 + 4 * i);
        // An empty entry takes no index: the offsets A, 0, B give shaders 0 and 1.
        if (at == 0)
            continue;
        auto* shader = new Shader{};
        shader->index = static_cast<int32_t>(g_Shaders.size());
        shader->program = -1;
        if (!ReadRecord(chunk, at, *shader))
        {
            FreeShader(shader);
            return true;
        }
        // Added before compiling, so a shader that fails still holds its index.
        g_Shaders.push_back(shader);
        // No message is set only when both blobs are absent; other failures have stored their own.
        if (!Shader_Compile(shader, image) && !shader->errorMessage)
        {
            g_pDebugConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                    shader->name);
            shader->errorMessage = const_cast<char*>(kInvalidShader);
        }
    }
    return true;
}

bool Shader_Compile(Shader* shader, const GameDataImage& image)
{
    shader->program = -1;
    shader->baseTextureSlot = -1;
    if (!shader->vertexBlob && !shader->pixelBlob)
        return false;
    if (!shader->vertexBlob || !shader->pixelBlob)
    {
        // A lone stage carries the text of its compile error.
        const char* text = image.StringAt(shader->vertexBlob ? shader->vertexBlob : shader->pixelBlob);
        // Always a heap copy, as FreeShader deletes it.
        shader->errorMessage = CopyText(text ? text : kInvalidShader);
        shader->errorStage = shader->vertexBlob ? 0 : 1;
        return false;
    }
    ShaderReflection vertex, pixel;
    int program = -1;
    // Uses the same codes as ShaderProgram_Create, -1 for the vertex and -2 for the pixel stage,
    // so one check below picks the message for both.
    if (!ShaderReflection_Read(image, shader->vertexBlob, vertex))
        program = -1;
    else if (!ShaderReflection_Read(image, shader->pixelBlob, pixel))
        program = -2;
    else
        program = ShaderProgram_Create(std::move(vertex), std::move(pixel));
    if (program < 0)
    {
        shader->errorMessage = CopyText(program == -1 ? "Vertex shader not compatible with this device"
                                                      : "Pixel shader not compatible with this device");
        shader->errorStage = program == -1 ? 0 : 1;
        return false;
    }
    // Must be set before the lookups, which reach the program through this field.
    shader->program = program;
    shader->baseTextureSlot = Shader_GetSamplerIndex(shader, "vr_BaseTexture");
    shader->uniformMatrices = Shader_GetUniform(shader, "vr_Matrices");
    shader->uniformLightsDirection = Shader_GetUniform(shader, "vr_Lights_Direction");
    shader->uniformLightsPosRange = Shader_GetUniform(shader, "vr_Lights_PosRange");
    shader->uniformLightsColour = Shader_GetUniform(shader, "vr_Lights_Colour");
    shader->uniformAmbientColour = Shader_GetUniform(shader, "vr_AmbientColour");
    shader->uniformLightingEnabled = Shader_GetUniform(shader, "vr_LightingEnabled");
    return true;
}

Shader* Shader_Get(int index)
{
    return index >= 0 && index < Shader_Count() ? g_Shaders[size_t(index)] : nullptr;
}

bool Shader_Exists(int index)
{
    return Shader_Get(index) != nullptr;
}

const char* Shader_GetName(int index)
{
    const Shader* shader = Shader_Get(index);
    return shader ? shader->name : "<undefined>";
}

int Shader_Count()
{
    return static_cast<int>(g_Shaders.size());
}

int Shader_FindByName(const char* name)
{
    for (const Shader* shader : g_Shaders)
        if (name && std::strcmp(shader->name, name) == 0)
            return shader->index;
    return -1;
}

// The result is an index into the program's uniforms, or -1 if the shader, its program or the name
// is missing.
int Shader_GetUniform(const Shader* shader, const char* name)
{
    const ShaderProgram* program = shader ? ShaderProgram_Get(shader->program) : nullptr;
    return program && name ? FindName(program->uniforms, "_", name) : -1;
}

// Unlike Shader_GetUniform, this returns the texture slot and not the position in the list.
int Shader_GetSamplerIndex(const Shader* shader, const char* name)
{
    const ShaderProgram* program = shader ? ShaderProgram_Get(shader->program) : nullptr;
    const int i = program && name ? FindName(program->samplers, "sampler__", name) : -1;
    // A found index implies that `program` is not null.
    return i >= 0 ? program->samplers[size_t(i)].slot : -1;
}
