// The script-facing render-state cache: 36 render states and 8 stages of 10
// sampler states, each held as pending (set by callers) and applied (last
// handed to the device layer), with dirty masks and a stack for
// gpu_push_state / gpu_pop_state.
#pragma once

#include <cstdint>

struct TextureRecord;
class IBuffer;

constexpr int kRenderStateCount = 36;
constexpr int kSamplerStages = 8;
constexpr int kSamplerKinds = 10;
constexpr int kSamplerStateCount = kSamplerStages * kSamplerKinds;
constexpr int kStateStackSize = 32;

// Render state indices with a device effect.
enum RenderState : int
{
    RS_ZTESTENABLE = 1,
    RS_FILLMODE = 2,
    RS_ZWRITEENABLE = 4,
    RS_ALPHATESTENABLE = 5,
    RS_SRCBLEND = 6,
    RS_DESTBLEND = 7,
    RS_CULLMODE = 8,
    RS_ZFUNC = 9,
    RS_ALPHAREF = 10,
    RS_ALPHAFUNC = 11,
    RS_ALPHABLENDENABLE = 12,
    RS_FOGENABLE = 13,
    RS_FOGCOLOR = 15,
    RS_FOGSTART = 17,
    RS_FOGEND = 18,
    RS_LIGHTING = 21,
    RS_COLORWRITEENABLE = 24,
    RS_STENCILENABLE = 25,
    RS_STENCILFAIL = 26,
    RS_STENCILZFAIL = 27,
    RS_STENCILPASS = 28,
    RS_STENCILFUNC = 29,
    RS_STENCILREF = 30,
    RS_STENCILMASK = 31,
    RS_STENCILWRITEMASK = 32,
    RS_SEPARATEALPHABLENDENABLE = 33,
    RS_SRCBLENDALPHA = 34,
    RS_DESTBLENDALPHA = 35,
};

enum SamplerKind : int
{
    SS_MAGFILTER = 0,
    SS_MINFILTER = 1,
    SS_ADDRESSU = 2,
    SS_ADDRESSV = 3,
    SS_MIPFILTER = 4,
    SS_MINMIP = 5,
    SS_MAXMIP = 6,
    SS_MIPBIAS = 7,
    SS_MAXANISO = 8,
    SS_MIPENABLE = 9,
};

class RenderStateManager
{
public:
    static void Reset();
    static void SetRenderState(int index, uint32_t value);
    static void SetSamplerState(int stage, int kind, uint32_t value);
    static uint32_t GetRenderState(int index);
    static uint32_t GetSamplerState(int stage, int kind);
    static uint32_t GetAppliedSamplerState(int stage, int kind);
    static uint32_t PeekPrevState(int index);
    static void PushStates();
    static void PopStates(bool restoreTextures);
    static void ApplyDirty();
    static void FlushAll();
    static void SetStageTexture(int stage, TextureRecord* texture);
    static TextureRecord* GetStageTexture(int stage);
    static void RemoveTexture(const TextureRecord* texture);
    static void SetBlendMode(int kind);
    static void SetLightingEnable(uint8_t enable);
    static int WriteStates(IBuffer* buffer);

    // Non-zero while anything is pending: the batcher submits first.
    static uint64_t AnyDirty();
    static int StackDepth();
};

namespace Graphics
{
void SetInterpolation(bool on);
}

void Graphics_ResetDeviceState();

uint32_t RenderState_FloatBits(float value);
float RenderState_BitsFloat(uint32_t bits);
