// Objects made by the GPU device. Each is reference counted: creation hands
// the caller one reference, Release drops it, and the last one frees the
// OpenGL object. Views hold their texture and the device lives until its
// last object is gone, so release order never leaves a dangling name.
#pragma once

#include "host/gpu/GpuTypes.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

class GpuDevice;

class GpuObject
{
public:
    GpuObject(const GpuObject&) = delete;
    GpuObject& operator=(const GpuObject&) = delete;

    void AddRef() { ++m_refs; }
    uint32_t Release();

protected:
    explicit GpuObject(GpuDevice* device);
    virtual ~GpuObject();

    GpuDevice* m_device;

private:
    uint32_t m_refs = 1;
};

// A held reference: the context keeps the objects it has bound alive.
template <typename T>
class GpuRef
{
public:
    GpuRef() = default;
    GpuRef(const GpuRef&) = delete;
    GpuRef& operator=(const GpuRef&) = delete;
    ~GpuRef() { Set(nullptr); }

    void Set(T* p)
    {
        if (p == m_p)
            return;
        if (p)
            p->AddRef();
        if (m_p)
            m_p->Release();
        m_p = p;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

class GpuBuffer final : public GpuObject
{
public:
    GpuBuffer(GpuDevice* device, const GpuBufferDesc& desc);
    ~GpuBuffer() override;

    GpuBufferDesc desc;
    GLuint name = 0;
    bool mapped = false;
};

class GpuTexture2D final : public GpuObject
{
public:
    GpuTexture2D(GpuDevice* device, const GpuTexture2DDesc& desc);
    ~GpuTexture2D() override;

    bool IsStaging() const { return desc.usage == GpuUsage::Staging; }

    GpuTexture2DDesc desc;
    GLuint name = 0;              // 0 for staging textures and the back buffer
    GLenum target = GL_TEXTURE_2D;
    bool backBuffer = false;      // the window's default framebuffer
    std::vector<uint8_t> cpuData; // staging textures: level 0, rows top first
    // Set while a whole clear was the last write: every texel then holds
    // `clearColour` (depth and stencil in its first two for a depth
    // texture), and a copy of all of it is a clear of its destination.
    bool cleared = false;
    float clearColour[4] = {};
    // Set while that colour clear is held back: OpenGL's texels are stale
    // until something reads or partly writes them. A clear that the next
    // clear or a whole copy replaces then never costs a software rasteriser
    // its pass over every tile.
    bool clearPending = false;
    // Set while every texel as OpenGL holds it is `texelColour`, from a
    // clear made with nothing written since: a held clear of that colour
    // then costs nothing when it is due (an empty room clears the window to
    // one colour each frame).
    bool texelsCleared = false;
    float texelColour[4] = {};
};

class GpuShaderResourceView final : public GpuObject
{
public:
    GpuShaderResourceView(GpuDevice* device, GpuTexture2D* texture);
    ~GpuShaderResourceView() override;
    GpuTexture2D* texture;
};

class GpuRenderTargetView final : public GpuObject
{
public:
    GpuRenderTargetView(GpuDevice* device, GpuTexture2D* texture);
    ~GpuRenderTargetView() override;
    GpuTexture2D* texture;
};

class GpuDepthStencilView final : public GpuObject
{
public:
    GpuDepthStencilView(GpuDevice* device, GpuTexture2D* texture);
    ~GpuDepthStencilView() override;
    GpuTexture2D* texture;
};

class GpuBlendState final : public GpuObject
{
public:
    GpuBlendState(GpuDevice* device, const GpuBlendDesc& d) : GpuObject(device), desc(d) {}
    ~GpuBlendState() override;
    GpuBlendDesc desc;
};

class GpuDepthStencilState final : public GpuObject
{
public:
    GpuDepthStencilState(GpuDevice* device, const GpuDepthStencilDesc& d) : GpuObject(device), desc(d) {}
    ~GpuDepthStencilState() override;
    GpuDepthStencilDesc desc;
};

class GpuRasterizerState final : public GpuObject
{
public:
    GpuRasterizerState(GpuDevice* device, const GpuRasterizerDesc& d) : GpuObject(device), desc(d) {}
    ~GpuRasterizerState() override;
    GpuRasterizerDesc desc;
};

class GpuSamplerState final : public GpuObject
{
public:
    GpuSamplerState(GpuDevice* device, const GpuSamplerDesc& d);
    ~GpuSamplerState() override;
    GpuSamplerDesc desc;
    GLuint name = 0;
};

// What a shader declares for binding: its blocks and textures by slot.
struct GpuShaderBinding
{
    std::string name;
    uint32_t slot;
};

class GpuShader : public GpuObject
{
public:
    GpuShader(GpuDevice* device, GLenum stage) : GpuObject(device), stage(stage) {}
    ~GpuShader() override;

    GLenum stage;
    GLuint name = 0;
    std::vector<GpuShaderBinding> constantBuffers;
    std::vector<GpuShaderBinding> textures;
    std::vector<std::string> inputs; // vertex shaders: active attribute names
    // Pixel shaders: the text reads the pixel's position or its change along
    // y, which come out upside down in the window against a texture.
    bool readsPosition = false;
};

class GpuVertexShader final : public GpuShader
{
public:
    explicit GpuVertexShader(GpuDevice* device) : GpuShader(device, GL_VERTEX_SHADER) {}
};

class GpuPixelShader final : public GpuShader
{
public:
    explicit GpuPixelShader(GpuDevice* device) : GpuShader(device, GL_FRAGMENT_SHADER) {}
};

struct GpuLayoutElement
{
    std::string name; // semantic followed by its index
    GpuFormat format;
    uint32_t offset;
};

class GpuInputLayout final : public GpuObject
{
public:
    explicit GpuInputLayout(GpuDevice* device) : GpuObject(device) {}
    std::vector<GpuLayoutElement> elements;
};
