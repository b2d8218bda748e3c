/*
 * Caches render and sampler states so that the device layer receives just the changes. Setters
 * write the pending values and keep a dirty bit per state, which is on while pending differs from
 * applied. ApplyDirty sends the dirty states down through StateManager and copies them to applied.
 * Push and pop save and restore pending values, so a pop reaches the device at the next
 * ApplyDirty. Everything lives in one static cache shared by all callers, without locking.
 */
#include "graphics/backend/RenderStateManager.h"

#include "base/console/Console.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "runtime/buffers/IBuffer.h"

#include <cstring>

namespace
{
// One stack entry. The texture pointers are borrowed, so RemoveTexture has to clear them when a
// record goes away.
struct StateSet
{
    uint32_t render[kRenderStateCount];
    uint32_t sampler[kSamplerStateCount];
    TextureRecord* textures[kSamplerStages];
};

// Sampler states are flattened to stage * 10 + kind, which gives 80 slots and therefore two dirty
// words. Stage 6, kind 4 is slot 64, the first bit of the second word.
struct RenderStateCache
{
    uint64_t renderDirty = 0;
    uint64_t samplerDirty[2] = {0, 0};
    uint32_t appliedRender[kRenderStateCount] = {};
    uint32_t appliedSampler[kSamplerStateCount] = {};
    TextureRecord* stageTextures[kSamplerStages] = {};
    uint32_t pendingRender[kRenderStateCount] = {};
    uint32_t pendingSampler[kSamplerStateCount] = {};
    // The three masks ORed together. Bits of different masks overlap here, so it tells whether
    // something is dirty but not what.
    uint64_t anyDirty = 0;
    StateSet stack[kStateStackSize] = {};
    // Number of saved entries, and also the slot that the next push fills.
    int depth = 0;
};

RenderStateCache g_States;

constexpr uint64_t kAllRenderBits = (uint64_t(1) << kRenderStateCount) - 1;

// Values by state index; states not listed start at 0. Float states are held as their bit pattern,
// as with the fog end.
uint32_t DefaultRenderState(int index)
{
    switch (index)
    {
    case RS_FILLMODE: return 3;
    case 3: return 2;
    case RS_ZWRITEENABLE: return 1;
    case RS_SRCBLEND: return 5;
    case RS_DESTBLEND: return 6;
    case RS_ZFUNC: return 4;
    case RS_ALPHAFUNC: return 5;
    case RS_ALPHABLENDENABLE: return 1;
    case 16: return 1;
    case RS_FOGEND: return RenderState_FloatBits(1.0f);
    case 23: return 3;
    case RS_COLORWRITEENABLE: return 15;
    case RS_STENCILFAIL:
    case RS_STENCILZFAIL:
    case RS_STENCILPASS: return 1;
    case RS_STENCILFUNC: return 8;
    case RS_STENCILMASK:
    case RS_STENCILWRITEMASK: return 0xFFFFFFFFu;
    case RS_SRCBLENDALPHA: return 5;
    case RS_DESTBLENDALPHA: return 6;
    default: return 0;
    }
}

uint32_t DefaultSamplerState(int kind)
{
    switch (kind)
    {
    case SS_MAGFILTER:
    case SS_MINFILTER:
    case SS_ADDRESSU:
    case SS_ADDRESSV:
    case SS_MIPFILTER: return 1;
    case SS_MAXMIP: return RenderState_FloatBits(16.0f);
    case SS_MAXANISO: return 16;
    case SS_MIPENABLE: return 2;
    default: return 0; // min mip and bias 0.0
    }
}

// Must follow any change to the masks, because ApplyDirty returns early on a zero summary.
void UpdateAnyDirty()
{
    g_States.anyDirty = g_States.renderDirty | g_States.samplerDirty[0] | g_States.samplerDirty[1];
}

void SetBit(uint64_t& mask, int bit, bool on)
{
    if (on)
        mask |= uint64_t(1) << bit;
    else
        mask &= ~(uint64_t(1) << bit);
}

// Compares with the applied value, not the previous pending one, so changing a state and changing
// it back before a draw clears the bit again. The caller has to refresh the summary, which lets
// PopStates do that once for many states.
void SetPendingRender(int index, uint32_t value)
{
    SetBit(g_States.renderDirty, index, value != g_States.appliedRender[index]);
    g_States.pendingRender[index] = value;
}

void SetPendingSampler(int slot, uint32_t value)
{
    SetBit(g_States.samplerDirty[slot / 64], slot % 64, value != g_States.appliedSampler[slot]);
    g_States.pendingSampler[slot] = value;
}
} // namespace

uint32_t RenderState_FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float RenderState_BitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Puts the cache back to defaults without calling the device layer. Everything is marked dirty
// although pending equals applied, so the next ApplyDirty sends it all. The state stack is left
// alone.
void RenderStateManager::Reset()
{
    for (int i = 1; i < kRenderStateCount; ++i)
        g_States.appliedRender[i] = g_States.pendingRender[i] = DefaultRenderState(i);
    // Index 0 has no default; its pending value falls back to the applied one.
    g_States.pendingRender[0] = g_States.appliedRender[0];
    for (int i = 0; i < kSamplerStateCount; ++i)
        g_States.appliedSampler[i] = g_States.pendingSampler[i] = DefaultSamplerState(i % kSamplerKinds);
    for (TextureRecord*& texture : g_States.stageTextures)
        texture = nullptr;
    g_States.renderDirty = kAllRenderBits;
    g_States.samplerDirty[0] = ~uint64_t(0);
    // The second word covers slots 64 to 79, so just its low 16 bits are set.
    g_States.samplerDirty[1] = (uint64_t(1) << (kSamplerStateCount - 64)) - 1;
    UpdateAnyDirty();
}

// Indices out of range and unchanged values are ignored.
void RenderStateManager::SetRenderState(int index, uint32_t value)
{
    if (index < 0 || index >= kRenderStateCount || value == g_States.pendingRender[index])
        return;
    SetPendingRender(index, value);
    UpdateAnyDirty();
}

void RenderStateManager::SetSamplerState(int stage, int kind, uint32_t value)
{
    if (stage < 0 || stage >= kSamplerStages || kind < 0 || kind >= kSamplerKinds)
        return;
    const int slot = stage * kSamplerKinds + kind;
    if (value == g_States.pendingSampler[slot])
        return;
    SetPendingSampler(slot, value);
    UpdateAnyDirty();
}

// Returns what callers last set, even if the device layer has not received it yet; 0 for a bad
// index.
uint32_t RenderStateManager::GetRenderState(int index)
{
    return index >= 0 && index < kRenderStateCount ? g_States.pendingRender[index] : 0;
}

uint32_t RenderStateManager::GetSamplerState(int stage, int kind)
{
    if (stage < 0 || stage >= kSamplerStages || kind < 0 || kind >= kSamplerKinds)
        return 0;
    return g_States.pendingSampler[stage * kSamplerKinds + kind];
}

// The value last handed to the device layer, which can lag behind GetSamplerState until ApplyDirty
// runs.
uint32_t RenderStateManager::GetAppliedSamplerState(int stage, int kind)
{
    if (stage < 0 || stage >= kSamplerStages || kind < 0 || kind >= kSamplerKinds)
        return 0;
    return g_States.appliedSampler[stage * kSamplerKinds + kind];
}

// Reads from the newest saved entry without popping it.
uint32_t RenderStateManager::PeekPrevState(int index)
{
    if (g_States.depth < 1)
    {
        g_pDebugConsole->Output("RenderStateManager::PeekPrevState() - state stack is empty so nothing to read\n");
        return 0;
    }
    if (index < 0 || index >= kRenderStateCount)
        return 0;
    return g_States.stack[g_States.depth - 1].render[index];
}

void RenderStateManager::PushStates()
{
    StateSet& entry = g_States.stack[g_States.depth];
    std::memcpy(entry.render, g_States.pendingRender, sizeof entry.render);
    std::memcpy(entry.sampler, g_States.pendingSampler, sizeof entry.sampler);
    std::memcpy(entry.textures, g_States.stageTextures, sizeof entry.textures);
    // Depth stops at 31, which keeps the entry write above inside the 32-slot array.
    if (g_States.depth == kStateStackSize - 1)
        g_pDebugConsole->Output("GPU state stack has run out of space\n");
    else
        ++g_States.depth;
}

// On an empty stack it reports the problem and restores from slot 0. Texture bindings come back
// just on request; otherwise the current ones stay.
void RenderStateManager::PopStates(bool restoreTextures)
{
    if (g_States.depth < 1)
    {
        g_pDebugConsole->Output("Attempting to drop below bottom of GPU state stack\n");
        g_States.depth = 0;
    }
    else
        --g_States.depth;
    const StateSet& entry = g_States.stack[g_States.depth];
    // Going through SetPendingRender recomputes the dirty bits, so states that already match the
    // applied value are not sent again.
    for (int i = 0; i < kRenderStateCount; ++i)
        if (entry.render[i] != g_States.pendingRender[i])
            SetPendingRender(i, entry.render[i]);
    for (int i = 0; i < kSamplerStateCount; ++i)
        if (entry.sampler[i] != g_States.pendingSampler[i])
            SetPendingSampler(i, entry.sampler[i]);
    UpdateAnyDirty();
    if (restoreTextures)
    {
        // Vertices batched so far belong to the old textures, so they are flushed before the
        // bindings change.
        Graphics::Flush();
        for (int stage = 0; stage < kSamplerStages; ++stage)
            Graphics::SetTexture(stage, entry.textures[stage]);
    }
}

// Sends dirty states in index order, render states first. Applied is updated along with each call,
// so the later comparisons in the setters stay correct.
void RenderStateManager::ApplyDirty()
{
    if (!g_States.anyDirty)
        return;
    for (int i = 0; i < kRenderStateCount; ++i)
    {
        if (g_States.renderDirty & (uint64_t(1) << i))
        {
            StateManager::SetRenderState(i, g_States.pendingRender[i]);
            g_States.appliedRender[i] = g_States.pendingRender[i];
        }
    }
    for (int slot = 0; slot < kSamplerStateCount; ++slot)
    {
        if (g_States.samplerDirty[slot / 64] & (uint64_t(1) << (slot % 64)))
        {
            StateManager::SetSamplerState(slot / kSamplerKinds, slot % kSamplerKinds, g_States.pendingSampler[slot]);
            g_States.appliedSampler[slot] = g_States.pendingSampler[slot];
        }
    }
    g_States.renderDirty = 0;
    g_States.samplerDirty[0] = g_States.samplerDirty[1] = 0;
    g_States.anyDirty = 0;
}

// Sends every pending value, even those the cache believes are applied. Needed when the device's
// state may have changed without going through the cache.
void RenderStateManager::FlushAll()
{
    g_States.renderDirty = kAllRenderBits;
    g_States.samplerDirty[0] = ~uint64_t(0);
    g_States.samplerDirty[1] = (uint64_t(1) << (kSamplerStateCount - 64)) - 1;
    UpdateAnyDirty();
    ApplyDirty();
}

// Records the binding for push, pop and lookup; it does not bind anything or touch the dirty
// masks.
void RenderStateManager::SetStageTexture(int stage, TextureRecord* texture)
{
    if (stage >= 0 && stage < kSamplerStages)
        g_States.stageTextures[stage] = texture;
}

TextureRecord* RenderStateManager::GetStageTexture(int stage)
{
    return stage >= 0 && stage < kSamplerStages ? g_States.stageTextures[stage] : nullptr;
}

// Compares pointers and clears matches in the current stages and in the saved entries, so that a
// later pop cannot bring back a record that is gone.
void RenderStateManager::RemoveTexture(const TextureRecord* texture)
{
    for (TextureRecord*& t : g_States.stageTextures)
        if (t == texture)
            t = nullptr;
    for (int d = 0; d < g_States.depth; ++d)
        for (TextureRecord*& t : g_States.stack[d].textures)
            if (t == texture)
                t = nullptr;
}

// Uses the same factor pair for colour and alpha. Unknown kinds get the pair of the default, 5 and
// 6.
void RenderStateManager::SetBlendMode(int kind)
{
    uint32_t src = 5, dest = 6;
    switch (kind)
    {
    case 1: dest = 2; break;
    case 2: dest = 4; break;
    case 3: src = 1, dest = 4; break;
    default: break;
    }
    SetRenderState(RS_SRCBLEND, src);
    SetRenderState(RS_SRCBLENDALPHA, src);
    SetRenderState(RS_DESTBLEND, dest);
    SetRenderState(RS_DESTBLENDALPHA, dest);
}

void RenderStateManager::SetLightingEnable(uint8_t enable)
{
    SetRenderState(RS_LIGHTING, enable);
}

// Writes the pending values of states 1 to 35 in index order and returns how many were written,
// 35. Index 0 is skipped, so a reader must start at 1 too. Passing through a double loses nothing,
// as it holds any 32-bit integer exactly.
int RenderStateManager::WriteStates(IBuffer* buffer)
{
    for (int i = 1; i < kRenderStateCount; ++i)
    {
        RValue value;
        RValue_FromReal(&value, static_cast<double>(g_States.pendingRender[i]));
        value.flags = 0;
        buffer->Write(BUFFER_U32, &value);
    }
    return kRenderStateCount - 1;
}

uint64_t RenderStateManager::AnyDirty()
{
    return g_States.anyDirty;
}

int RenderStateManager::StackDepth()
{
    return g_States.depth;
}

// Sets both filters on all eight stages, overriding any filters chosen per stage.
void Graphics::SetInterpolation(bool on)
{
    const uint32_t filter = on ? 1 : 0;
    for (int stage = 0; stage < kSamplerStages; ++stage)
    {
        RenderStateManager::SetSamplerState(stage, SS_MAGFILTER, filter);
        RenderStateManager::SetSamplerState(stage, SS_MINFILTER, filter);
    }
}

// Does nothing without a device. The defaults go in first and FlushAll comes last, so the cached
// values win over whatever SetDefaults put in place.
void Graphics_ResetDeviceState()
{
    if (!g_GraphicsDisplay.device)
        return;
    StateManager::SetDefaults();
    RenderStateManager::SetRenderState(RS_ALPHABLENDENABLE, 1);
    Graphics::SetTexture(0, nullptr);
    Graphics::SetInterpolation(g_GraphicsDisplay.interpolate);
    Graphics::Flush();
    RenderStateManager::FlushAll();
}
