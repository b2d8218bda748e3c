// The graphics back end on an offscreen test device, drawing into a square
// render target (8 x 8 unless a test needs more) with the 2D view of that
// target.
#pragma once

#include "base/console/Console.h"
#include "graphics/backend/BuiltinShaders.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/StateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/debug/DebugDraw.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/BuiltinImages_Table.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/GpuTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The built-in vertex layouts.
struct Vertex16
{
    float x, y, z;
    uint32_t colour;
};
struct Vertex24
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
struct Vertex36
{
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Two triangles covering the 8 x 8 room.
constexpr float kFullQuad[6][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 0}, {8, 8}, {0, 8}};

// A cleared width x height render target, made the current target and drawn
// with the 2D view of its pixels.
inline TextureRecord* GraphicsTest_NewTarget(int width, int height)
{
    TextureRecord* target = Graphics::CreateTexture(width, height, 1, TEXCREATE_RENDER_TARGET, kTextureFormatRGBA8);
    Graphics_SetTarget(0, target);
    Graphics::SetViewport(0, 0, width, height);
    Graphics_SetView2D(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
    Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
    return target;
}

// Opens the offscreen device as the graphics layer's own, with the built-in
// textures and shaders, and makes a cleared width x height render target,
// drawn with the 2D view of its pixels, the current target. Null when the
// device cannot open.
inline TextureRecord* GraphicsTest_Open(GpuTestDevice& gpu, int width, int height)
{
    if (!gpu.Open())
        return nullptr;
    g_GraphicsDisplay.device = gpu.device;
    g_GraphicsDisplay.context = gpu.context;
    g_GraphicsDisplay.featureLevel = gpu.device->GetFeatureLevel();
    g_GraphicsDisplay.windowWidth = g_GraphicsDisplay.backBufferWidth = 64;
    g_GraphicsDisplay.windowHeight = g_GraphicsDisplay.backBufferHeight = 64;
    Graphics_SetMaxTextureSize();
    Graphics_CreateBuiltinTextures();
    Builtin_ReleaseShaders();
    StateManager::MarkDirty(0xFFFFFFFFu);
    g_GraphicsDisplay.deviceReady = 1;
    RenderStateManager::Reset();
    Graphics_ResetDeviceState();
    float identity[16];
    Matrix_Identity(identity);
    Graphics::SetMatrix(MATRIX_WORLD, identity);
    Graphics_BindWhiteTextures(); // as the frame start does
    EmbeddedImage_Register(BuiltinImages_Table()); // as start-up does
    return GraphicsTest_NewTarget(width, height);
}

// What the draw leaves on the target cleared to opaque black (draws still
// in the batch go first), read back.
inline std::vector<uint8_t> GraphicsTest_DrawFresh(GpuTestDevice& gpu, TextureRecord* target,
                                                   const std::function<void()>& draw)
{
    Graphics::Flush();
    Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
    draw();
    Graphics::Flush();
    return gpu.ReadBack(target->part->texture);
}

// Frees the target and everything the device holds, and closes it.
inline void GraphicsTest_Close(GpuTestDevice& gpu, TextureRecord* target)
{
    Graphics::Flush();
    Graphics_SetTarget(0, nullptr);
    Graphics_EndFrameBatchStats();
    if (target)
        Graphics::FreeTexture(target);
    DebugFont_Release();
    Graphics_FreeBuiltinTextures();
    Graphics_ReleaseVertexResources();
    StateManager::ReleaseObjects();
    g_GraphicsDisplay = GraphicsDisplay{};
    gpu.Close();
}

template <int Size>
class SizedGraphicsFixture : public ::testing::Test
{
protected:
    static constexpr int kSize = Size;

    void SetUp() override
    {
        savedDebug = g_pDebugConsole;
        savedMain = g_pMainConsole;
        g_pDebugConsole = &console;
        g_pMainConsole = &console;
        target = GraphicsTest_Open(gpu, kSize, kSize);
        ASSERT_NE(target, nullptr);
        console.text.clear();
    }

    void TearDown() override
    {
        GraphicsTest_Close(gpu, target);
        g_pDebugConsole = savedDebug;
        g_pMainConsole = savedMain;
    }

    std::vector<uint8_t> ReadTarget()
    {
        Graphics::Flush();
        return gpu.ReadBack(target->part->texture);
    }

    static uint32_t Pixel(const std::vector<uint8_t>& rgba, int x, int y)
    {
        uint32_t p;
        std::memcpy(&p, &rgba[static_cast<size_t>(y * kSize + x) * 4], 4);
        return p;
    }

    GpuTestDevice gpu;
    CapturingConsole console;
    tagIConsole* savedDebug = nullptr;
    tagIConsole* savedMain = nullptr;
    TextureRecord* target = nullptr;
};

using GraphicsFixture = SizedGraphicsFixture<8>;
