#include "graphics/backend/GraphicsFrame.h"

#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDevice.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VBlankPacing.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/Viewport.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuOutput.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/time/HostTime.h"
#include "host/window/HostWindow.h"
#include "base/time/Timing.h"
#include "base/window/MainWindowState.h"
#include "runtime/debug/Profiler.h"
#include "base/window/ProcessMessages.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "graphics/debug/DebugTiming.h"

GraphicsFrameCounters g_GraphicsFrameCounters;

namespace
{
constexpr const char* kSourcePath = "Files/Graphics_API/WinMetro/Graphics_DisplayM";
constexpr int kFirstShowPumps = 10;
constexpr int64_t kInvalidCallPause = 1000000;

struct ScreenVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// The vertical blank of the display that shows the swap chain's window.
class SwapChainVBlank final : public VBlankSource
{
public:
    bool Open() override
    {
        GpuSwapChain* chain = g_GraphicsDisplay.swapChain;
        return chain && !Gpu_Failed(chain->GetContainingOutput(&m_output));
    }
    void Wait() override
    {
        if (Timing_OnSystemClock())
        {
            m_output.WaitForVBlank();
            return;
        }
        // A replaced clock (a test's unpaced frames) has its blanks on its own time.
        const int64_t now = Timing_GetTime();
        Timing_Sleep(static_cast<uint64_t>(GpuOutput_NextBoundary(now, m_output.RefreshPeriod()) - now), false);
    }

private:
    GpuOutput m_output;
};

bool DisplayResetThisFrame()
{
    return g_MainWindow.pendingResize.countdown == 1;
}

// Until the first present the window is shown and its messages pumped (once
// for a borderless window, which has no frame to settle).
void ShowWindowOnce()
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    if (d.windowShown)
        return;
    d.windowShown = 1;
    HostWindow_Show(d.window, HostShow::Show);
    const int pumps = (d.startFlags & WINDOW_FLAG_BORDERLESS) ? 1 : kFirstShowPumps;
    for (int i = 0; i < pumps; ++i)
        ProcessMessages();
}

void HandlePresentResult(GpuResult hr)
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    if (hr == GPU_E_DEVICE_REMOVED || hr == GPU_E_DEVICE_RESET)
        Graphics_ResetDevice();
    else if (hr == GPU_E_INVALID_CALL)
    {
        if (!HostWindow_HasFocus(d.window))
            return;
        Graphics_CreateSwapChain(d.window, d.backBufferWidth, d.backBufferHeight, d.startFlags);
        Graphics_RecreateScreenTexture();
        HostTime_SleepMicroseconds(kInvalidCallPause);
    }
    else
        Graphics_CheckHResult(hr, "", kSourcePath, __LINE__);
}

// The refresh rate in use follows the window's display.
void TrackRefreshRate()
{
    const int display = HostWindow_GetDisplay(g_GraphicsDisplay.window);
    VBlankPacing_NoteDisplay(g_DisplaySettings, display);
    VBlankPacing_TrackRefresh(g_DisplaySettings, HostDisplay_GetCurrentRefresh(display),
                              HostDisplay_GetDesktopRefresh(display));
}
} // namespace

bool Graphics::StartFrame()
{
    if (!g_GraphicsDisplay.device)
        return false;
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_START_FRAME);
    Graphics_BeginFrame();
    return true;
}

void Graphics_BeginFrame()
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    if (d.frameStarted || !d.device)
        return;
    Graphics_BindWhiteTextures();
    // Until the frame is known to be shown, the window keeps the last
    // presented picture.
    if (d.context)
        d.context->HoldWindowPicture(true);
    Graphics_SetTarget(0, d.screenTexture);
    d.frameStarted = 1;
    // Spans opened before the frame (the wait for it) stay in its timing.
    DebugTiming_EnsureFrame();
}

void Graphics_FrameWillShow()
{
    if (g_GraphicsDisplay.context)
        g_GraphicsDisplay.context->HoldWindowPicture(false);
}

void Graphics_EndFrameDevice()
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    if (!d.frameStarted)
        return;
    HookTable<GraphicsOverlay>::Current().frame();
    if (d.device)
    {
        Graphics::Flush();
        Graphics_EndFrameBatchStats();
    }
    d.frameStarted = 0;
}

bool Graphics::EndFrame(bool present)
{
    if (!g_GraphicsDisplay.device)
        return false;
    {
        ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_END_FRAME);
        Graphics_EndFrameDevice();
    }
    DisplaySettings& display = g_DisplaySettings;
    if (present)
    {
        const int64_t start = Timing_GetTime();
        Graphics_Present();
        display.lastPresentTime = Timing_GetTime() - start - display.lastPacingTime;
    }
    else
    {
        Graphics_WaitForFrame();
        display.lastPresentTime = 0;
    }
    return true;
}

namespace
{
// A screen texture of the back buffer's size goes across as a straight copy:
// the same pixels as the full-window quad, without a shaded pass on a
// software rasteriser.
bool BlitScreenTexture()
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    const TextureRecord* t = d.screenTexture;
    if (!t || !t->part || !t->part->texture || t->part->multisampled || !d.backBuffer || !d.context)
        return false;
    if (t->part->texture->desc.width != d.backBuffer->desc.width ||
        t->part->texture->desc.height != d.backBuffer->desc.height)
        return false;
    Graphics::Flush();
    // Where the window keeps its pixels from one present to the next, it
    // takes the screen texture's drawing after this copy, which leaves later
    // presents nothing to copy.
    const bool standsIn = t->format == kTextureFormatRGBA8 && d.swapChain && d.swapChain->BackBufferStandsIn();
    d.context->SetWindowStandIn(standsIn ? t->part->texture : nullptr, d.backBufferView);
    d.context->CopyResource(d.backBuffer, t->part->texture);
    // The device's blending and viewport are left as the quad's pass leaves them.
    StateManager::SetBlendEnable(true);
    Graphics_SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    return true;
}
} // namespace

void Graphics_DrawScreenTexture()
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    if (BlitScreenTexture())
        return;
    if (d.context)
        d.context->SetWindowStandIn(nullptr, nullptr);
    Graphics_PushTargets();
    for (int slot = 0; slot < kColourTargets; ++slot)
        Graphics_SetTarget(slot, nullptr);
    const SavedMatrices saved = Graphics_SetIdentityMatrices();
    StateManager::SetBlendEnable(false);
    StateManager::Save();
    StateManager::SetColourWriteMask(15);
    StateManager::SetAlphaTest(false);
    StateManager::SetCull(0);
    StateManager::SetDepthTest(false, 8, false);
    Graphics_SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);

    // The texture's top row goes to the top of the window.
    auto* v = static_cast<ScreenVertex*>(Graphics::AllocVerts(PRIM_TRIANGLESTRIP, d.screenTexture, 24, 4));
    v[0] = {0.0f, 1.0f, 0xFFFFFFFFu, -1.0f, -1.0f, 0.0f};
    v[1] = {0.0f, 0.0f, 0xFFFFFFFFu, -1.0f, 1.0f, 0.0f};
    v[2] = {1.0f, 1.0f, 0xFFFFFFFFu, 1.0f, -1.0f, 0.0f};
    v[3] = {1.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 1.0f, 0.0f};
    Graphics::Flush();

    Graphics_RestoreMatrices(saved);
    StateManager::Restore();
    StateManager::SetBlendEnable(true);
    Graphics_SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    Graphics_PopTargets();
}

bool Graphics_Present()
{
    GraphicsDisplay& d = g_GraphicsDisplay;
    DisplaySettings& display = g_DisplaySettings;
    ShowWindowOnce();
    Graphics_DrawScreenTexture();
    display.lastPacingTime = 0;
    if (!DisplayResetThisFrame())
    {
        SwapChainVBlank source;
        const uint32_t interval = VBlankPacing_SyncInterval(display, source);
        const GpuResult hr = d.swapChain ? d.swapChain->Present(interval) : GPU_E_INVALID_CALL;
        if (Gpu_Failed(hr))
            HandlePresentResult(hr);
    }
    TrackRefreshRate();
    return true;
}

bool Graphics_WaitForFrame()
{
    SwapChainVBlank source;
    return VBlankPacing_WaitForFrame(g_DisplaySettings, DisplayResetThisFrame(), source);
}
