// Value types of the GPU layer: result codes, enumerations and descriptions.
// The enumeration values are the ones the graphics back end stores in its
// render states, so they pass through without translation.
#pragma once

#include <cstdint>

// Result codes: negative means failure, as the back end's checks expect.
using GpuResult = int32_t;
constexpr GpuResult GPU_OK = 0;
constexpr GpuResult GPU_FALSE = 1;
constexpr GpuResult GPU_E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr GpuResult GPU_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
constexpr GpuResult GPU_E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
constexpr GpuResult GPU_E_INVALID_CALL = static_cast<int32_t>(0x887A0001u);
constexpr GpuResult GPU_E_DEVICE_REMOVED = static_cast<int32_t>(0x887A0005u);
constexpr GpuResult GPU_E_DEVICE_RESET = static_cast<int32_t>(0x887A0007u);

inline bool Gpu_Failed(GpuResult r) { return r < 0; }

enum class GpuFormat : uint32_t
{
    Unknown = 0,
    R32G32B32A32_Float = 2,
    R32G32B32_Float = 6,
    R16G16B16A16_Float = 10,
    R32G32_Float = 16,
    R8G8B8A8_UNorm = 28,
    R8G8B8A8_UInt = 30,
    R32_Float = 41,
    D24_UNorm_S8_UInt = 45,
    R8G8_UNorm = 49,
    R16_Float = 54,
    R8_UNorm = 61,
    BC1_UNorm = 71,
    BC2_UNorm = 74,
    BC3_UNorm = 77,
    B8G8R8A8_UNorm = 87,
    B4G4R4A4_UNorm = 115,
};

enum class GpuUsage : uint32_t { Default = 0, Immutable = 1, Dynamic = 2, Staging = 3 };

enum GpuBindFlag : uint32_t
{
    GPU_BIND_VERTEX_BUFFER = 0x1,
    GPU_BIND_INDEX_BUFFER = 0x2,
    GPU_BIND_CONSTANT_BUFFER = 0x4,
    GPU_BIND_SHADER_RESOURCE = 0x8,
    GPU_BIND_RENDER_TARGET = 0x20,
    GPU_BIND_DEPTH_STENCIL = 0x40,
};

enum GpuCpuAccess : uint32_t { GPU_CPU_ACCESS_WRITE = 0x10000, GPU_CPU_ACCESS_READ = 0x20000 };

enum class GpuMap : uint32_t { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

enum class GpuTopology : uint32_t { Undefined = 0, PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5 };

enum class GpuBlend : uint32_t
{
    Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6,
    DestAlpha = 7, InvDestAlpha = 8, DestColor = 9, InvDestColor = 10, SrcAlphaSat = 11,
    BlendFactor = 14, InvBlendFactor = 15,
};

enum class GpuBlendOp : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };

enum class GpuComparison : uint32_t { Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };

enum class GpuStencilOp : uint32_t { Keep = 1, Zero = 2, Replace = 3, IncrSat = 4, DecrSat = 5, Invert = 6, Incr = 7, Decr = 8 };

enum class GpuFill : uint32_t { Wireframe = 2, Solid = 3 };
enum class GpuCull : uint32_t { None = 1, Front = 2, Back = 3 };

// Filter bits: mip linear 0x1, magnification linear 0x4, minification
// linear 0x10; anisotropic is 0x55.
enum GpuFilter : uint32_t
{
    GPU_FILTER_MIN_MAG_MIP_POINT = 0x0,
    GPU_FILTER_MIP_LINEAR = 0x1,
    GPU_FILTER_MAG_LINEAR = 0x4,
    GPU_FILTER_MIN_LINEAR = 0x10,
    GPU_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
    GPU_FILTER_ANISOTROPIC = 0x55,
};

enum class GpuAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };

enum GpuClearFlag : uint32_t { GPU_CLEAR_DEPTH = 0x1, GPU_CLEAR_STENCIL = 0x2 };

constexpr uint32_t GPU_COLOR_WRITE_ALL = 0xF;
constexpr uint32_t GPU_MAX_RENDER_TARGETS = 4;
constexpr uint32_t GPU_MAX_TEXTURE_SLOTS = 16;
constexpr uint32_t GPU_MAX_SAMPLER_SLOTS = 16;
constexpr uint32_t GPU_MAX_CONSTANT_BUFFER_SLOTS = 14;

enum class GpuFeatureLevel : uint32_t
{
    Level9_1 = 0x9100, Level9_2 = 0x9200, Level9_3 = 0x9300,
    Level10_0 = 0xa000, Level10_1 = 0xa100, Level11_0 = 0xb000, Level11_1 = 0xb100,
};

struct GpuBufferDesc
{
    uint32_t byteWidth = 0;
    GpuUsage usage = GpuUsage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
};

struct GpuTexture2DDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 1;
    uint32_t arraySize = 1;
    GpuFormat format = GpuFormat::Unknown;
    uint32_t sampleCount = 1;
    uint32_t sampleQuality = 0;
    GpuUsage usage = GpuUsage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
};

struct GpuSubresourceData
{
    const void* sysMem = nullptr;
    uint32_t sysMemPitch = 0;
    uint32_t sysMemSlicePitch = 0;
};

struct GpuMapped
{
    void* data = nullptr;
    uint32_t rowPitch = 0;
    uint32_t depthPitch = 0;
};

struct GpuBox
{
    uint32_t left, top, front, right, bottom, back;
};

struct GpuRenderTargetBlendDesc
{
    bool blendEnable = false;
    GpuBlend srcBlend = GpuBlend::One;
    GpuBlend destBlend = GpuBlend::Zero;
    GpuBlendOp blendOp = GpuBlendOp::Add;
    GpuBlend srcBlendAlpha = GpuBlend::One;
    GpuBlend destBlendAlpha = GpuBlend::Zero;
    GpuBlendOp blendOpAlpha = GpuBlendOp::Add;
    uint8_t renderTargetWriteMask = GPU_COLOR_WRITE_ALL;

    bool operator==(const GpuRenderTargetBlendDesc&) const = default;
};

// Independent blending is not offered: target 0's settings apply to all.
struct GpuBlendDesc
{
    bool alphaToCoverageEnable = false;
    GpuRenderTargetBlendDesc renderTarget;

    bool operator==(const GpuBlendDesc&) const = default;
};

struct GpuStencilOpDesc
{
    GpuStencilOp stencilFailOp = GpuStencilOp::Keep;
    GpuStencilOp stencilDepthFailOp = GpuStencilOp::Keep;
    GpuStencilOp stencilPassOp = GpuStencilOp::Keep;
    GpuComparison stencilFunc = GpuComparison::Always;

    bool operator==(const GpuStencilOpDesc&) const = default;
};

struct GpuDepthStencilDesc
{
    bool depthEnable = true;
    bool depthWriteAll = true;
    GpuComparison depthFunc = GpuComparison::Less;
    bool stencilEnable = false;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    GpuStencilOpDesc frontFace;
    GpuStencilOpDesc backFace;

    bool operator==(const GpuDepthStencilDesc&) const = default;
};

struct GpuRasterizerDesc
{
    GpuFill fillMode = GpuFill::Solid;
    GpuCull cullMode = GpuCull::Back;
    bool frontCounterClockwise = false;
    int32_t depthBias = 0;
    float depthBiasClamp = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    bool depthClipEnable = true;
    bool scissorEnable = false;
    bool multisampleEnable = false;
    bool antialiasedLineEnable = false;

    bool operator==(const GpuRasterizerDesc&) const = default;
};

struct GpuSamplerDesc
{
    uint32_t filter = GPU_FILTER_MIN_MAG_MIP_LINEAR;
    GpuAddress addressU = GpuAddress::Clamp;
    GpuAddress addressV = GpuAddress::Clamp;
    GpuAddress addressW = GpuAddress::Clamp;
    float mipLODBias = 0.0f;
    uint32_t maxAnisotropy = 1;
    GpuComparison comparisonFunc = GpuComparison::Never;
    float borderColor[4] = {0, 0, 0, 0};
    float minLOD = 0.0f;
    float maxLOD = 3.402823466e+38f;

    bool operator==(const GpuSamplerDesc&) const = default;
};

// One vertex attribute. The shader's input of this element is named by
// semantic and index: "TEXCOORD" index 1 is the GLSL input "TEXCOORD1".
struct GpuInputElementDesc
{
    const char* semanticName;
    uint32_t semanticIndex;
    GpuFormat format;
    uint32_t inputSlot;
    uint32_t alignedByteOffset;
};

struct GpuViewport
{
    float topLeftX, topLeftY, width, height, minDepth, maxDepth;
};

struct GpuRect
{
    int32_t left, top, right, bottom;
};

// Shaders are GLSL 3.30 text in the place of compiled bytecode. Each
// constant buffer is a std140 uniform block; its table gives the slot it is
// bound at, its size and the offsets the text must produce, and creation
// fails when the compiled layout differs. Textures are sampler2D uniforms
// bound to the texture slot of the same number.
struct GpuShaderVariable
{
    const char* name;
    uint32_t offset;
};

struct GpuConstantBufferInfo
{
    const char* name;
    uint32_t slot;
    uint32_t size;
    const GpuShaderVariable* variables;
    uint32_t variableCount;
};

struct GpuTextureSlotInfo
{
    const char* name;
    uint32_t slot;
};

struct GpuShaderCode
{
    const char* glsl = nullptr;
    const GpuConstantBufferInfo* constantBuffers = nullptr;
    uint32_t constantBufferCount = 0;
    const GpuTextureSlotInfo* textures = nullptr;
    uint32_t textureCount = 0;
};
