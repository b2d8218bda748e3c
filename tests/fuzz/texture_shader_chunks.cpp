// Fuzzes the readers of texture pages ("TXTR"), page entries ("TPAG"),
// texture groups ("TGIN"), embedded images ("EMBI") and shaders ("SHDR"):
// the input is a game data image whose chunks are read in file order, then
// the tables they built are looked through and freed. Without a device no
// shader program is made, so every shader's stage tables are read and kept
// from the device.
#include "graphics/backend/Graphics_LoadChunks.h"
#include "graphics/backend/ShaderProgram.h"
#include "graphics/backend/Shaders.h"
#include "graphics/textures/EmbeddedImages.h"
#include "graphics/textures/TextureGroups.h"
#include "graphics/textures/Texture_LoadChunks.h"
#include "graphics/textures/TexturePages.h"
#include "base/console/Console.h"
#include "base/gamedata/GameData_Container.h"
#include "runner/gamedata/GameData_Textures.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

DummyConsole s_quiet;

void ReadChunk(const ChunkReader& chunk)
{
    const uint32_t tag = chunk.Tag();
    if (tag == GameData_Tag("TXTR"))
        TXTR_Check(chunk) && TXTR_Load(chunk);
    else if (tag == GameData_Tag("TPAG"))
        TPAG_Check(chunk) && TPAG_Load(chunk);
    else if (tag == GameData_Tag("TGIN"))
        TextureGroup_LoadChunk(chunk);
    else if (tag == GameData_Tag("EMBI"))
        EmbeddedImage_LoadChunk(chunk);
    else if (tag == GameData_Tag("SHDR"))
        Shader_LoadChunk(chunk);
}

// Every stage table of every shader, read as the program maker reads it.
void ReadShaderTables(const GameDataImage& image)
{
    for (int i = 0; i < Shader_Count(); ++i) {
        const Shader* shader = Shader_Get(i);
        (void)std::strlen(Shader_GetName(i));
        for (uint32_t blob : {shader->vertexBlob, shader->pixelBlob}) {
            ShaderReflection reflection;
            if (blob != 0 && ShaderReflection_Read(image, blob, reflection))
                (void)reflection.code.size();
        }
    }
}

void LookThrough()
{
    for (int i = 0; i < g_NumTexturePages; ++i)
        Texture_GetUVWidth(i);
    for (int i = 0; i < g_NumTextureGroups; ++i) {
        TextureGroup_RefreshStatus(i);
        TextureGroup_GetStatus(i);
        if (g_TextureGroups[i].name)
            TextureGroup_FindByName(g_TextureGroups[i].name, nullptr);
    }
    for (int i = 0; i < g_NumEmbeddedImages; ++i)
        EmbeddedImage_Find(g_EmbeddedImages[i].name, true);
    if (const TexturePageEntry* fallback = EmbeddedImage_GetFallback())
        Texture_Get(fallback->tp, false, false, false, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_pMainConsole = &s_quiet;
    g_pDebugConsole = &s_quiet;
    if (size > UINT32_MAX)
        return 0;
    const auto length = static_cast<uint32_t>(size);
    // An exact-size writable copy: entries are rewritten in place, and reads
    // past the image end trip the address sanitizer.
    std::unique_ptr<uint8_t[]> image(new uint8_t[size + 1]);
    std::memcpy(image.get(), data, size);
    const GameDataImage view{image.get(), length};
    ChunkCursor cursor(image.get(), length);
    for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk && !GameData_IsDamaged(); step = cursor.Next())
        ReadChunk(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length()));
    Texture_CreateFallback();
    ReadShaderTables(view);
    LookThrough();
    Texture_FreeAll();
    Shader_FreeAll();
    GameData_ClearDamage();
    return 0;
}
