/*
 * Builds the built-in shaders from GLSL fragments on first use and keeps them, with their input
 * layouts, in g_Builtin. The getters check the indices, then consult a tried flag, and only an
 * untried entry with a device present is compiled. VertexText and PixelText assemble the source
 * for a shader and its fog or alpha-test terms, and the tables beside them describe the same
 * constant blocks by byte offset, so the two must change together. Layouts are created against a
 * vertex shader, so asking for one may compile that shader first. Builtin_ReleaseShaders empties
 * the set and clears the flags so that everything can be built again.
 */
#include "graphics/backend/BuiltinShaders.h"

#include "base/console/Console.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/VertexFormat.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kSourcePath = "graphics/backend/BuiltinShaders.cpp";

// Constant buffers of the built-in shaders. The vertex and pixel material
// blocks differ, so their GLSL names carry the stage.
const char* const kVertexBlocks = R"(
layout(std140, row_major) uniform ModelViewProjectionConstantBuffer
{
    mat4 worldmat;
    mat4 worldviewmat;
    mat4 worldviewprojmat;
};
layout(std140) uniform VertexMaterialConstantBuffer
{
    bool lightingenable;
    bool fogenable;
    float fogstart;
    float rcpfogrange;
} vmat;
)";

// Under std140 the float after a vec3 fills its fourth slot, so posdir and range share 16 bytes
// and a Light takes 32. Reordering the members would move the offsets listed in kLightingVars.
const char* const kLightingBlock = R"(
struct Light
{
    vec3 posdir;
    float range;
    vec4 diffusecol;
};
layout(std140) uniform LightingConstantBuffer
{
    vec4 ambientcol;
    Light m_dirlights[8];
    Light m_pointlights[8];
};
)";

// The fog term is built in only where fog is on, in both stages: a software
// rasteriser pays for every term on every vertex and pixel.
const char* const kVertexFog = R"(
#ifdef FOG
out float v_fog;
#define FOG_OUT(p) v_fog = ((p * worldviewmat).z - vmat.fogstart) * vmat.rcpfogrange
#else
#define FOG_OUT(p)
#endif
)";

// UV_OUT is defined empty here so that the shared main compiles without a texture coordinate.
const char* const kVertexInputs16 = R"(
in vec3 POSITION0;
in vec4 COLOR0;
#define UV_OUT
)";

const char* const kVertexInputsTextured = R"(
in vec3 POSITION0;
in vec4 COLOR0;
in vec2 TEXCOORD0;
out vec2 v_uv;
#define UV_OUT v_uv = TEXCOORD0
)";

// Added for both 36 shaders, although only the lit Shade reads the normal, so that one layout
// serves both.
const char* const kVertexInputNormal = R"(
in vec3 NORMAL0;
)";

// Both versions of Shade have the same signature, so kVertexMain can call whichever was put in
// front of it.
const char* const kVertexUnlit = R"(
vec4 Shade(vec4 p, vec4 colour) { return colour; }
)";

// Lighting is switched at run time by a uniform, while fog is compiled in. For directional lights
// posdir is the direction the light travels, hence the negated dot product; for point lights it is
// a position. A point light does not weaken with distance but cuts off at its range. Ambient is
// added after the multiplication by the vertex colour, the sum is capped at 1, and alpha passes
// through.
const char* const kVertexLit = R"(
vec4 Shade(vec4 p, vec4 colour)
{
    if (!vmat.lightingenable)
        return colour;
    vec3 n = normalize(NORMAL0 * mat3(worldmat));
    vec3 wp = (p * worldmat).xyz;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i)
        sum += max(0.0, -dot(n, m_dirlights[i].posdir)) * m_dirlights[i].diffusecol.rgb;
    for (int i = 0; i < 8; ++i)
    {
        vec3 d = wp - m_pointlights[i].posdir;
        float distance = length(d);
        float inRange = distance < m_pointlights[i].range ? 1.0 : 0.0;
        sum += inRange * max(0.0, -dot(n, d) / distance) * m_pointlights[i].diffusecol.rgb;
    }
    return vec4(min(sum * colour.rgb + ambientcol.rgb, vec3(1.0)), colour.a);
}
)";

// No point size is written: the device leaves the program's point size off,
// so points are one pixel, and a software rasteriser carries one output less.
const char* const kVertexMain = R"(
out vec4 v_colour;
void main()
{
    vec4 p = vec4(POSITION0, 1.0);
    gl_Position = p * worldviewprojmat;
    v_colour = Shade(p, COLOR0);
    UV_OUT;
    FOG_OUT(p);
}
)";

// The alpha-test term, like fog, is built in only where it is on.
const char* const kPixelCommon = R"(
layout(std140) uniform PixelMaterialConstantBuffer
{
    bool fogenable;
    float fogcolr;
    float fogcolg;
    float fogcolb;
    bool alphatestenable;
    float alpharef;
} pmat;
in vec4 v_colour;
#ifdef FOG
in float v_fog;
#endif
out vec4 o_colour;
vec4 Finish(vec4 c)
{
#ifdef ALPHA_TEST
    if (c.a <= pmat.alpharef)
        discard;
#endif
#ifdef FOG
    float f = clamp(v_fog, 0.0, 1.0);
    vec3 fogcol = vec3(pmat.fogcolr, pmat.fogcolg, pmat.fogcolb);
    c = vec4(c.rgb + f * (fogcol - c.rgb), c.a);
#endif
    return c;
}
)";

const char* const kPixelMain16 = R"(
void main() { o_colour = Finish(v_colour); }
)";

const char* const kPixelMainTextured = R"(
in vec2 v_uv;
uniform sampler2D simpleTexture;
void main() { o_colour = Finish(v_colour * texture(simpleTexture, v_uv)); }
)";

// Each mat4 takes 64 bytes, which gives the offsets 0, 64 and 128 and the block size of 192.
const GpuShaderVariable kMatrixVars[] = {{"worldmat", 0}, {"worldviewmat", 64}, {"worldviewprojmat", 128}};
const GpuShaderVariable kVertexMaterialVars[] = {{"lightingenable", 0}, {"fogenable", 4}, {"fogstart", 8}, {"rcpfogrange", 12}};
// ambientcol takes 16 bytes and the eight directional lights 8 * 32 = 256, so the point lights
// start at 272. Another 256 bytes bring the block to 528. Only the first element of each array is
// listed.
const GpuShaderVariable kLightingVars[] = {{"ambientcol", 0},
                                           {"m_dirlights[0].posdir", 16},
                                           {"m_dirlights[0].range", 28},
                                           {"m_dirlights[0].diffusecol", 32},
                                           {"m_pointlights[0].posdir", 272}};
// The fog switch and the three colour floats fill the first 16 bytes, which puts alphatestenable
// at 16 and alpharef at 20. The 24 bytes used round up to a block of 32.
const GpuShaderVariable kPixelMaterialVars[] = {{"fogenable", 0}, {"fogcolr", 4}, {"alphatestenable", 16}, {"alpharef", 20}};

// The lighting block stays last so that CompileVertexShader can leave it out by passing a count of
// 2. The final number in each row must match the length of its variable table.
const GpuConstantBufferInfo kVertexBuffers[] = {
    {"ModelViewProjectionConstantBuffer", 0, 192, kMatrixVars, 3},
    {"VertexMaterialConstantBuffer", 1, 16, kVertexMaterialVars, 4},
    {"LightingConstantBuffer", 2, 528, kLightingVars, 5},
};
const GpuConstantBufferInfo kPixelBuffers[] = {{"PixelMaterialConstantBuffer", 0, 32, kPixelMaterialVars, 4}};
const GpuTextureSlotInfo kPixelTextures[] = {{"simpleTexture", 0}};

const GpuInputElementDesc kLayout16[] = {{"POSITION", 0, GpuFormat::R32G32B32_Float, 0, 0},
                                         {"COLOR", 0, GpuFormat::R8G8B8A8_UNorm, 0, 12}};
// The offsets follow BatchVertex24: two floats end at 8, the colour at 12 and the position at 24.
const GpuInputElementDesc kLayout24[] = {{"TEXCOORD", 0, GpuFormat::R32G32_Float, 0, 0},
                                         {"COLOR", 0, GpuFormat::R8G8B8A8_UNorm, 0, 8},
                                         {"POSITION", 0, GpuFormat::R32G32B32_Float, 0, 12}};
// Position and normal take 12 bytes each, the colour 4 and the texture coordinate 8, 36 in all.
const GpuInputElementDesc kLayout36[] = {{"POSITION", 0, GpuFormat::R32G32B32_Float, 0, 0},
                                         {"NORMAL", 0, GpuFormat::R32G32B32_Float, 0, 12},
                                         {"COLOR", 0, GpuFormat::R8G8B8A8_UNorm, 0, 24},
                                         {"TEXCOORD", 0, GpuFormat::R32G32_Float, 0, 28}};

// Each object is made on its first use (a game draws with few of the
// shader variants, and each compile costs a software rasteriser a good part
// of its start-up); one that failed is not tried again on the same device.
struct BuiltinSet
{
    GpuVertexShader* vs[BUILTIN_SHADER_COUNT][VERTEX_TERMS_COUNT] = {};
    GpuPixelShader* ps[BUILTIN_SHADER_COUNT][PIXEL_TERMS_COUNT] = {};
    GpuInputLayout* layout16 = nullptr;
    GpuInputLayout* layout24 = nullptr;
    GpuInputLayout* layout36 = nullptr;
    // The flags are separate from the pointers because a null pointer alone can't tell a failed
    // object from one not yet asked for.
    bool vsTried[BUILTIN_SHADER_COUNT][VERTEX_TERMS_COUNT] = {};
    bool psTried[BUILTIN_SHADER_COUNT][PIXEL_TERMS_COUNT] = {};
    bool layoutsTried[BUILTIN_SHADER_COUNT] = {};
    // Layouts for other vertex formats, held per shader as pairs of format id and layout.
    std::vector<std::pair<uint32_t, GpuInputLayout*>> customLayouts[BUILTIN_SHADER_COUNT];
};

BuiltinSet g_Builtin;

std::string VertexText(int shader, int terms)
{
    // GLSL wants #version ahead of all other code, and the FOG define must precede the fragments
    // that test it. The inputs come before Shade, which may read NORMAL0, and main comes last
    // because it uses everything above it.
    std::string text = "#version 330 core\n";
    if (terms & PIXEL_TERM_FOG)
        text += "#define FOG\n";
    text += kVertexBlocks;
    if (shader == BUILTIN_SHADER_36_LIT)
        text += kLightingBlock;
    text += kVertexFog;
    text += shader == BUILTIN_SHADER_16 ? kVertexInputs16 : kVertexInputsTextured;
    if (shader == BUILTIN_SHADER_36_UNLIT || shader == BUILTIN_SHADER_36_LIT)
        text += kVertexInputNormal;
    text += shader == BUILTIN_SHADER_36_LIT ? kVertexLit : kVertexUnlit;
    return text + kVertexMain;
}

std::string PixelText(int shader, int terms)
{
    std::string text = "#version 330 core\n";
    if (terms & PIXEL_TERM_FOG)
        text += "#define FOG\n";
    if (terms & PIXEL_TERM_ALPHA_TEST)
        text += "#define ALPHA_TEST\n";
    text += kPixelCommon;
    return text + (shader == BUILTIN_SHADER_16 ? kPixelMain16 : kPixelMainTextured);
}

template <typename T>
void ReleaseObject(T*& object)
{
    // The pointer is taken by reference and nulled, so a second release does nothing.
    if (object)
        object->Release();
    object = nullptr;
}

// A built-in shader that does not build is a fault of this file: show why.
void CheckShader(GpuResult hr, int line)
{
    if (Gpu_Failed(hr))
        g_pDebugConsole->Output("%s\n", g_GraphicsDisplay.device->LastError().c_str());
    Graphics_CheckHResult(hr, "", kSourcePath, line);
}

// Layouts match inputs, which all variants of a shader share.
void CreateLayout(const GpuInputElementDesc* elements, uint32_t count, int shader, GpuInputLayout** out)
{
    // Any variant would do for matching, so the one without terms is used, and it is compiled here
    // if needed. Without it the output pointer stays as the caller set it, which is null.
    GpuVertexShader* vs = Builtin_VertexShader(shader, 0);
    if (!vs)
        return;
    Graphics_CheckHResult(g_GraphicsDisplay.device->CreateInputLayout(elements, count, vs, out),
                          "GR_D3D_Device->CreateInputLayout", kSourcePath, __LINE__);
}

void CompileVertexShader(int shader, int terms)
{
    const std::string text = VertexText(shader, terms);
    GpuShaderCode vs;
    // The code struct only points into text, so the string must stay alive until
    // CreateVertexShader returns.
    vs.glsl = text.c_str();
    vs.constantBuffers = kVertexBuffers;
    vs.constantBufferCount = shader == BUILTIN_SHADER_36_LIT ? 3 : 2;
    CheckShader(g_GraphicsDisplay.device->CreateVertexShader(vs, &g_Builtin.vs[shader][terms]), __LINE__);
}

void CompilePixelShader(int shader, int terms)
{
    const std::string text = PixelText(shader, terms);
    GpuShaderCode ps;
    ps.glsl = text.c_str();
    ps.constantBuffers = kPixelBuffers;
    ps.constantBufferCount = 1;
    ps.textures = kPixelTextures;
    // The untextured shader declares no sampler, so its texture slot is not announced.
    ps.textureCount = shader == BUILTIN_SHADER_16 ? 0 : 1;
    CheckShader(g_GraphicsDisplay.device->CreatePixelShader(ps, &g_Builtin.ps[shader][terms]), __LINE__);
}

// The layout of the format the shader draws (format 36 for both 36 shaders).
GpuInputLayout* BuiltinLayout(int shader, GpuInputLayout*& layout, const GpuInputElementDesc* elements, uint32_t count)
{
    if (!g_Builtin.layoutsTried[shader] && g_GraphicsDisplay.device) {
        // Set before the attempt, so a failure is not repeated. With no device the flag stays
        // clear, and a later call can still create the layout.
        g_Builtin.layoutsTried[shader] = true;
        CreateLayout(elements, count, shader, &layout);
    }
    return layout;
}
} // namespace

void Builtin_ReleaseShaders()
{
    for (int i = 0; i < BUILTIN_SHADER_COUNT; ++i)
    {
        for (GpuVertexShader*& vs : g_Builtin.vs[i])
            ReleaseObject(vs);
        for (GpuPixelShader*& ps : g_Builtin.ps[i])
            ReleaseObject(ps);
        for (auto& entry : g_Builtin.customLayouts[i])
            ReleaseObject(entry.second);
        g_Builtin.customLayouts[i].clear();
    }
    ReleaseObject(g_Builtin.layout16);
    ReleaseObject(g_Builtin.layout24);
    ReleaseObject(g_Builtin.layout36);
    // Clearing the flags is what allows a rebuild: with them still set, the getters would keep
    // returning the pointers nulled above.
    std::fill_n(&g_Builtin.vsTried[0][0], size_t{BUILTIN_SHADER_COUNT} * VERTEX_TERMS_COUNT, false);
    std::fill_n(&g_Builtin.psTried[0][0], size_t{BUILTIN_SHADER_COUNT} * PIXEL_TERMS_COUNT, false);
    std::fill_n(&g_Builtin.layoutsTried[0], BUILTIN_SHADER_COUNT, false);
}

GpuVertexShader* Builtin_VertexShader(int shader, int terms)
{
    // Alpha testing happens in the pixel stage alone, so its bit is dropped and pixel variants
    // that differ only in it share one vertex shader.
    terms &= PIXEL_TERM_FOG;
    if (shader < 0 || shader >= BUILTIN_SHADER_COUNT)
        return nullptr;
    if (!g_Builtin.vsTried[shader][terms] && g_GraphicsDisplay.device) {
        g_Builtin.vsTried[shader][terms] = true;
        CompileVertexShader(shader, terms);
    }
    return g_Builtin.vs[shader][terms];
}

GpuPixelShader* Builtin_PixelShader(int shader, int terms)
{
    if (shader < 0 || shader >= BUILTIN_SHADER_COUNT || terms < 0 || terms >= PIXEL_TERMS_COUNT)
        return nullptr;
    if (!g_Builtin.psTried[shader][terms] && g_GraphicsDisplay.device) {
        g_Builtin.psTried[shader][terms] = true;
        CompilePixelShader(shader, terms);
    }
    return g_Builtin.ps[shader][terms];
}

GpuInputLayout* Builtin_InputLayout(uint32_t formatId)
{
    switch (formatId)
    {
    case 16: return BuiltinLayout(BUILTIN_SHADER_16, g_Builtin.layout16, kLayout16, 2);
    case 24: return BuiltinLayout(BUILTIN_SHADER_24, g_Builtin.layout24, kLayout24, 3);
    // The lit shader has the same inputs, so the layout made against the unlit one serves both.
    case 36: return BuiltinLayout(BUILTIN_SHADER_36_UNLIT, g_Builtin.layout36, kLayout36, 4);
    default: return nullptr;
    }
}

GpuInputLayout* InputLayout_GetOrCreate(int shader, const VertexFormat& format)
{
    // Testing the shader first keeps a null layout from being cached merely because no vertex
    // shader could be had, for example before a device exists.
    if (shader < 0 || shader >= BUILTIN_SHADER_COUNT || !Builtin_VertexShader(shader, 0))
        return nullptr;
    for (const auto& [id, layout] : g_Builtin.customLayouts[shader])
        if (id == static_cast<uint32_t>(format.id))
            return layout;
    GpuInputLayout* layout = nullptr;
    CreateLayout(format.inputElements, static_cast<uint32_t>(format.elementCount), shader, &layout);
    // The entry is stored even if creation failed and layout is null, so the search above finds it
    // and the attempt is not repeated until the set is released.
    g_Builtin.customLayouts[shader].emplace_back(static_cast<uint32_t>(format.id), layout);
    return layout;
}
