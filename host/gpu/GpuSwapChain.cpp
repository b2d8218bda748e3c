#include "host/gpu/GpuSwapChain.h"

#include "host/gpu/GpuDevice.h"
#include "host/window/HostWindow.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace
{
GpuTexture2DDesc BackBufferDesc(uint32_t width, uint32_t height)
{
    GpuTexture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = GpuFormat::B8G8R8A8_UNorm;
    desc.bindFlags = GPU_BIND_RENDER_TARGET;
    return desc;
}
} // namespace

GpuSwapChain::GpuSwapChain(GpuDevice* device, SDL_Window* window, uint32_t width, uint32_t height)
    : m_device(device), m_window(window), m_madeWidth(width), m_madeHeight(height)
{
    m_device->AddRef();
    ResizeBuffers(width, height);
    // Swaps wait for the blank only on a real display whose rate is known
    // and whose driver takes a swap interval.
    const int display = SDL_GetWindowDisplayIndex(window);
    // The interval set here is only a probe. m_interval stays at -1, so the first Present sets the
    // interval it really wants.
    m_swapWaits = HostVideo_HasDisplay() && HostDisplay_GetCurrentRefresh(display) > 0.0f &&
                  SDL_GL_SetSwapInterval(1) == 0;
}

GpuSwapChain::~GpuSwapChain()
{
    for (GLsync frame : m_frames)
        if (frame)
            glDeleteSync(frame);
    if (m_backBuffer)
        m_backBuffer->Release();
    m_device->Release();
}

GpuResult GpuSwapChain::GetBuffer(GpuTexture2D** out)
{
    m_backBuffer->AddRef();
    *out = m_backBuffer;
    return GPU_OK;
}

GpuResult GpuSwapChain::ResizeBuffers(uint32_t width, uint32_t height)
{
    // Refused before the release below, so a bad size leaves the current back buffer in place.
    if (width == 0 || height == 0)
        return GPU_E_INVALIDARG;
    if (m_backBuffer)
        m_backBuffer->Release();
    m_backBuffer = new GpuTexture2D(m_device, BackBufferDesc(width, height));
    m_backBuffer->backBuffer = true;
    return GPU_OK;
}

GpuResult GpuSwapChain::SetFullscreenState(bool fullscreen)
{
    const Uint32 flags = fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    return SDL_SetWindowFullscreen(m_window, flags) == 0 ? GPU_OK : GPU_E_INVALID_CALL;
}

GpuResult GpuSwapChain::Present(uint32_t syncInterval)
{
    const int interval = m_swapWaits ? static_cast<int>(syncInterval) : 0;
    // m_interval changes only on success, so a refused interval is tried again at the next
    // present.
    if (interval != m_interval && SDL_GL_SetSwapInterval(interval) == 0)
        m_interval = interval;
    SDL_GL_SwapWindow(m_window);
    if (!BackBufferStandsIn())
        m_backBuffer->cleared = m_backBuffer->texelsCleared = false; // the next buffer's pixels are not known
    // Without a limit a renderer that queues work (a software rasteriser on
    // an offscreen surface) lets unpaced frames pile up without bound.
    GLsync& oldest = m_frames[m_nextFrame];
    // The first three presents find empty entries and do not wait; the fourth waits for the fence
    // of the first. The flush bit makes sure that fence has been submitted, or the wait might
    // never end.
    if (oldest)
    {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    m_nextFrame = (m_nextFrame + 1) % kMaxFrameLatency;
    return GPU_OK;
}

GpuResult GpuSwapChain::GetContainingOutput(GpuOutput* out) const
{
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0)
        return GPU_E_FAIL;
    *out = GpuOutput(display, m_swapWaits);
    return GPU_OK;
}

bool GpuSwapChain::BackBufferStandsIn()
{
    // Checked on every call because ResizeBuffers can change the size; only the driver's answer
    // below is cached.
    if (m_backBuffer->desc.width != m_madeWidth || m_backBuffer->desc.height != m_madeHeight)
        return false;
    if (m_standsIn < 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        m_standsIn = 0;
        if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) {
            // Clears errors left by earlier calls, so that the glGetError below tells only of this
            // query.
            while (glGetError() != GL_NO_ERROR) {}
            GLint previous = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
            // The alpha size asked for is that of the default framebuffer, so it is bound for the
            // query and the previous binding is then restored.
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            GLint bits = 0;
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_BACK_LEFT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &bits);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
            m_standsIn = glGetError() == GL_NO_ERROR && bits == 8 ? 1 : 0;
        }
    }
    return m_standsIn == 1;
}
