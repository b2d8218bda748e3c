/*
 * Keeps the current render state as plain values and turns it into GPU objects on demand. The
 * setters store into g_Fields or g_Lights and set the matching group bit in g_Dirty, without
 * touching the GPU state. Apply walks the set bits: each dirty group has its object rebuilt from
 * the stored values and bound, or its constant buffer refilled. Setters do not compare old and new
 * values, so storing an equal value still costs a rebuild. Changes therefore reach the GPU only if
 * the bit is set and Apply runs before the draw.
 */
#include "graphics/backend/StateManager.h"

#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/BuiltinShaders.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/Textures.h"

#include <cfloat>
#include <cstring>

namespace
{
constexpr const char* kSourcePath = "Files/Graphics_API/WinMetro/StateManagerM";

// Values are held as callers gave them and translated only when a device object is built. Save and
// Restore copy this struct whole, so a field added here is covered by them without further work.
struct DeviceFields
{
    uint32_t srcBlend, destBlend, srcBlendAlpha, destBlendAlpha;
    uint32_t colourWriteMask;
    uint8_t blendEnable, depthEnable;
    uint32_t depthFunc;
    uint8_t depthWrite, lightingEnable;
    uint32_t cullMode, fillMode;
    uint32_t magFilter[kSamplerStages], minFilter[kSamplerStages], mipFilter[kSamplerStages];
    uint32_t addressU[kSamplerStages], addressV[kSamplerStages];
    // minMip, maxMip and mipBias hold the bit pattern of a float, decoded in CreateSamplers;
    // maxAniso is a plain integer. Fog start and end differ, being decoded when they are set.
    uint32_t minMip[kSamplerStages], maxMip[kSamplerStages], mipBias[kSamplerStages], maxAniso[kSamplerStages];
    uint8_t alphaTestEnable;
    uint32_t alphaRef;
    uint8_t fogEnable;
    uint32_t fogColour;
    float fogStart, fogEnd;
    uint8_t stencilEnable;
    uint32_t stencilRef, stencilReadMask, stencilWriteMask, stencilFunc, stencilFail, stencilDepthFail, stencilPass;
};

// Kept apart from DeviceFields, so Save, Restore and SetDefaults leave the ambient colour and the
// lights as they are.
struct LightBlock
{
    float ambient[4];
    StateLight lights[8];
};

// Constant-buffer layouts of the built-in shaders.
struct MatrixBuffer
{
    float world[16], worldView[16], worldViewProj[16];
};
// fogEnable is held here and in PixelMaterialBuffer, so a change of the fog switch must refresh
// both buffers.
struct VertexMaterialBuffer
{
    uint32_t lightingEnable, fogEnable;
    float fogStart, rcpFogRange;
};
struct LightEntry
{
    float posdir[3];
    float range;
    float diffuse[4];
};
// Each light index owns a slot in both arrays; UploadLighting fills at most one of the two and
// leaves the other neutral.
struct LightingBuffer
{
    float ambient[4];
    LightEntry directional[8];
    LightEntry point[8];
};
// fogColour fills the three floats after fogEnable, which completes one 16-byte register; the
// padding completes the second.
struct PixelMaterialBuffer
{
    uint32_t fogEnable;
    float fogColour[3];
    uint32_t alphaTestEnable;
    float alphaRef;
    float padding[2];
};
// Constant buffers must be a multiple of 16 bytes and match the shader's layout. LightingBuffer,
// for example, is 16 bytes of ambient plus 16 entries of 32 bytes, which makes 528.
static_assert(sizeof(MatrixBuffer) == 192 && sizeof(VertexMaterialBuffer) == 16 && sizeof(LightingBuffer) == 528 &&
              sizeof(PixelMaterialBuffer) == 32);

// Owns one reference to each object. The constant buffers are kept and refilled, while the state
// objects are released and made anew on each change.
struct DeviceObjects
{
    GpuBlendState* blend = nullptr;
    GpuDepthStencilState* depthStencil = nullptr;
    GpuRasterizerState* rasterizer = nullptr;
    GpuSamplerState* samplers[kSamplerStages] = {};
    GpuBuffer* matrices = nullptr;
    GpuBuffer* vertexMaterial = nullptr;
    GpuBuffer* lighting = nullptr;
    GpuBuffer* pixelMaterial = nullptr;
};

DeviceFields g_Fields{};
// A single slot, not a stack: a second Save overwrites the first.
DeviceFields g_Saved{};
LightBlock g_Lights{};
// Starts with every bit set so that the first Apply builds the state objects even if no setter has
// run.
uint32_t g_Dirty = 0xFFFFFFFFu;
DeviceObjects g_Objects;

// Clearing the pointer after Release makes a repeated call harmless and keeps a stale object from
// being bound if the next creation fails to supply one.
template <typename T>
void ReleaseObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Creates the buffer on first use and returns the same one afterwards, so size matters only on the
// call that creates it.
GpuBuffer* ConstantBuffer(GpuBuffer*& buffer, uint32_t size)
{
    if (!buffer)
    {
        GpuBufferDesc desc{size, GpuUsage::Default, GPU_BIND_CONSTANT_BUFFER, 0};
        Graphics_CheckHResult(g_GraphicsDisplay.device->CreateBuffer(desc, nullptr, &buffer), "GR_D3D_Device->CreateBuffer",
                              kSourcePath, __LINE__);
    }
    return buffer;
}

// Replaces the whole content of the buffer, which is why callers fill the complete struct and not
// just the changed members. Without a buffer the update is skipped.
void Upload(GpuBuffer*& buffer, const void* data, uint32_t size)
{
    if (GpuBuffer* b = ConstantBuffer(buffer, size))
        g_GraphicsDisplay.context->UpdateSubresource(b, nullptr, data);
}

// Fills vertex shader slot 0. The combined matrix is worldView times projection, in that order;
// swapping the operands would give a different transform.
void UploadMatrices()
{
    MatrixBuffer m;
    float projection[16];
    Graphics::GetMatrix(MATRIX_WORLD, m.world);
    Graphics::GetMatrix(MATRIX_WORLD_VIEW, m.worldView);
    Graphics::GetMatrix(MATRIX_PROJECTION, projection);
    Matrix_Multiply(m.worldViewProj, m.worldView, projection);
    Upload(g_Objects.matrices, &m, sizeof m);
    g_GraphicsDisplay.context->VSSetConstantBuffers(0, 1, &g_Objects.matrices);
}

void UploadVertexMaterial()
{
    VertexMaterialBuffer b;
    b.lightingEnable = g_Fields.lightingEnable;
    b.fogEnable = g_Fields.fogEnable;
    b.fogStart = g_Fields.fogStart;
    // The reciprocal is worked out once here, not per vertex. Fog from 100 to 300 gives 1 / 200 =
    // 0.005; an empty or reversed range gives 1.0, which avoids a division by zero and a negative
    // factor.
    const float range = g_Fields.fogEnd - g_Fields.fogStart;
    b.rcpFogRange = range <= 0.0f ? 1.0f : 1.0f / range;
    Upload(g_Objects.vertexMaterial, &b, sizeof b);
    g_GraphicsDisplay.context->VSSetConstantBuffers(1, 1, &g_Objects.vertexMaterial);
}

void UploadLighting()
{
    // Neutral entry for unused slots: zero colour, with a unit direction and a range of 1 so that
    // neither is zero.
    static const LightEntry kEmpty{{0, 1, 0}, 1.0f, {0, 0, 0, 0}};
    LightingBuffer b;
    std::memcpy(b.ambient, g_Lights.ambient, sizeof b.ambient);
    for (int i = 0; i < 8; ++i)
    {
        const StateLight& light = g_Lights.lights[i];
        b.directional[i] = kEmpty;
        b.point[i] = kEmpty;
        if (!light.enabled)
            continue;
        // Kind 1 goes to the point array and any other kind to the directional one, at the light's
        // own index. An enabled point light 3 thus fills point[3], while directional[3] stays
        // neutral.
        LightEntry& entry = light.kind == 1 ? b.point[i] : b.directional[i];
        std::memcpy(entry.posdir, light.posdir, sizeof entry.posdir);
        entry.range = light.range;
        std::memcpy(entry.diffuse, light.colour, sizeof entry.diffuse);
    }
    Upload(g_Objects.lighting, &b, sizeof b);
    g_GraphicsDisplay.context->VSSetConstantBuffers(2, 1, &g_Objects.lighting);
}

void UploadPixelMaterial()
{
    PixelMaterialBuffer b{};
    b.fogEnable = g_Fields.fogEnable;
    // Unpacks the colour from the lowest byte upwards: 0x000000FF becomes (1, 0, 0). The top byte
    // is not used.
    for (int c = 0; c < 3; ++c)
        b.fogColour[c] = static_cast<float>((g_Fields.fogColour >> (8 * c)) & 0xFF) / 255.0f;
    b.alphaTestEnable = g_Fields.alphaTestEnable;
    // Brings the reference to the 0 to 1 scale: 128 becomes about 0.502. Values above 255 are not
    // clamped and give more than 1.
    b.alphaRef = static_cast<float>(g_Fields.alphaRef) / 255.0f;
    Upload(g_Objects.pixelMaterial, &b, sizeof b);
    g_GraphicsDisplay.context->PSSetConstantBuffers(0, 1, &g_Objects.pixelMaterial);
}

// Like the other Create functions, it releases the old object, translates the stored values,
// creates the new object and binds it at once.
void CreateBlend()
{
    ReleaseObject(g_Objects.blend);
    GpuBlendDesc desc;
    GpuRenderTargetBlendDesc& rt = desc.renderTarget;
    rt.blendEnable = g_Fields.blendEnable;
    rt.srcBlend = static_cast<GpuBlend>(StateManager_BlendFactor(g_Fields.srcBlend));
    rt.destBlend = static_cast<GpuBlend>(StateManager_BlendFactor(g_Fields.destBlend));
    rt.srcBlendAlpha = static_cast<GpuBlend>(StateManager_BlendFactorAlpha(g_Fields.srcBlendAlpha));
    rt.destBlendAlpha = static_cast<GpuBlend>(StateManager_BlendFactorAlpha(g_Fields.destBlendAlpha));
    // Only the low four bits survive, one for each colour channel.
    rt.renderTargetWriteMask = static_cast<uint8_t>(g_Fields.colourWriteMask & 0xF);
    Graphics_CheckHResult(g_GraphicsDisplay.device->CreateBlendState(desc, &g_Objects.blend),
                          "GR_D3D_Device->CreateBlendState", kSourcePath, __LINE__);
    // The constant blend factor is fixed at zero, and the all-ones sample mask lets every sample
    // be written.
    const float factor[4] = {0, 0, 0, 0};
    g_GraphicsDisplay.context->OMSetBlendState(g_Objects.blend, factor, 0xFFFFFFFFu);
}

void CreateDepthStencil()
{
    ReleaseObject(g_Objects.depthStencil);
    GpuDepthStencilDesc desc;
    desc.depthEnable = g_Fields.depthEnable;
    desc.depthWriteAll = g_Fields.depthWrite;
    desc.depthFunc = static_cast<GpuComparison>(StateManager_ComparisonFunc(g_Fields.depthFunc));
    desc.stencilEnable = g_Fields.stencilEnable;
    // The masks are cut to their low 8 bits, so a stored 0xFFFFFFFF becomes 0xFF.
    desc.stencilReadMask = static_cast<uint8_t>(g_Fields.stencilReadMask);
    desc.stencilWriteMask = static_cast<uint8_t>(g_Fields.stencilWriteMask);
    GpuStencilOpDesc face;
    face.stencilFailOp = static_cast<GpuStencilOp>(StateManager_StencilOp(g_Fields.stencilFail));
    face.stencilDepthFailOp = static_cast<GpuStencilOp>(StateManager_StencilOp(g_Fields.stencilDepthFail));
    face.stencilPassOp = static_cast<GpuStencilOp>(StateManager_StencilOp(g_Fields.stencilPass));
    face.stencilFunc = static_cast<GpuComparison>(StateManager_ComparisonFunc(g_Fields.stencilFunc));
    // Both faces share one set of stencil operations; there is no separate state for back faces.
    desc.frontFace = desc.backFace = face;
    Graphics_CheckHResult(g_GraphicsDisplay.device->CreateDepthStencilState(desc, &g_Objects.depthStencil),
                          "GR_D3D_Device->CreateDepthStencilState", kSourcePath, __LINE__);
    // The reference value is an argument of the bind and not part of the object, yet a change to
    // it passes through the same dirty bit and so also rebuilds the object.
    g_GraphicsDisplay.context->OMSetDepthStencilState(g_Objects.depthStencil, g_Fields.stencilRef);
}

void CreateRasterizer()
{
    ReleaseObject(g_Objects.rasterizer);
    GpuRasterizerDesc desc;
    // 1 and 2 both select wireframe, and anything else, the default 3 included, is solid. Culling
    // works likewise: 1 is front, 2 is back, and any other value turns it off.
    desc.fillMode = g_Fields.fillMode == 1 || g_Fields.fillMode == 2 ? GpuFill::Wireframe : GpuFill::Solid;
    desc.cullMode = g_Fields.cullMode == 1 ? GpuCull::Front : g_Fields.cullMode == 2 ? GpuCull::Back : GpuCull::None;
    desc.frontCounterClockwise = false;
    desc.depthClipEnable = true;
    // The scissor test is permanently on, so the scissor rectangle bound to the context limits
    // each draw.
    desc.scissorEnable = true;
    Graphics_CheckHResult(g_GraphicsDisplay.device->CreateRasterizerState(desc, &g_Objects.rasterizer),
                          "GR_D3D_Device->CreateRasterizerState", kSourcePath, __LINE__);
    g_GraphicsDisplay.context->RSSetState(g_Objects.rasterizer);
}

// Rebuilds just the stages whose own bit is set and clears each bit as it goes. It then binds from
// stage 0 up to the highest rebuilt one: if only stage 2 changed, three samplers are bound, the
// first two being whatever the array already held.
void CreateSamplers()
{
    int highest = -1;
    const bool lowLevel = g_GraphicsDisplay.featureLevel <= GpuFeatureLevel::Level9_3;
    for (int stage = 0; stage < kSamplerStages; ++stage)
    {
        const uint32_t bit = SM_DIRTY_SAMPLER0 << stage;
        if (!(g_Dirty & bit))
            continue;
        ReleaseObject(g_Objects.samplers[stage]);
        GpuSamplerDesc desc;
        // A mip filter of 2 selects anisotropic filtering and overrides the other two. Otherwise
        // each filter equal to 1 adds its linear bit: mag 1, min 0, mip 1 gives MAG_LINEAR with
        // MIP_LINEAR.
        if (g_Fields.mipFilter[stage] == 2)
            desc.filter = GPU_FILTER_ANISOTROPIC;
        else
            desc.filter = (g_Fields.magFilter[stage] == 1 ? uint32_t(GPU_FILTER_MAG_LINEAR) : 0u) |
                          (g_Fields.minFilter[stage] == 1 ? uint32_t(GPU_FILTER_MIN_LINEAR) : 0u) |
                          (g_Fields.mipFilter[stage] == 1 ? uint32_t(GPU_FILTER_MIP_LINEAR) : 0u);
        desc.addressU = g_Fields.addressU[stage] == 0 ? GpuAddress::Wrap : GpuAddress::Clamp;
        desc.addressV = g_Fields.addressV[stage] == 0 ? GpuAddress::Wrap : GpuAddress::Clamp;
        desc.addressW = GpuAddress::Clamp;
        desc.mipLODBias = RenderState_BitsFloat(g_Fields.mipBias[stage]);
        desc.maxAnisotropy = g_Fields.maxAniso[stage];
        desc.comparisonFunc = GpuComparison::Never;
        desc.minLOD = RenderState_BitsFloat(g_Fields.minMip[stage]);
        // At feature level 9_3 and below the stored maximum is ignored and the mip range is left
        // open at the top.
        desc.maxLOD = lowLevel ? FLT_MAX : RenderState_BitsFloat(g_Fields.maxMip[stage]);
        Graphics_CheckHResult(g_GraphicsDisplay.device->CreateSamplerState(desc, &g_Objects.samplers[stage]), "", "", 0);
        g_Dirty &= ~bit;
        highest = stage;
    }
    if (highest >= 0)
        g_GraphicsDisplay.context->PSSetSamplers(0, static_cast<uint32_t>(highest + 1), g_Objects.samplers);
}

// Sets only the fields listed; the others, such as fog, stencil and sampler values, keep what they
// had. Marking groups dirty is left to the caller.
void SetDefaultFields()
{
    g_Fields.srcBlend = 2;
    g_Fields.destBlend = 1;
    g_Fields.srcBlendAlpha = 2;
    g_Fields.destBlendAlpha = 1;
    g_Fields.blendEnable = 0;
    g_Fields.depthEnable = 1;
    g_Fields.cullMode = 0;
    g_Fields.lightingEnable = 1;
    g_Fields.fillMode = 3;
}
} // namespace

// Passes 2 to 11, 14 and 15 through and maps the rest to 1, so 0, 12 and 13 all give 1 and no
// out-of-range value reaches the cast to GpuBlend.
uint32_t StateManager_BlendFactor(uint32_t value)
{
    return (value >= 2 && value <= 11) || value == 14 || value == 15 ? value : 1;
}

// The alpha channel accepts fewer factors, so pairs are folded together: 3 becomes 5, 4 becomes 6,
// 9 becomes 7 and 10 becomes 8. Unknown values give 1.
uint32_t StateManager_BlendFactorAlpha(uint32_t value)
{
    switch (value)
    {
    case 2: return 2;
    case 3:
    case 5: return 5;
    case 4:
    case 6: return 6;
    case 7:
    case 9: return 7;
    case 8:
    case 10: return 8;
    case 11:
    case 14:
    case 15: return value;
    default: return 1;
    }
}

// Anything outside 1 to 7 becomes 8, including the 0 that a field holds before it is first set.
uint32_t StateManager_ComparisonFunc(uint32_t value)
{
    return value >= 1 && value <= 7 ? value : 8;
}

// Anything outside 2 to 8 becomes 1, so an operation never set, still 0, is a valid one.
uint32_t StateManager_StencilOp(uint32_t value)
{
    return value >= 2 && value <= 8 ? value : 1;
}

// Stores one value and marks the group that is built from it; an unknown index changes nothing.
// Switches are reduced to 0 or 1, while factors, functions and modes are kept raw for the Create
// functions to translate.
void StateManager::SetRenderState(int index, uint32_t value)
{
    const uint8_t on = value != 0;
    switch (index)
    {
    case RS_ZTESTENABLE:
        g_Fields.depthEnable = on;
        // While g_fFormat2 is false, depth writing follows the depth test. Order then matters:
        // RS_ZWRITEENABLE must come after RS_ZTESTENABLE to have a lasting effect.
        if (!g_fFormat2)
            g_Fields.depthWrite = on;
        g_Dirty |= SM_DIRTY_DEPTHSTENCIL;
        break;
    case RS_FILLMODE: g_Fields.fillMode = value, g_Dirty |= SM_DIRTY_RASTERIZER; break;
    case RS_ZWRITEENABLE: g_Fields.depthWrite = on, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_ALPHATESTENABLE: g_Fields.alphaTestEnable = on, g_Dirty |= SM_DIRTY_PIXEL_MATERIAL; break;
    case RS_SRCBLEND: g_Fields.srcBlend = value, g_Dirty |= SM_DIRTY_BLEND; break;
    case RS_DESTBLEND: g_Fields.destBlend = value, g_Dirty |= SM_DIRTY_BLEND; break;
    case RS_SRCBLENDALPHA: g_Fields.srcBlendAlpha = value, g_Dirty |= SM_DIRTY_BLEND; break;
    case RS_DESTBLENDALPHA: g_Fields.destBlendAlpha = value, g_Dirty |= SM_DIRTY_BLEND; break;
    case RS_CULLMODE: g_Fields.cullMode = value, g_Dirty |= SM_DIRTY_RASTERIZER; break;
    case RS_ZFUNC: g_Fields.depthFunc = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_ALPHAREF: g_Fields.alphaRef = value, g_Dirty |= SM_DIRTY_PIXEL_MATERIAL; break;
    case RS_ALPHABLENDENABLE: g_Fields.blendEnable = on, g_Dirty |= SM_DIRTY_BLEND; break;
    // Both shader stages read the fog switch, so both material buffers are marked.
    case RS_FOGENABLE: g_Fields.fogEnable = on, g_Dirty |= SM_DIRTY_PIXEL_MATERIAL | SM_DIRTY_VERTEX_MATERIAL; break;
    case RS_FOGCOLOR: g_Fields.fogColour = value, g_Dirty |= SM_DIRTY_PIXEL_MATERIAL; break;
    case RS_FOGSTART: g_Fields.fogStart = RenderState_BitsFloat(value), g_Dirty |= SM_DIRTY_VERTEX_MATERIAL; break;
    case RS_FOGEND: g_Fields.fogEnd = RenderState_BitsFloat(value), g_Dirty |= SM_DIRTY_VERTEX_MATERIAL; break;
    // The lighting switch lives in the vertex material buffer, not with the lights, hence this bit
    // and not SM_DIRTY_LIGHTING.
    case RS_LIGHTING: g_Fields.lightingEnable = on, g_Dirty |= SM_DIRTY_VERTEX_MATERIAL; break;
    case RS_COLORWRITEENABLE: g_Fields.colourWriteMask = value, g_Dirty |= SM_DIRTY_BLEND; break;
    case RS_STENCILENABLE: g_Fields.stencilEnable = on, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILFAIL: g_Fields.stencilFail = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILZFAIL: g_Fields.stencilDepthFail = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILPASS: g_Fields.stencilPass = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILFUNC: g_Fields.stencilFunc = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILREF: g_Fields.stencilRef = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILMASK: g_Fields.stencilReadMask = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    case RS_STENCILWRITEMASK: g_Fields.stencilWriteMask = value, g_Dirty |= SM_DIRTY_DEPTHSTENCIL; break;
    default: break;
    }
}

// Stages out of range and unknown kinds are ignored. The value is stored even when the stage has
// no texture, but then the sampler is not marked.
void StateManager::SetSamplerState(int stage, int kind, uint32_t value)
{
    if (stage < 0 || stage >= kSamplerStages)
        return;
    switch (kind)
    {
    case SS_MAGFILTER: g_Fields.magFilter[stage] = value; break;
    case SS_MINFILTER: g_Fields.minFilter[stage] = value; break;
    case SS_ADDRESSU: g_Fields.addressU[stage] = value; break;
    case SS_ADDRESSV: g_Fields.addressV[stage] = value; break;
    case SS_MIPFILTER: g_Fields.mipFilter[stage] = value; break;
    case SS_MINMIP: g_Fields.minMip[stage] = value; break;
    case SS_MAXMIP: g_Fields.maxMip[stage] = value; break;
    case SS_MIPBIAS: g_Fields.mipBias[stage] = value; break;
    case SS_MAXANISO: g_Fields.maxAniso[stage] = value; break;
    default: return;
    }
    MarkSamplerDirtyIfBound(stage);
}

// Skips the rebuild for a stage without a texture. Values stored meanwhile take effect once the
// stage's bit is set, for instance by calling this again after a texture is bound.
void StateManager::MarkSamplerDirtyIfBound(int stage)
{
    if (Graphics_GetDeviceStageTexture(stage))
        g_Dirty |= SM_DIRTY_SAMPLER0 << stage;
}

void StateManager::SetDefaults()
{
    SetDefaultFields();
    g_Dirty |= SM_DIRTY_ALL_GROUPS;
}

void StateManager::Save()
{
    g_Saved = g_Fields;
}

// Marks every group fed by g_Fields, since it is not known which values differ. Matrices and
// lights are not in that struct, and their bits are left alone.
void StateManager::Restore()
{
    g_Fields = g_Saved;
    g_Dirty |= SM_DIRTY_ALL_GROUPS;
}

// Pass true when a built-in shader will draw, since only then are the constant buffers filled.
// Without a device it returns early and the dirty bits wait for a later call.
void StateManager::Apply(bool builtin)
{
    if (!g_Dirty || !g_GraphicsDisplay.device)
        return;
    if (builtin)
    {
        if (g_Dirty & SM_DIRTY_MATRICES)
            UploadMatrices();
        if (g_Dirty & SM_DIRTY_VERTEX_MATERIAL)
            UploadVertexMaterial();
        if (g_Dirty & SM_DIRTY_LIGHTING)
            UploadLighting();
        if (g_Dirty & SM_DIRTY_PIXEL_MATERIAL)
            UploadPixelMaterial();
    }
    if (g_Dirty & SM_DIRTY_BLEND)
        CreateBlend();
    if (g_Dirty & SM_DIRTY_DEPTHSTENCIL)
        CreateDepthStencil();
    if (g_Dirty & SM_DIRTY_RASTERIZER)
        CreateRasterizer();
    if (g_Dirty & SM_DIRTY_SAMPLERS)
        CreateSamplers();
    // After a custom shader the constant-buffer bits stay set, because those uploads were skipped.
    // With 0x3 set, matrices and blend, Apply(false) builds the blend state and leaves 0x1; the
    // next Apply(true) uploads the matrices and leaves 0.
    g_Dirty &= builtin ? SM_DIRTY_SAMPLERS : (SM_DIRTY_MATRICES | SM_DIRTY_PIXEL_MATERIAL | SM_DIRTY_VERTEX_MATERIAL |
                                              SM_DIRTY_LIGHTING);
}

// Drops the references held here, and can be repeated because the pointers become null. The dirty
// bits are not changed, so a group is built again only once its bit is set.
void StateManager::ReleaseObjects()
{
    ReleaseObject(g_Objects.blend);
    ReleaseObject(g_Objects.depthStencil);
    ReleaseObject(g_Objects.rasterizer);
    for (GpuSamplerState*& sampler : g_Objects.samplers)
        ReleaseObject(sampler);
    ReleaseObject(g_Objects.matrices);
    ReleaseObject(g_Objects.vertexMaterial);
    ReleaseObject(g_Objects.lighting);
    ReleaseObject(g_Objects.pixelMaterial);
}

// The matrices are stored outside this class, so code that changes them reports it here with
// SM_DIRTY_MATRICES.
void StateManager::MarkDirty(uint32_t bits)
{
    g_Dirty |= bits;
}

uint32_t StateManager::Dirty()
{
    return g_Dirty;
}

bool StateManager::LightingEnabled()
{
    return g_Fields.lightingEnable != 0;
}

// Reads the stored fields, not the uploaded buffer, so the answer already reflects setters called
// since the last Apply.
int StateManager::PixelTerms()
{
    return (g_Fields.fogEnable != 0 ? PIXEL_TERM_FOG : 0) | (g_Fields.alphaTestEnable != 0 ? PIXEL_TERM_ALPHA_TEST : 0);
}

void StateManager::SetAmbient(const float colour[4])
{
    std::memcpy(g_Lights.ambient, colour, sizeof g_Lights.ambient);
    g_Dirty |= SM_DIRTY_LIGHTING;
}

// Copies the light, so the caller's struct may go away afterwards. An index outside 0 to 7 is
// ignored.
void StateManager::SetLight(int index, const StateLight& light)
{
    if (index < 0 || index >= 8)
        return;
    g_Lights.lights[index] = light;
    g_Dirty |= SM_DIRTY_LIGHTING;
}

const float* StateManager::Ambient()
{
    return g_Lights.ambient;
}

// Refers into the live block, so a later SetLight on the same index shows through the reference.
// The index is the caller's responsibility.
const StateLight& StateManager::Light(int index)
{
    return g_Lights.lights[index];
}

void StateManager::SetBlendEnable(bool on)
{
    g_Fields.blendEnable = on;
    g_Dirty |= SM_DIRTY_BLEND;
}

void StateManager::SetColourWriteMask(uint32_t mask)
{
    g_Fields.colourWriteMask = mask;
    g_Dirty |= SM_DIRTY_BLEND;
}

void StateManager::SetAlphaTest(bool on)
{
    g_Fields.alphaTestEnable = on;
    g_Dirty |= SM_DIRTY_PIXEL_MATERIAL;
}

void StateManager::SetCull(uint32_t mode)
{
    g_Fields.cullMode = mode;
    g_Dirty |= SM_DIRTY_RASTERIZER;
}

// Sets depth writing explicitly, whatever g_fFormat2 says, unlike RS_ZTESTENABLE in
// SetRenderState.
void StateManager::SetDepthTest(bool on, uint32_t func, bool write)
{
    g_Fields.depthEnable = on;
    g_Fields.depthFunc = func;
    g_Fields.depthWrite = write;
    g_Dirty |= SM_DIRTY_DEPTHSTENCIL;
}
