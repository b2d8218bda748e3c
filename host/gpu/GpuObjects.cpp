/*
 * Ties the lifetime of GPU objects to their OpenGL names and to the device that made them. The
 * base class reports each construction and destruction to the device's object count, while derived
 * destructors drop cache entries, names and texture references. Reference counts are plain
 * integers and destructors call OpenGL, so releases belong on the thread where the context is
 * current.
 */
#include "host/gpu/GpuObjects.h"

#include "host/gpu/GpuDevice.h"

GpuObject::GpuObject(GpuDevice* device) : m_device(device)
{
    m_device->ObjectCreated();
}

GpuObject::~GpuObject()
{
    // Runs after the derived destructor's body, whose calls still need the device; nothing may
    // touch m_device afterwards.
    m_device->ObjectDestroyed();
}

uint32_t GpuObject::Release()
{
    const uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

GpuBuffer::GpuBuffer(GpuDevice* device, const GpuBufferDesc& d) : GpuObject(device), desc(d)
{
    glGenBuffers(1, &name);
}

GpuBuffer::~GpuBuffer()
{
    glDeleteBuffers(1, &name);
}

GpuTexture2D::GpuTexture2D(GpuDevice* device, const GpuTexture2DDesc& d) : GpuObject(device), desc(d) {}

GpuTexture2D::~GpuTexture2D()
{
    if (name)
        glDeleteTextures(1, &name);
}

GpuShaderResourceView::GpuShaderResourceView(GpuDevice* device, GpuTexture2D* t) : GpuObject(device), texture(t)
{
    texture->AddRef();
}

GpuShaderResourceView::~GpuShaderResourceView()
{
    texture->Release();
}

GpuRenderTargetView::GpuRenderTargetView(GpuDevice* device, GpuTexture2D* t) : GpuObject(device), texture(t)
{
    texture->AddRef();
}

GpuRenderTargetView::~GpuRenderTargetView()
{
    // The device's framebuffer records hold view pointers, so they must go before a new view can
    // reuse this address.
    m_device->ForgetView(this);
    texture->Release();
}

GpuDepthStencilView::GpuDepthStencilView(GpuDevice* device, GpuTexture2D* t) : GpuObject(device), texture(t)
{
    texture->AddRef();
}

GpuDepthStencilView::~GpuDepthStencilView()
{
    m_device->ForgetView(this);
    texture->Release();
}

GpuSamplerState::GpuSamplerState(GpuDevice* device, const GpuSamplerDesc& d) : GpuObject(device), desc(d)
{
    glGenSamplers(1, &name);
}

GpuBlendState::~GpuBlendState()
{
    m_device->ForgetState(this);
}

GpuDepthStencilState::~GpuDepthStencilState()
{
    m_device->ForgetState(this);
}

GpuRasterizerState::~GpuRasterizerState()
{
    m_device->ForgetState(this);
}

GpuSamplerState::~GpuSamplerState()
{
    m_device->ForgetState(this);
    glDeleteSamplers(1, &name);
}

GpuShader::~GpuShader()
{
    m_device->ForgetShader(this);
    if (name)
        glDeleteShader(name);
}
