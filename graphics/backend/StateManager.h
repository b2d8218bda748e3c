// The device layer of render state: the GPU form of the blend,
// depth-stencil, rasterizer and sampler state and the built-in shaders'
// constant buffers, turned into device objects and uploads for dirty groups
// right before each draw.
#pragma once

#include <cstdint>

enum StateDirty : uint32_t
{
    SM_DIRTY_MATRICES = 0x1,
    SM_DIRTY_BLEND = 0x2,
    SM_DIRTY_DEPTHSTENCIL = 0x4,
    SM_DIRTY_RASTERIZER = 0x8,
    SM_DIRTY_SAMPLER0 = 0x10, // << stage
    SM_DIRTY_SAMPLERS = 0xFF0,
    SM_DIRTY_PIXEL_MATERIAL = 0x1000,
    SM_DIRTY_VERTEX_MATERIAL = 0x2000,
    SM_DIRTY_LIGHTING = 0x4000,
    SM_DIRTY_ALL_GROUPS = 0x3FFE,
};

struct StateLight
{
    int32_t kind; // 0 directional, 1 point
    uint8_t enabled;
    float colour[4];
    float posdir[3];
    float range;
};

class StateManager
{
public:
    static void SetRenderState(int index, uint32_t value);
    static void SetSamplerState(int stage, int kind, uint32_t value);
    static void SetDefaults();
    static void Save();
    static void Restore();
    static void Apply(bool builtin);
    static void ReleaseObjects();

    static void MarkDirty(uint32_t bits);
    static uint32_t Dirty();
    static void MarkSamplerDirtyIfBound(int stage);
    static bool LightingEnabled();
    // The PixelTerms bits of the fog and alpha test about to be applied.
    static int PixelTerms();
    // The light block kept by the light builtins.
    static void SetAmbient(const float colour[4]);
    static void SetLight(int index, const StateLight& light);
    static const float* Ambient();
    // Index 0..7.
    static const StateLight& Light(int index);
    // Direct access for code that switches single device-layer values.
    static void SetBlendEnable(bool on);
    static void SetColourWriteMask(uint32_t mask);
    static void SetAlphaTest(bool on);
    static void SetCull(uint32_t mode);
    static void SetDepthTest(bool on, uint32_t func, bool write);
};

// Translation of stored values to device enumerations.
uint32_t StateManager_BlendFactor(uint32_t value);
uint32_t StateManager_BlendFactorAlpha(uint32_t value);
uint32_t StateManager_ComparisonFunc(uint32_t value);
uint32_t StateManager_StencilOp(uint32_t value);
