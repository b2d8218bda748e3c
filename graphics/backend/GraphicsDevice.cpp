#include "graphics/backend/GraphicsDevice.h"

#include "base/console/Console.h"
#include "graphics/backend/AppSurface_State.h"
#include "graphics/backend/BuiltinShaders.h"
#include "graphics/backend/DisplaySettings.h"
#include "graphics/backend/GraphicsCheck.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/GraphicsOverlay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/ShaderDevice.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/backend/VertexBufferDevice.h"
#include "graphics/backend/Viewport.h"
#include "graphics/debug/DebugDraw.h"
#include "graphics/textures/TexturePages.h"
#include "host/gpu/GpuContext.h"
#include "host/gpu/GpuSwapChain.h"
#include "host/window/HostWindow.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr const char* kSourcePath = "Files/Graphics_API/WinMetro/Graphics_DisplayM";
constexpr uint32_t kMsaaCounts[] = {2, 4, 8, 16};
const float kBackBufferClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};

enum class DriverType
{
    Hardware,
    Software,
};

GraphicsDisplay& D()
{
    return g_GraphicsDisplay;
}

// One try of a driver type: the hardware type refuses a software renderer.
bool TryDevice(DriverType type, GpuResult* result)
{
    GpuDevice* device = nullptr;
    GpuContext* context = nullptr;
    GpuFeatureLevel level = GpuFeatureLevel::Level11_0;
    *result = Gpu_CreateDevice(HostWindow_Sdl(D().window), &device, &context, &level);
    if (Gpu_Failed(*result))
        return false;
    if (type == DriverType::Hardware && device->GetAdapterDesc().software)
    {
        device->Release();
        *result = GPU_E_FAIL;
        return false;
    }
    D().device = device;
    D().context = context;
    D().featureLevel = level;
    D().adapter = device->GetAdapterDesc();
    return true;
}

void QueryMsaaSupport()
{
    GraphicsDisplay& d = D();
    d.msaaSupported = 0;
    for (GpuFormat format : {GpuFormat::R8G8B8A8_UNorm, GpuFormat::D24_UNorm_S8_UInt})
        for (uint32_t count : kMsaaCounts)
        {
            uint32_t quality = 0;
            d.device->CheckMultisampleQualityLevels(format, count, &quality);
            if (format == GpuFormat::R8G8B8A8_UNorm && quality != 0)
                d.msaaSupported |= count;
            else if (quality == 0)
                d.msaaSupported &= ~count;
        }
}

// The built-in device objects: white and screen textures and the game's
// shaders; the built-in shaders and layouts of an earlier device go, and
// this one's are made on first use.
void CreateBuiltinObjects()
{
    Graphics_CreateBuiltinTextures();
    Builtin_ReleaseShaders();
    Shader_RestoreDeviceObjects();
    StateManager::MarkDirty(0xFFFFFFFFu);
    D().deviceReady = 1;
}

void UnbindTargets()
{
    D().context->OMSetRenderTargets(0, nullptr, nullptr);
}

void ReleaseBackBuffer()
{
    GraphicsDisplay& d = D();
    if (d.context)
        d.context->SetWindowStandIn(nullptr, nullptr);
    if (d.backBufferView)
        d.backBufferView->Release();
    if (d.backBuffer)
        d.backBuffer->Release();
    d.backBufferView = nullptr;
    d.backBuffer = nullptr;
}

// Frees what the device made: surfaces, built-in textures, vertex buffers,
// shaders, layouts and state objects, then the swap chain and the device.
void ReleaseDeviceObjects()
{
    GraphicsDisplay& d = D();
    if (d.context)
    {
        UnbindTargets();
        d.context->Flush();
    }
    GR_Surface_FreeAll();
    Graphics_FreeBuiltinTextures();
    Graphics_ReleaseVertexResources();
    Shader_ReleaseDeviceObjects();
    // Device copies belong to the device that goes; pages make them again
    // from their source on the next one.
    Texture_FlushAll(true);
    StateManager::ReleaseObjects();
    ReleaseBackBuffer();
    delete d.swapChain;
    d.swapChain = nullptr;
    if (d.device)
        d.device->Release();
    d.device = nullptr;
    d.context = nullptr;
    d.deviceReady = 0;
}

// Resizing: the buffers change size and the fullscreen state follows the
// request; a removed device is rebuilt instead.
bool ResizeSwapChain(int32_t width, int32_t height)
{
    GraphicsDisplay& d = D();
    g_pDebugConsole->Output("Resizing swap chain...\n");
    d.resizing = 1;
    UnbindTargets();
    ReleaseBackBuffer();
    GpuResult hr = d.swapChain->ResizeBuffers(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (!Gpu_Failed(hr))
    {
        d.fullscreenActive = 0;
        if (!d.fullscreenRequested)
            hr = d.swapChain->SetFullscreenState(false);
        else if (Gpu_Failed(d.swapChain->SetFullscreenState(true)))
            g_pDebugConsole->Output(
                "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n");
        else
            d.fullscreenActive = 1;
        if (!Gpu_Failed(hr))
            hr = d.swapChain->ResizeBuffers(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }
    d.resizing = 0;
    if (hr == GPU_E_DEVICE_REMOVED)
    {
        Graphics_ResetDevice();
        return false;
    }
    Graphics_CheckHResult(hr, "", kSourcePath, __LINE__);
    return !Gpu_Failed(hr);
}

void CreateNewSwapChain(int32_t width, int32_t height)
{
    GraphicsDisplay& d = D();
    UnbindTargets();
    ReleaseBackBuffer();
    d.context->Flush();
    d.swapChain = new GpuSwapChain(d.device, HostWindow_Sdl(d.window), static_cast<uint32_t>(width),
                                   static_cast<uint32_t>(height));
    GpuOutput output;
    GpuOutputDesc desc{};
    if (!Gpu_Failed(d.swapChain->GetContainingOutput(&output)) && !Gpu_Failed(output.GetDesc(&desc)))
    {
        d.desktopWidth = desc.desktopRight;
        d.desktopHeight = desc.desktopBottom;
    }
    d.fullscreenActive = 0;
    if (d.fullscreenRequested)
    {
        if (Gpu_Failed(d.swapChain->SetFullscreenState(true)))
            g_pDebugConsole->Output(
                "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n");
        else
            d.fullscreenActive = 1;
    }
}

void BindBackBuffer()
{
    GraphicsDisplay& d = D();
    GpuResult hr = d.swapChain->GetBuffer(&d.backBuffer);
    Graphics_CheckHResult(hr, "g_SwapChain->GetBuffer", kSourcePath, __LINE__);
    if (Gpu_Failed(hr))
        return;
    hr = d.device->CreateRenderTargetView(d.backBuffer, &d.backBufferView);
    Graphics_CheckHResult(hr, "GR_D3D_Device->CreateRenderTargetView", kSourcePath, __LINE__);
    if (Gpu_Failed(hr))
        return;
    d.context->RSSetViewport({0.0f, 0.0f, static_cast<float>(d.backBufferWidth),
                              static_cast<float>(d.backBufferHeight), 0.0f, 1.0f});
    d.context->OMSetRenderTargets(1, &d.backBufferView, nullptr);
    d.context->ClearRenderTargetView(d.backBufferView, kBackBufferClear);
}

// The page table may have been emptied (game end) since the page was made.
bool WhitePageExists()
{
    const GraphicsDisplay& d = D();
    return d.whiteTexturePageRecord && Texture_GetSlot(d.whiteTexturePage) == d.whiteTexturePageRecord;
}
} // namespace

bool Graphics_Init(HostWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    GraphicsDisplay& d = D();
    int clientWidth = 0, clientHeight = 0;
    HostWindow_GetClientSize(window, &clientWidth, &clientHeight);
    // A game without a size of its own draws over the whole client area.
    d.displayWidth = width > 0 ? std::min(width, clientWidth) : clientWidth;
    d.displayHeight = height > 0 ? std::min(height, clientHeight) : clientHeight;
    if (!Graphics_InitDisplay(window, d.displayWidth, d.displayHeight, flags))
        return false;
    float identity[16];
    Matrix_Identity(identity);
    Graphics::SetMatrix(MATRIX_WORLD, identity);
    RenderStateManager::Reset();
    Graphics_ResetDeviceState();
    // The viewport first: over the whole window the clear is the device's,
    // not a quad (whose first draw costs a software rasteriser a shader
    // compile).
    Graphics::SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    Graphics::Clear(0, 1.0f, 0, CLEAR_COLOUR | CLEAR_DEPTH_STENCIL);
    Graphics::Flush();
    Graphics_SetView2D(0.0f, 0.0f, static_cast<float>(d.backBufferWidth), static_cast<float>(d.backBufferHeight), 0.0f);
    HookTable<GraphicsOverlay>::Current().init();
    if (!WhitePageExists())
    {
        constexpr uint32_t kWhite = 0xFFFFFFFFu;
        d.whiteTexturePage = Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&kWhite), sizeof kWhite);
        d.whiteTexturePageRecord = Texture_GetSlot(d.whiteTexturePage);
    }
    return true;
}

bool Graphics_InitDisplay(HostWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    GraphicsDisplay& d = D();
    // Starting again on a running device lets the old one go first, as a reset does.
    if (d.device)
        ReleaseDeviceObjects();
    d.window = window;
    d.requestedWindowedWidth = d.requestedWindowedHeight = -1;
    d.fullscreenRequested = d.fullscreenActive = 0;
    d.lastWindowedWidth = width;
    d.lastWindowedHeight = height;
    // The room is drawn at the game's window size, also in fullscreen.
    g_AppSurface.width = width;
    g_AppSurface.height = height;
    if (flags & DISPLAY_START_FULLSCREEN)
    {
        d.requestedWindowedWidth = width;
        d.requestedWindowedHeight = height;
        Graphics_GetMonitorSize(&width, &height);
        d.fullscreenRequested = d.fullscreenActive = 1;
    }
    d.backBufferWidth = d.windowWidth = width;
    d.backBufferHeight = d.windowHeight = height;
    d.msaaLevel = 0;
    g_DisplaySettings.vsync = (flags & DISPLAY_START_VSYNC) ? 1 : 0;
    Graphics_CreateDevice();
    // Without a device nothing can be drawn: start-up ends here.
    if (!d.device)
        return false;
    Graphics_CreateSwapChain(window, width, height, flags);
    Graphics_SetMaxTextureSize();
    CreateBuiltinObjects();
    d.interpolate = (flags & DISPLAY_START_INTERPOLATE) ? 1 : 0;
    d.startFlag4 = (flags & DISPLAY_START_FLAG_4) ? 1 : 0;
    QueryMsaaSupport();
    return true;
}

void Graphics_CreateDevice()
{
    GraphicsDisplay& d = D();
    d.deviceLost = 0;
    GpuResult hr = GPU_E_FAIL;
    const char* used = nullptr;
    if (TryDevice(DriverType::Hardware, &hr))
        used = "DirectX11: Using hardware device\n";
    else if (TryDevice(DriverType::Software, &hr))
        used = "DirectX11: Using warp device\n";
    Graphics_CheckHResult(hr, "", kSourcePath, __LINE__);
    if (used)
        g_pDebugConsole->Output("%s", used);
}

void Graphics_CreateSwapChain(HostWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    GraphicsDisplay& d = D();
    if (!d.device)
        return;
    d.window = window;
    d.startFlags = flags;
    d.backBufferWidth = width;
    d.backBufferHeight = height;
    if (d.swapChain)
    {
        if (!ResizeSwapChain(width, height))
            return;
    }
    else
        CreateNewSwapChain(width, height);
    BindBackBuffer();
    Graphics_ForgetPendingSize();
}

void Graphics_ResetDevice()
{
    GraphicsDisplay& d = D();
    ReleaseDeviceObjects();
    Graphics_CreateDevice();
    if (!d.device)
        return;
    Graphics_CreateSwapChain(d.window, d.backBufferWidth, d.backBufferHeight, d.startFlags);
    CreateBuiltinObjects();
    // The new context starts without the viewport and scissor drawing used.
    int viewport[4];
    Graphics_GetViewport(viewport);
    Graphics_SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void Graphics_Shutdown()
{
    if (WhitePageExists())
        Texture_Free(D().whiteTexturePage);
    DebugFont_Release();
    VertexBuffer_ReleaseAllGPU();
    ReleaseDeviceObjects();
    // A restart turn starts again on a new window with nothing carried over
    // (a frame left started would keep the next turn off its screen texture).
    g_GraphicsDisplay = GraphicsDisplay{};
}

void Graphics_SetMSAA(int32_t level)
{
    const auto count = static_cast<uint32_t>(level);
    D().msaaLevel = level > 0 && std::has_single_bit(count) && (D().msaaSupported & count) ? level : 0;
}
