// The shaders chunk ("SHDR") and the effects chunk ("FEDS"). Each stage blob carries GLSL 3.30 text where
// compiled bytecode would stand, after the reflection tables of its constant
// buffers, uniforms, samplers and vertex inputs; names live inside the blob.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamedata {

struct ShaderBufferDesc
{
    std::string name;
    uint32_t slot = 0;
    uint32_t size = 0;
};
struct ShaderUniformDesc
{
    std::string name;
    int32_t buffer = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    int32_t kind = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t elements = 0;
};
struct ShaderSamplerDesc
{
    std::string name;
    int32_t slot = 0;
};
struct ShaderInputDesc
{
    std::string semantic;
    int32_t index = 0;
};
struct ShaderStageDesc
{
    std::string glsl;
    std::vector<ShaderBufferDesc> buffers;
    std::vector<ShaderUniformDesc> uniforms;
    std::vector<ShaderSamplerDesc> samplers;
    std::vector<ShaderInputDesc> inputs;
    // Set: the blob is this text alone (the stage's compile error).
    std::optional<std::string> errorText;
};
struct ShaderDesc
{
    std::string name;
    uint32_t type = 1;
    std::optional<ShaderStageDesc> vertex, pixel;
    std::vector<std::string> attributes;
};

// A missing shader (nullopt) is written as offset 0.
ChunkBuilder& WriteShaders(GameDataWriter& w, const std::vector<std::optional<ShaderDesc>>& shaders);

// The stage blob alone, as the chunk holds it.
std::vector<uint8_t> ShaderStageBlob(const ShaderStageDesc& stage);

// The game's shader 0: the texture's colour turned to white, its alpha and
// the vertex alpha kept. It is of type 1, whose matrices are stored
// transposed, so its GLSL multiplies matrix by vector.
ShaderDesc FlashShader();

// Filters for layer effects. The invert filter gives 1 - colour (a - colour
// while vr_pPreMultiplyAlpha is set) and keeps alpha; its constants hold the
// built-in effect uniforms. The tint filter multiplies the colour by the
// float4 "g_Tint" and adds "g_OverlayMix" times the sampler "g_Overlay"
// (slot 1, with "g_OverlayDimensions") read "g_Offsets[0]" (an array of two
// float2) away.
ShaderDesc InvertFilterShader(const std::string& name);
ShaderDesc TintFilterShader(const std::string& name);

// An effects chunk record: a name and its info text (JSON); no text is
// written as offset 0.
struct EffectDesc
{
    std::string name;
    std::optional<std::string> info;
};
// A missing record (nullopt) is written as offset 0.
ChunkBuilder& WriteEffects(GameDataWriter& w, const std::vector<std::optional<EffectDesc>>& effects);

} // namespace gamedata
