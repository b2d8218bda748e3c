// The GPU device: creates buffers, textures, views, state objects, input
// layouts and shaders on an OpenGL 3.3 core context of an SDL2 window.
// Every call returns a result code; failures leave the output null.
#pragma once

#include "host/gpu/GpuObjects.h"
#include "host/gpu/GpuTypes.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
class GpuContext;

// A vertex and a pixel shader linked together, made on the first draw that
// pairs them.
struct GpuProgram
{
    const GpuShader* vs;
    const GpuShader* ps;
    GLuint name;
    GLint flipLocation;
    float flip; // last value written to the flip uniform, 0 = none yet
    std::vector<std::pair<std::string, GLint>> attributes;
};

// A framebuffer object for one combination of bound views.
struct GpuFramebuffer
{
    const GpuRenderTargetView* colour[GPU_MAX_RENDER_TARGETS];
    const GpuDepthStencilView* depth;
    GLuint name;
};

// What stands for the adapter: the OpenGL renderer and vendor strings.
struct GpuAdapterDesc
{
    std::string description; // the renderer string
    std::string vendor;
    bool software = false;   // a software rasteriser, not a GPU
    // A software rasteriser whose own worker threads draw what was queued,
    // starting only when it is handed over (a flush).
    bool rasterisesOnWorkers = false;
};

// True for renderer strings of software rasterisers.
bool Gpu_IsSoftwareRenderer(const std::string& renderer);
// True where that renderer draws on worker threads of its own: the threaded
// software rasteriser, unless its threads are set to none (LP_NUM_THREADS=0).
bool Gpu_RasterisesOnWorkers(const std::string& renderer);

class GpuDevice
{
public:
    GpuDevice(const GpuDevice&) = delete;
    GpuDevice& operator=(const GpuDevice&) = delete;

    // The owner's references. When the last one goes the context drops its
    // bindings; the device itself lives until its last object is released.
    void AddRef() { ++m_refs; }
    uint32_t Release();
    void ObjectCreated() { ++m_objects; }
    void ObjectDestroyed();

    GpuResult CreateBuffer(const GpuBufferDesc& desc, const GpuSubresourceData* initial, GpuBuffer** out);
    // `initial` holds one entry per mip level, or is null.
    GpuResult CreateTexture2D(const GpuTexture2DDesc& desc, const GpuSubresourceData* initial, GpuTexture2D** out);
    GpuResult CreateShaderResourceView(GpuTexture2D* texture, GpuShaderResourceView** out);
    GpuResult CreateRenderTargetView(GpuTexture2D* texture, GpuRenderTargetView** out);
    GpuResult CreateDepthStencilView(GpuTexture2D* texture, GpuDepthStencilView** out);
    GpuResult CreateBlendState(const GpuBlendDesc& desc, GpuBlendState** out);
    GpuResult CreateDepthStencilState(const GpuDepthStencilDesc& desc, GpuDepthStencilState** out);
    GpuResult CreateRasterizerState(const GpuRasterizerDesc& desc, GpuRasterizerState** out);
    GpuResult CreateSamplerState(const GpuSamplerDesc& desc, GpuSamplerState** out);
    // State objects are shared and kept until the owner's last reference
    // goes: asking again for a description returns the same object with one
    // more reference, so switching between a few states makes nothing new.
    // Every input of the vertex shader must be provided by an element.
    GpuResult CreateInputLayout(const GpuInputElementDesc* elements, uint32_t count, const GpuVertexShader* shader,
                                GpuInputLayout** out);
    GpuResult CreateVertexShader(const GpuShaderCode& code, GpuVertexShader** out);
    GpuResult CreatePixelShader(const GpuShaderCode& code, GpuPixelShader** out);
    GpuResult CheckMultisampleQualityLevels(GpuFormat format, uint32_t sampleCount, uint32_t* qualityLevels);
    GpuFeatureLevel GetFeatureLevel() const { return m_featureLevel; }
    const GpuAdapterDesc& GetAdapterDesc() const { return m_adapter; }
    GpuResult GetDeviceRemovedReason() const { return GPU_OK; }
    GpuContext* GetImmediateContext() { return m_context.get(); }

    // Text of the last shader or state failure (compiler log, layout mismatch).
    const std::string& LastError() const { return m_lastError; }

    // Used by the context and by objects as they go.
    GpuProgram* Program(const GpuShader* vs, const GpuShader* ps);
    GLuint Framebuffer(const GpuRenderTargetView* const* colour, const GpuDepthStencilView* depth);
    void ForgetShader(const GpuShader* shader);
    void ForgetView(const void* view);
    void ForgetState(const GpuObject* state);
    bool HasAnisotropy() const { return m_anisotropy; }
    void SetLastError(std::string text) { m_lastError = std::move(text); }

private:
    friend GpuResult Gpu_CreateDevice(SDL_Window*, GpuDevice**, GpuContext**, GpuFeatureLevel*);
    GpuDevice(SDL_Window* window, void* glContext);
    ~GpuDevice();

    SDL_Window* m_window;
    void* m_glContext;
    uint32_t m_refs = 1;
    uint32_t m_objects = 0;
    GpuFeatureLevel m_featureLevel = GpuFeatureLevel::Level11_0;
    GpuAdapterDesc m_adapter;
    GLuint m_vertexArray = 0;
    GLint m_maxSamples = 1;
    bool m_anisotropy = false;
    std::unique_ptr<GpuContext> m_context;
    std::vector<std::unique_ptr<GpuProgram>> m_programs;
    std::vector<GpuFramebuffer> m_framebuffers;
    std::vector<GpuBlendState*> m_blendStates;
    std::vector<GpuDepthStencilState*> m_depthStencilStates;
    std::vector<GpuRasterizerState*> m_rasterizerStates;
    std::vector<GpuSamplerState*> m_samplerStates;
    std::string m_lastError;
};

// Sets the OpenGL attributes the device needs; call before the window is
// created (the window needs SDL_WINDOW_OPENGL).
void Gpu_PrepareWindowAttributes();

// Makes an OpenGL 3.3 core context on the window and the device on it. The
// caller holds one reference to the device; the context belongs to it.
GpuResult Gpu_CreateDevice(SDL_Window* window, GpuDevice** device, GpuContext** context, GpuFeatureLevel* level);
