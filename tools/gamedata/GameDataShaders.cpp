/*
 * Turns shader and effect descriptions into chunks, and supplies sample shaders to fill them.
 * WriteShaders writes the fixed records first, with zero placeholders for the stage fields, then
 * appends the blobs from ShaderStageBlob and registers their offsets, which the writer resolves
 * when it builds the image. Offsets inside a blob count from the blob's own start, so a blob is
 * built without knowing where it will land. The filter shaders start from FlashShader and replace
 * its pixel source and reflection data.
 */
#include "tools/gamedata/GameDataShaders.h"

#include "tools/gamedata/GameDataChunks.h"

#include <cstring>

namespace gamedata {

namespace {

constexpr uint32_t kBlobHeaderSize = 0x34;

// The four bytes at this position must already exist; Append32 grows the vector before calling
// this.
void Put32(std::vector<uint8_t>& b, uint32_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

void Append32(std::vector<uint8_t>& b, uint32_t v)
{
    b.resize(b.size() + 4);
    Put32(b, static_cast<uint32_t>(b.size() - 4), v);
}

// Returns where the text starts, which is the value a name field holds. The closing zero marks the
// end, as no length is stored.
uint32_t AppendText(std::vector<uint8_t>& b, const std::string& text)
{
    const uint32_t at = static_cast<uint32_t>(b.size());
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return at;
}

} // namespace

std::vector<uint8_t> ShaderStageBlob(const ShaderStageDesc& s)
{
    std::vector<uint8_t> b;
    // An error blob has no header or tables, and the other fields of the description are ignored.
    if (s.errorText) {
        AppendText(b, *s.errorText);
        return b;
    }
    // The resize fills the header with zeros, so the words not set below (0x00, 0x10 and 0x28)
    // stay 0.
    b.resize(kBlobHeaderSize);
    Put32(b, 0x04, static_cast<uint32_t>(s.buffers.size()));
    Put32(b, 0x08, static_cast<uint32_t>(s.uniforms.size()));
    Put32(b, 0x0C, static_cast<uint32_t>(s.samplers.size()));
    Put32(b, 0x14, static_cast<uint32_t>(s.inputs.size()));
    Put32(b, 0x18, static_cast<uint32_t>(s.glsl.size()));
    // Tables first with their name fields patched once the names follow.
    std::vector<std::pair<uint32_t, const std::string*>> names;
    // Each table's offset is taken just before its first record, so an empty table has a count of
    // 0 and the offset of whatever follows it.
    Put32(b, 0x1C, static_cast<uint32_t>(b.size()));
    for (const ShaderBufferDesc& cb : s.buffers) {
        // The name is the first word of a record in all four tables, so the record's start is also
        // the place to patch.
        names.emplace_back(static_cast<uint32_t>(b.size()), &cb.name);
        for (uint32_t v : {0u, cb.slot, 0u, 0u, cb.size})
            Append32(b, v);
    }
    Put32(b, 0x20, static_cast<uint32_t>(b.size()));
    for (const ShaderUniformDesc& u : s.uniforms) {
        names.emplace_back(static_cast<uint32_t>(b.size()), &u.name);
        for (uint32_t v : {0u, uint32_t(u.buffer), u.offset, u.size, uint32_t(u.kind), uint32_t(u.columns),
                           uint32_t(u.rows), uint32_t(u.elements)})
            Append32(b, v);
    }
    Put32(b, 0x24, static_cast<uint32_t>(b.size()));
    for (const ShaderSamplerDesc& sampler : s.samplers) {
        names.emplace_back(static_cast<uint32_t>(b.size()), &sampler.name);
        for (uint32_t v : {0u, uint32_t(sampler.slot), 0u})
            Append32(b, v);
    }
    Put32(b, 0x2C, static_cast<uint32_t>(b.size()));
    for (const ShaderInputDesc& in : s.inputs) {
        names.emplace_back(static_cast<uint32_t>(b.size()), &in.semantic);
        for (uint32_t v : {0u, uint32_t(in.index), 0u, 0u, 0u})
            Append32(b, v);
    }
    // The append finishes before Put32 takes the data pointer, so a reallocation cannot spoil the
    // patch. For FlashShader's vertex stage the tables end at 52 + 20 + 32 + 0 + 60 = 164:
    // VertexConstants goes to 164, vr_Matrices to 180, and the GLSL starts at 216.
    for (const auto& [at, name] : names)
        Put32(b, at, AppendText(b, *name));
    // The GLSL gets no closing zero; the length at 0x18 bounds it.
    Put32(b, 0x30, static_cast<uint32_t>(b.size()));
    b.insert(b.end(), s.glsl.begin(), s.glsl.end());
    return b;
}

ChunkBuilder& WriteShaders(GameDataWriter& w, const std::vector<std::optional<ShaderDesc>>& shaders)
{
    ChunkBuilder& c = w.AddChunk("SHDR");
    uint32_t table = OffsetTable(c, shaders.size());
    // Pairs the position of a stage field with its description. The pointers lead into the
    // caller's vector, which must stay unchanged until the blobs are written.
    std::vector<std::pair<uint32_t, const ShaderStageDesc*>> blobs;
    for (size_t i = 0; i < shaders.size(); ++i) {
        if (!shaders[i])
            continue;
        const ShaderDesc& s = *shaders[i];
        PointHere(c, table, i);
        c.StringOffset(s.name).U32(s.type).Zeros(24);
        for (const std::optional<ShaderStageDesc>* stage : {&s.vertex, &s.pixel}) {
            // The position is read before the placeholder is appended, so it names the field
            // itself. An absent stage adds no entry and its field stays 0.
            if (*stage)
                blobs.emplace_back(c.Position(), &**stage);
            c.U32(0);
        }
        c.U32(static_cast<uint32_t>(s.attributes.size()));
        for (const std::string& attribute : s.attributes)
            c.StringOffset(attribute);
    }
    // Blobs follow all the records without padding between them, so a blob may start at an odd
    // position.
    for (const auto& [at, stage] : blobs) {
        c.ChunkOffsetAt(at, c, c.Position());
        const std::vector<uint8_t> blob = ShaderStageBlob(*stage);
        c.Bytes(blob.data(), blob.size());
    }
    return c;
}

ShaderDesc FlashShader()
{
    ShaderDesc s;
    s.name = "shFlash";
    s.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    ShaderStageDesc vs;
    vs.glsl = R"(#version 330 core
layout(std140, row_major) uniform VertexConstants
{
    mat4 vr_Matrices[5];
};
in vec3 POSITION0;
in vec4 COLOR0;
in vec2 TEXCOORD0;
out vec4 v_colour;
out vec2 v_texcoord;
void main()
{
    gl_Position = vr_Matrices[4] * vec4(POSITION0, 1.0);
    v_colour = COLOR0;
    v_texcoord = TEXCOORD0;
}
)";
    // Five 4x4 float matrices of 64 bytes each give 320, the size of both the buffer and its one
    // uniform.
    vs.buffers = {{"VertexConstants", 0, 320}};
    vs.uniforms = {{"vr_Matrices", 0, 0, 320, 5, 4, 4, 5}};
    // The GLSL input names join semantic and index: POSITION with index 0 is POSITION0.
    vs.inputs = {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 0}};
    ShaderStageDesc ps;
    ps.glsl = R"(#version 330 core
uniform sampler2D vr_BaseTexture;
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 o_colour;
void main()
{
    o_colour = vec4(1.0, 1.0, 1.0, texture(vr_BaseTexture, v_texcoord).a * v_colour.a);
}
)";
    ps.samplers = {{"vr_BaseTexture", 0}};
    s.vertex = vs;
    s.pixel = ps;
    return s;
}

namespace {

// The flash shader's vertex stage draws every filter's quad. The pixel
// stage reads the filtered image at c; its constants are the given members
// of "PixelConstants", its own samplers follow vr_BaseTexture.
ShaderDesc FilterShader(const std::string& name, const std::string& constants, const std::string& samplers,
                        const std::string& body)
{
    // FlashShader sets both stages, so the pixel stage can be dereferenced. Its sampler list is
    // kept, with vr_BaseTexture at slot 0; the caller must add the buffer and uniforms that match
    // the constants text it passes.
    ShaderDesc s = FlashShader();
    s.name = name;
    s.pixel->glsl = "#version 330 core\nlayout(std140) uniform PixelConstants\n{\n" + constants +
                    "};\nuniform sampler2D vr_BaseTexture;\n" + samplers +
                    "in vec4 v_colour;\nin vec2 v_texcoord;\nout vec4 o_colour;\nvoid main()\n{\n"
                    "    vec4 c = texture(vr_BaseTexture, v_texcoord);\n" +
                    body + "}\n";
    return s;
}

} // namespace

ShaderDesc InvertFilterShader(const std::string& name)
{
    ShaderDesc s = FilterShader(name, R"(    float vr_pPreMultiplyAlpha;
    float vr_vTime;
    vec2 vr_pSurfaceTexelSize;
    vec2 vr_pSurfaceDimensions;
    vec2 vr_pCamOffset;
)", "", "    o_colour = vec4((vr_pPreMultiplyAlpha > 0.5 ? c.a : 1.0) - c.rgb, c.a);\n");
    // By the std140 rules the two floats sit at 0 and 4 and the 8-byte aligned vec2 members at 8,
    // 16 and 24, so the block ends at 32.
    s.pixel->buffers = {{"PixelConstants", 0, 32}};
    s.pixel->uniforms = {{"vr_pPreMultiplyAlpha", 0, 0, 4, 0, 1, 1, 0},
                         {"vr_vTime", 0, 4, 4, 0, 1, 1, 0},
                         {"vr_pSurfaceTexelSize", 0, 8, 8, 0, 2, 1, 0},
                         {"vr_pSurfaceDimensions", 0, 16, 8, 0, 2, 1, 0},
                         {"vr_pCamOffset", 0, 24, 8, 0, 2, 1, 0}};
    return s;
}

ShaderDesc TintFilterShader(const std::string& name)
{
    ShaderDesc s = FilterShader(name, R"(    vec4 g_Tint;
    vec2 g_OverlayDimensions;
    float g_OverlayMix;
    float vr_pPreMultiplyAlpha;
    vec2 g_Offsets[2];
)", "uniform sampler2D g_Overlay;\n",
                                "    o_colour = vec4(c.rgb * g_Tint.rgb, c.a) + "
                                "g_OverlayMix * texture(g_Overlay, v_texcoord + g_Offsets[0]);\n");
    // An std140 array has a stride of 16 bytes, so the g_Offsets elements sit at 32 and 48 and the
    // block takes 64. The uniform's own size is 16 + 8 = 24, without the padding after the last
    // element.
    s.pixel->buffers = {{"PixelConstants", 0, 64}};
    s.pixel->uniforms = {{"g_Tint", 0, 0, 16, 0, 4, 1, 0},
                         {"g_OverlayDimensions", 0, 16, 8, 0, 2, 1, 0},
                         {"g_OverlayMix", 0, 24, 4, 0, 1, 1, 0},
                         {"vr_pPreMultiplyAlpha", 0, 28, 4, 0, 1, 1, 0},
                         {"g_Offsets", 0, 32, 24, 0, 2, 1, 2}};
    // The assignment replaces the inherited list, so the base texture has to be named again.
    s.pixel->samplers = {{"vr_BaseTexture", 0}, {"g_Overlay", 1}};
    return s;
}

ChunkBuilder& WriteEffects(GameDataWriter& w, const std::vector<std::optional<EffectDesc>>& effects)
{
    ChunkBuilder& c = w.AddChunk("FEDS");
    c.U32(0); // not read
    const uint32_t table = OffsetTable(c, effects.size());
    for (size_t i = 0; i < effects.size(); ++i) {
        if (!effects[i])
            continue;
        PointHere(c, table, i);
        c.StringOffset(effects[i]->name);
        // Absent info is not the same as empty info: an empty text is still interned and gets a
        // real string offset.
        if (effects[i]->info)
            c.StringOffset(*effects[i]->info);
        else
            c.U32(0);
    }
    return c;
}

} // namespace gamedata
