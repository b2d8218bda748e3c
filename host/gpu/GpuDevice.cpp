/*
 * Creates the OpenGL 3.3 core context behind a window and makes the buffers, textures, views,
 * states and shaders that live in it. Creation calls clear the out pointer, check the description
 * before making an object, and hand the object over with one reference for the caller. Equal state
 * descriptions share one object, while linked programs and framebuffers are cached under the
 * addresses of the shaders and views they were built from, so the Forget methods must drop an
 * entry before such an address can be used again. Two counts govern the device's life, outside
 * references and live objects, and it is deleted when both reach zero.
 */
#include "host/gpu/GpuDevice.h"

#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuDriverResidency.h"
#include "host/gpu/GpuFormats.h"
#include "host/gpu/GpuShaders.h"
#include "host/gpu/GpuStateTables.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr GLenum kMaxAnisotropy = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY

// Adds no reference: the caller takes over the one the object already carries.
template <typename T>
GpuResult Hand(T* object, T** out)
{
    *out = object;
    return GPU_OK;
}

// A live state object with this description, with one more reference.
template <typename State, typename Desc>
State* SharedState(const std::vector<State*>& states, const Desc& desc)
{
    for (State* state : states)
        if (state->desc == desc)
        {
            state->AddRef();
            return state;
        }
    return nullptr;
}

// Hands out a new state object and keeps it, with a reference of the
// device's own, for sharing: a state switched away from and back to in every
// frame is not made anew each time.
template <typename State>
GpuResult HandState(std::vector<State*>& states, State* state, State** out)
{
    state->AddRef();
    states.push_back(state);
    return Hand(state, out);
}

// Gives up the device's own reference to each state. A state that somebody else still holds lives
// on, but is no longer found for sharing.
template <typename State>
void ReleaseAll(std::vector<State*>& states)
{
    // Each release erases its object from the list, so the list is moved out first.
    std::vector<State*> held = std::move(states);
    // A moved-from vector may legally hold anything, so it is emptied explicitly.
    states.clear();
    for (State* state : held)
        state->Release();
}

// Length of the full mip chain down to 1x1, set by the larger side with halves rounded down. For
// 640x480 the sizes run 640, 320, 160, 80, 40, 20, 10, 5, 2, 1, which gives 10 levels.
uint32_t MipCount(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// Defines one level of the texture currently bound to GL_TEXTURE_2D. Without data the level gets
// storage with undefined contents.
void UploadLevel(const GpuTexture2DDesc& desc, const GpuGLFormat& f, GLint level, const GpuSubresourceData* data)
{
    // The shorter side reaches zero before the longer one does, so each is held at 1: level 3 of a
    // 256x4 texture is 32x1, not 32x0.
    const GLsizei w = static_cast<GLsizei>(std::max(1u, desc.width >> level));
    const GLsizei h = static_cast<GLsizei>(std::max(1u, desc.height >> level));
    const void* pixels = data ? data->sysMem : nullptr;
    if (f.compressed)
    {
        // Compressed rows are rows of 4x4 blocks, and a partly filled block counts whole: 6 texel
        // rows take (6 + 3) / 4 = 2 block rows, and a level 1 texel high still takes one. The
        // source pitch plays no part here, so block rows must be tightly packed.
        const GLsizei size = static_cast<GLsizei>(GpuFormat_RowBytes(desc.format, static_cast<uint32_t>(w)) * ((h + 3) / 4));
        if (pixels)
            glCompressedTexImage2D(GL_TEXTURE_2D, level, f.internalFormat, w, h, 0, size, pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, level, f.internalFormat, w, h, 0, f.format, f.type, nullptr);
        return;
    }
    // OpenGL wants the row length in texels, not bytes: a pitch of 1024 bytes at 4 bytes per texel
    // becomes 256. A pitch has to be a multiple of the texel size, as the division drops any
    // remainder. Zero means rows exactly as wide as the level.
    const GLint rowLength = pixels && data->sysMemPitch ? static_cast<GLint>(data->sysMemPitch / f.bytesPerTexel) : 0;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(f.internalFormat), w, h, 0, f.format, f.type, pixels);
    // Unpack state belongs to the whole context, so a row length left behind would skew the next
    // upload that expects packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}
std::string GLText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string must not be built from null.
    return text ? text : "";
}
} // namespace

bool Gpu_IsSoftwareRenderer(const std::string& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(name) != std::string::npos)
            return true;
    return false;
}

// Of the software renderers only llvmpipe counts here. With LP_NUM_THREADS unset it has workers; a
// value of 0, or text that atoi reads as 0, means it draws on the calling thread.
bool Gpu_RasterisesOnWorkers(const std::string& renderer)
{
    if (renderer.find("llvmpipe") == std::string::npos)
        return false;
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads == nullptr || std::atoi(threads) != 0;
}

// SDL reads the buffer attributes when a window is created and the version and profile when a
// context is, so this must run before the window is made. Gpu_CreateDevice runs it again in case
// other attributes were set in between.
void Gpu_PrepareWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the back buffer has no depth buffer
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Off any display the window keeps alpha as a texture does, so that it
    // can stand in for the screen texture; a shown window stays opaque, as a
    // compositor would see through its alpha.
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name is null until SDL's video is initialised; that case gets no alpha, like a
    // shown window.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, driver != nullptr && std::strcmp(driver, "offscreen") == 0 ? 8 : 0);
}

// The context and level pointers may be null. The context handed out is owned by the device and
// goes away when the device's last reference is released.
GpuResult Gpu_CreateDevice(SDL_Window* window, GpuDevice** device, GpuContext** context, GpuFeatureLevel* level)
{
    *device = nullptr;
    if (context)
        *context = nullptr;
    if (!window)
        return GPU_E_INVALIDARG;
    Gpu_PrepareWindowAttributes();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl)
        return GPU_E_FAIL;
    GpuDriver_KeepLoaded();
    // epoxy reports the version as major times ten plus minor, so 33 is OpenGL 3.3. The query
    // needs a current context, which SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33)
    {
        // No device exists yet to own the context, so it is deleted here; from the next step on
        // the device's destructor does that.
        SDL_GL_DeleteContext(gl);
        return GPU_E_FAIL;
    }
    GpuDevice* created = new GpuDevice(window, gl);
    *device = created;
    if (context)
        *context = created->GetImmediateContext();
    if (level)
        *level = created->GetFeatureLevel();
    return GPU_OK;
}

// Needs the OpenGL context to be current, since the limits and names are queried and the shared
// objects made at once.
GpuDevice::GpuDevice(SDL_Window* window, void* glContext) : m_window(window), m_glContext(glContext)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The feature level follows from the largest texture side alone: a limit of 8192 gives
    // Level10_0, and anything below 4096 gives Level9_1.
    if (maxSize >= 16384)
        m_featureLevel = GpuFeatureLevel::Level11_0;
    else if (maxSize >= 8192)
        m_featureLevel = GpuFeatureLevel::Level10_0;
    else if (maxSize >= 4096)
        m_featureLevel = GpuFeatureLevel::Level9_3;
    else
        m_featureLevel = GpuFeatureLevel::Level9_1;
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    m_adapter.description = GLText(GL_RENDERER);
    m_adapter.vendor = GLText(GL_VENDOR);
    m_adapter.software = Gpu_IsSoftwareRenderer(m_adapter.description);
    m_adapter.rasterisesOnWorkers = Gpu_RasterisesOnWorkers(m_adapter.description);
    // Either extension brings the same sampler parameter; the result decides whether
    // CreateSamplerState may set it.
    m_anisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                   epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    glGenVertexArrays(1, &m_vertexArray);
    // A core profile refuses attribute setup and draws without a bound vertex array, so this one
    // is bound from the start.
    glBindVertexArray(m_vertexArray);
    // The default alignment of 4 would assume padding at row ends: a row of three one-byte texels
    // would be read as 4 bytes. With 1, rows are taken as tightly as the data gives them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_context = std::make_unique<GpuContext>(this);
    // Elsewhere the part size stays 0 and the context hands nothing over early.
    if (m_adapter.rasterisesOnWorkers)
        m_context->SetPartVertices(GpuContext::kWorkerPartVertices);
}

GpuDevice::~GpuDevice()
{
    // A remembered failed link has the name 0, which glDeleteProgram ignores.
    for (const auto& program : m_programs)
        glDeleteProgram(program->name);
    for (const GpuFramebuffer& fb : m_framebuffers)
        glDeleteFramebuffers(1, &fb.name);
    glDeleteVertexArrays(1, &m_vertexArray);
    // Comes last, because the deletions above need the context they were made in.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_glContext));
}

// At the last reference the device drops what it holds itself, but lives on while callers still
// keep objects made from it.
uint32_t GpuDevice::Release()
{
    const uint32_t left = --m_refs;
    if (left == 0)
    {
        // With m_refs already 0, an object that dies during the steps below could bring m_objects
        // to 0 and delete the device in the middle of this method. The extra count prevents that,
        // and ObjectDestroyed takes it off at the end.
        ++m_objects; // keeps the device while the context lets go
        // The context goes first, as it holds references to buffers, views and states of its own.
        m_context.reset();
        ReleaseAll(m_blendStates);
        ReleaseAll(m_depthStencilStates);
        ReleaseAll(m_rasterizerStates);
        ReleaseAll(m_samplerStates);
        ObjectDestroyed();
    }
    // The device may be deleted by now, so the local copy is returned and no member is touched.
    return left;
}

// Both counts must be zero. If a caller releases the device but keeps one texture, m_objects stays
// at 1 and the OpenGL context survives until that texture is gone.
void GpuDevice::ObjectDestroyed()
{
    if (--m_objects == 0 && m_refs == 0)
        delete this;
}

GpuResult GpuDevice::CreateBuffer(const GpuBufferDesc& desc, const GpuSubresourceData* initial, GpuBuffer** out)
{
    *out = nullptr;
    if (desc.byteWidth == 0)
        return GPU_E_INVALIDARG;
    if (desc.usage == GpuUsage::Dynamic && !(desc.cpuAccessFlags & GPU_CPU_ACCESS_WRITE))
        return GPU_E_INVALIDARG;
    // Constant buffers are made of 16-byte registers: 32 bytes pass, 20 are refused.
    if ((desc.bindFlags & GPU_BIND_CONSTANT_BUFFER) && desc.byteWidth % 16 != 0)
        return GPU_E_INVALIDARG;
    auto* buffer = new GpuBuffer(this, desc);
    // The copy-write target takes no part in drawing, so the vertex, index and uniform bindings
    // the context relies on stay as they are.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->name);
    const GLenum hint = desc.usage == GpuUsage::Dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_COPY_WRITE_BUFFER, desc.byteWidth, initial ? initial->sysMem : nullptr, hint);
    return Hand(buffer, out);
}

// When given, `initial` must point to one entry for each mip level, in level order from the
// largest; this includes the levels added when mipLevels is 0.
GpuResult GpuDevice::CreateTexture2D(const GpuTexture2DDesc& desc, const GpuSubresourceData* initial, GpuTexture2D** out)
{
    *out = nullptr;
    const GpuGLFormat& f = GpuFormat_GL(desc.format);
    const GLint maxSize = 16384;
    if (!f.internalFormat || desc.width == 0 || desc.height == 0 || desc.arraySize != 1 ||
        desc.width > static_cast<uint32_t>(maxSize) || desc.height > static_cast<uint32_t>(maxSize))
        return GPU_E_INVALIDARG;
    // The texture keeps this adjusted copy, so its description carries the real number of levels
    // rather than 0.
    GpuTexture2DDesc d = desc;
    if (d.mipLevels == 0)
        d.mipLevels = MipCount(d.width, d.height);
    // A chain cannot be longer than the halving allows: a 256x256 texture has at most 9 levels.
    if (d.mipLevels > MipCount(d.width, d.height) || d.sampleCount == 0)
        return GPU_E_INVALIDARG;
    // Multisampled textures have a single level in OpenGL, and block-compressed formats cannot be
    // multisampled.
    if (d.sampleCount > 1 && (d.sampleCount > static_cast<uint32_t>(m_maxSamples) || d.mipLevels != 1 || f.compressed))
        return GPU_E_INVALIDARG;

    auto* texture = new GpuTexture2D(this, d);
    if (d.usage == GpuUsage::Staging)
    {
        // A staging texture lives in ordinary memory, zeroed and with packed rows, and gets no
        // OpenGL texture. That is why CreateShaderResourceView tests the name.
        texture->cpuData.assign(static_cast<size_t>(GpuFormat_RowBytes(d.format, d.width)) * d.height, 0);
        return Hand(texture, out);
    }
    glGenTextures(1, &texture->name);
    // Creation must not disturb what the context has bound to unit 0.
    GLint previous = 0;
    if (d.sampleCount > 1)
    {
        // Recorded because binding and attaching must name the right target; Framebuffer passes it
        // on to the attachment call.
        texture->target = GL_TEXTURE_2D_MULTISAMPLE;
        glGetIntegerv(GL_TEXTURE_BINDING_2D_MULTISAMPLE, &previous);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture->name);
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLsizei>(d.sampleCount), f.internalFormat,
                                static_cast<GLsizei>(d.width), static_cast<GLsizei>(d.height), GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLuint>(previous));
        return Hand(texture, out);
    }
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, texture->name);
    for (uint32_t level = 0; level < d.mipLevels; ++level)
        UploadLevel(d, f, static_cast<GLint>(level), initial ? &initial[level] : nullptr);
    // The default highest level is 1000, which would make a texture with a shortened chain
    // incomplete under a mipmapping filter. With 3 levels the limit becomes 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(d.mipLevels - 1));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return Hand(texture, out);
}

GpuResult GpuDevice::CreateShaderResourceView(GpuTexture2D* texture, GpuShaderResourceView** out)
{
    *out = nullptr;
    // Refuses textures without an OpenGL name and multisampled ones, which an ordinary 2D sampler
    // cannot read.
    if (!texture || !texture->name || !(texture->desc.bindFlags & GPU_BIND_SHADER_RESOURCE) || texture->desc.sampleCount > 1)
        return GPU_E_INVALIDARG;
    return Hand(new GpuShaderResourceView(this, texture), out);
}

GpuResult GpuDevice::CreateRenderTargetView(GpuTexture2D* texture, GpuRenderTargetView** out)
{
    *out = nullptr;
    // The window's back buffer is accepted without the render target flag.
    if (!texture || (!texture->backBuffer && !(texture->desc.bindFlags & GPU_BIND_RENDER_TARGET)))
        return GPU_E_INVALIDARG;
    return Hand(new GpuRenderTargetView(this, texture), out);
}

GpuResult GpuDevice::CreateDepthStencilView(GpuTexture2D* texture, GpuDepthStencilView** out)
{
    *out = nullptr;
    // The format must hold depth and stencil, since Framebuffer attaches the texture to the
    // combined attachment point.
    if (!texture || !(texture->desc.bindFlags & GPU_BIND_DEPTH_STENCIL) || !GpuFormat_GL(texture->desc.format).depthStencil)
        return GPU_E_INVALIDARG;
    return Hand(new GpuDepthStencilView(this, texture), out);
}

GpuResult GpuDevice::CreateBlendState(const GpuBlendDesc& desc, GpuBlendState** out)
{
    *out = nullptr;
    const GpuRenderTargetBlendDesc& rt = desc.renderTarget;
    // Translating every value through the OpenGL tables serves as the validity check; the results
    // themselves are not kept.
    const GLenum values[] = {GpuBlend_GL(rt.srcBlend),      GpuBlend_GL(rt.destBlend),  GpuBlend_GL(rt.srcBlendAlpha),
                             GpuBlend_GL(rt.destBlendAlpha), GpuBlendOp_GL(rt.blendOp), GpuBlendOp_GL(rt.blendOpAlpha)};
    if (std::find(std::begin(values), std::end(values), GPU_GL_INVALID) != std::end(values))
        return GPU_E_INVALIDARG;
    // The assignment inside the test leaves either the shared object or null in `out`; in the
    // second case HandState fills it below.
    if ((*out = SharedState(m_blendStates, desc)) != nullptr)
        return GPU_OK;
    return HandState(m_blendStates, new GpuBlendState(this, desc), out);
}

GpuResult GpuDevice::CreateDepthStencilState(const GpuDepthStencilDesc& desc, GpuDepthStencilState** out)
{
    *out = nullptr;
    // Both faces must be valid, even if only one of them will ever be used.
    for (const GpuStencilOpDesc* face : {&desc.frontFace, &desc.backFace})
    {
        const GLenum values[] = {GpuStencilOp_GL(face->stencilFailOp), GpuStencilOp_GL(face->stencilDepthFailOp),
                                 GpuStencilOp_GL(face->stencilPassOp), GpuComparison_GL(face->stencilFunc)};
        if (std::find(std::begin(values), std::end(values), GPU_GL_INVALID) != std::end(values))
            return GPU_E_INVALIDARG;
    }
    if (GpuComparison_GL(desc.depthFunc) == GPU_GL_INVALID)
        return GPU_E_INVALIDARG;
    if ((*out = SharedState(m_depthStencilStates, desc)) != nullptr)
        return GPU_OK;
    return HandState(m_depthStencilStates, new GpuDepthStencilState(this, desc), out);
}

GpuResult GpuDevice::CreateRasterizerState(const GpuRasterizerDesc& desc, GpuRasterizerState** out)
{
    *out = nullptr;
    if ((desc.fillMode != GpuFill::Solid && desc.fillMode != GpuFill::Wireframe) ||
        (desc.cullMode != GpuCull::None && desc.cullMode != GpuCull::Front && desc.cullMode != GpuCull::Back))
        return GPU_E_INVALIDARG;
    if ((*out = SharedState(m_rasterizerStates, desc)) != nullptr)
        return GPU_OK;
    return HandState(m_rasterizerStates, new GpuRasterizerState(this, desc), out);
}

GpuResult GpuDevice::CreateSamplerState(const GpuSamplerDesc& desc, GpuSamplerState** out)
{
    *out = nullptr;
    if (GpuAddress_GL(desc.addressU) == GPU_GL_INVALID || GpuAddress_GL(desc.addressV) == GPU_GL_INVALID ||
        GpuAddress_GL(desc.addressW) == GPU_GL_INVALID ||
        desc.maxAnisotropy > 16 || desc.minLOD > desc.maxLOD)
        return GPU_E_INVALIDARG;
    // Looked up before the sampler object is made, so a shared description costs no OpenGL calls.
    if ((*out = SharedState(m_samplerStates, desc)) != nullptr)
        return GPU_OK;
    auto* sampler = new GpuSamplerState(this, desc);
    const GpuGLFilter filter = GpuFilter_GL(desc.filter);
    glSamplerParameteri(sampler->name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter.minFilter));
    glSamplerParameteri(sampler->name, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter.magFilter));
    glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_S, static_cast<GLint>(GpuAddress_GL(desc.addressU)));
    glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_T, static_cast<GLint>(GpuAddress_GL(desc.addressV)));
    glSamplerParameteri(sampler->name, GL_TEXTURE_WRAP_R, static_cast<GLint>(GpuAddress_GL(desc.addressW)));
    glSamplerParameterf(sampler->name, GL_TEXTURE_LOD_BIAS, desc.mipLODBias);
    glSamplerParameterf(sampler->name, GL_TEXTURE_MIN_LOD, desc.minLOD);
    // Capped at 1000, OpenGL's own default and far above any real chain (16384 texels have 15
    // levels), so a huge "no limit" value stays harmless.
    glSamplerParameterf(sampler->name, GL_TEXTURE_MAX_LOD, std::min(desc.maxLOD, 1000.0f));
    glSamplerParameterfv(sampler->name, GL_TEXTURE_BORDER_COLOR, desc.borderColor);
    // Without the extension this parameter is an invalid enum. Values below 1 are invalid as well,
    // so a maxAnisotropy of 0 becomes 1, and filters that are not anisotropic get exactly 1.
    if (m_anisotropy)
        glSamplerParameterf(sampler->name, kMaxAnisotropy,
                            filter.anisotropic ? static_cast<float>(std::max(1u, desc.maxAnisotropy)) : 1.0f);
    return HandState(m_samplerStates, sampler, out);
}

// Builds the element list, then checks it against the shader. Every shader input needs an element
// of the same name, while elements the shader does not read are allowed.
GpuResult GpuDevice::CreateInputLayout(const GpuInputElementDesc* elements, uint32_t count, const GpuVertexShader* shader,
                                       GpuInputLayout** out)
{
    *out = nullptr;
    if (!shader || (count && !elements))
        return GPU_E_INVALIDARG;
    auto* layout = new GpuInputLayout(this);
    for (uint32_t i = 0; i < count; ++i)
    {
        const GpuInputElementDesc& e = elements[i];
        // Only slot 0 is accepted, as the context binds a single vertex buffer.
        if (!e.semanticName || e.inputSlot != 0 || GpuFormat_Attribute(e.format).components == 0)
        {
            layout->Release();
            return GPU_E_INVALIDARG;
        }
        // Name and index are joined into one string, so "TEXCOORD" with index 1 matches the shader
        // input "TEXCOORD1".
        layout->elements.push_back({std::string(e.semanticName) + std::to_string(e.semanticIndex), e.format, e.alignedByteOffset});
    }
    for (const std::string& input : shader->inputs)
    {
        const bool found = std::any_of(layout->elements.begin(), layout->elements.end(),
                                       [&](const GpuLayoutElement& e) { return e.name == input; });
        if (!found)
        {
            m_lastError = "input layout lacks the shader input " + input;
            layout->Release();
            return GPU_E_INVALIDARG;
        }
    }
    return Hand(layout, out);
}

namespace
{
// Shared by both shader kinds. The object exists before compiling because the compiler fills it
// in, so a failure has to release it; `out` then stays null.
template <typename Shader>
GpuResult CreateShader(GpuDevice* device, const GpuShaderCode& code, Shader** out, std::string& error)
{
    *out = nullptr;
    auto* shader = new Shader(device);
    const GpuResult result = GpuShader_Compile(*shader, code, error);
    if (Gpu_Failed(result))
    {
        shader->Release();
        return result;
    }
    return Hand(shader, out);
}
} // namespace

GpuResult GpuDevice::CreateVertexShader(const GpuShaderCode& code, GpuVertexShader** out)
{
    return CreateShader(this, code, out, m_lastError);
}

GpuResult GpuDevice::CreatePixelShader(const GpuShaderCode& code, GpuPixelShader** out)
{
    return CreateShader(this, code, out, m_lastError);
}

GpuResult GpuDevice::CheckMultisampleQualityLevels(GpuFormat format, uint32_t sampleCount, uint32_t* qualityLevels)
{
    *qualityLevels = 0;
    const GpuGLFormat& f = GpuFormat_GL(format);
    if (!f.internalFormat || f.compressed)
        return GPU_E_INVALIDARG;
    // An unsupported count is an answer, not an error: with a maximum of 4 samples, asking for 8
    // returns GPU_OK and 0 quality levels.
    if (sampleCount >= 1 && sampleCount <= static_cast<uint32_t>(m_maxSamples))
        *qualityLevels = 1;
    return GPU_OK;
}

// Links each shader pair once and returns null for a pair that failed. The entries are held by
// unique_ptr, so a returned pointer stays good while the list grows, until ForgetShader drops it.
GpuProgram* GpuDevice::Program(const GpuShader* vs, const GpuShader* ps)
{
    for (const auto& program : m_programs)
        if (program->vs == vs && program->ps == ps)
            return program->name ? program.get() : nullptr;
    auto program = std::make_unique<GpuProgram>();
    program->vs = vs;
    program->ps = ps;
    // A failed link is remembered too, so it is reported once.
    if (!GpuShader_LinkProgram(*vs, *ps, *program, m_lastError))
        SDL_Log("GPU: shaders do not link: %s", m_lastError.c_str());
    m_programs.push_back(std::move(program));
    return m_programs.back()->name ? m_programs.back().get() : nullptr;
}

// Drops every program built with this shader, failed links included. Otherwise a later shader
// allocated at the same address would be given the old program.
void GpuDevice::ForgetShader(const GpuShader* shader)
{
    std::erase_if(m_programs, [&](const std::unique_ptr<GpuProgram>& p) {
        if (p->vs != shader && p->ps != shader)
            return false;
        if (p->name)
            glDeleteProgram(p->name);
        return true;
    });
}

// `colour` must point to GPU_MAX_RENDER_TARGETS entries, null where a slot is empty. A cached
// framebuffer is returned without binding it, whereas a new one is left bound, so callers must not
// rely on the binding either way.
GLuint GpuDevice::Framebuffer(const GpuRenderTargetView* const* colour, const GpuDepthStencilView* depth)
{
    for (const GpuFramebuffer& fb : m_framebuffers)
        if (fb.depth == depth && std::equal(colour, colour + GPU_MAX_RENDER_TARGETS, fb.colour))
            return fb.name;
    GpuFramebuffer fb{};
    std::copy(colour, colour + GPU_MAX_RENDER_TARGETS, fb.colour);
    fb.depth = depth;
    glGenFramebuffers(1, &fb.name);
    glBindFramebuffer(GL_FRAMEBUFFER, fb.name);
    GLenum drawBuffers[GPU_MAX_RENDER_TARGETS];
    for (uint32_t i = 0; i < GPU_MAX_RENDER_TARGETS; ++i)
    {
        // Each output keeps its own slot even across gaps: with targets in slots 0 and 2, output 1
        // maps to GL_NONE and output 2 still reaches attachment 2.
        drawBuffers[i] = GL_NONE;
        if (colour[i])
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, colour[i]->texture->target,
                                   colour[i]->texture->name, 0);
            drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
        }
    }
    glDrawBuffers(GPU_MAX_RENDER_TARGETS, drawBuffers);
    if (depth)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, depth->texture->target, depth->texture->name, 0);
    m_framebuffers.push_back(fb);
    return fb.name;
}

// The type of the state is not known here, so all four lists are searched by address; in the
// others nothing matches.
void GpuDevice::ForgetState(const GpuObject* state)
{
    const auto same = [state](const GpuObject* s) { return s == state; };
    std::erase_if(m_blendStates, same);
    std::erase_if(m_depthStencilStates, same);
    std::erase_if(m_rasterizerStates, same);
    std::erase_if(m_samplerStates, same);
}

// Takes a plain pointer so that colour and depth views can both be looked up. Every framebuffer
// that uses the view goes, as a new view at the same address would otherwise match it and draw
// into the wrong texture.
void GpuDevice::ForgetView(const void* view)
{
    std::erase_if(m_framebuffers, [&](const GpuFramebuffer& fb) {
        const bool uses = fb.depth == view || std::find(fb.colour, fb.colour + GPU_MAX_RENDER_TARGETS, view) !=
                                                  fb.colour + GPU_MAX_RENDER_TARGETS;
        if (uses)
            glDeleteFramebuffers(1, &fb.name);
        return uses;
    });
}
