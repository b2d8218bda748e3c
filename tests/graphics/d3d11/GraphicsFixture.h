// The graphics back end on an offscreen test device, drawing into a square
// render target (8 x 8 unless a test needs more) with the 2D view of that
// target.
#pragma once

#include "graphics/d3d11/BuiltinShaders.h"
#include "graphics/d3d11/GraphicsDisplay.h"
#include "graphics/d3d11/Matrices.h"
#include "graphics/d3d11/RenderStateManager.h"
#include "graphics/d3d11/StateManager.h"
#include "graphics/d3d11/Textures.h"
#include "graphics/d3d11/VertexBatch.h"
#include "runner/Base/Console.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/GpuTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The built-in vertex layouts.
struct Vertex16
{
    // The number in each name is the size in bytes: three floats and a packed colour make 12 + 4 =
    // 16 here. The fields must keep this order, with nothing added between them.
    float x, y, z;
    uint32_t colour;
};
struct Vertex24
{
    // Here the texture coordinates come first and the position last: 8 + 4 + 12 = 24 bytes.
    float u, v;
    uint32_t colour;
    float x, y, z;
};
struct Vertex36
{
    // The normal follows the position: 24 + 4 + 8 = 36 bytes.
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// Two triangles covering the 8 x 8 room.
constexpr float kFullQuad[6][2] = {{0, 0}, {8, 0}, {0, 8}, {8, 0}, {8, 8}, {0, 8}};

template <int Size>
class SizedGraphicsFixture : public ::testing::Test
{
protected:
    static constexpr int kSize = Size;

    void SetUp() override
    {
        // Saved before anything can fail, since TearDown puts both back even when SetUp stops
        // early.
        savedDebug = g_pDebugConsole;
        savedMain = g_pMainConsole;
        g_pDebugConsole = &console;
        g_pMainConsole = &console;
        ASSERT_TRUE(gpu.Open());
        g_GraphicsDisplay.device = gpu.device;
        g_GraphicsDisplay.context = gpu.context;
        g_GraphicsDisplay.featureLevel = gpu.device->GetFeatureLevel();
        g_GraphicsDisplay.windowWidth = g_GraphicsDisplay.backBufferWidth = 64;
        g_GraphicsDisplay.windowHeight = g_GraphicsDisplay.backBufferHeight = 64;
        Graphics_SetMaxTextureSize();
        Graphics_CreateBuiltinTextures();
        Graphics_CreateBuiltinShaders();
        // Each test opens its own device, so all 32 bits are marked and no state counts as already
        // set on it.
        StateManager::MarkDirty(0xFFFFFFFFu);
        g_GraphicsDisplay.deviceReady = 1;
        RenderStateManager::Reset();
        Graphics_ResetDeviceState();
        float identity[16];
        Matrix_Identity(identity);
        Graphics::SetMatrix(MATRIX_WORLD, identity);
        Graphics_BindWhiteTextures(); // as the frame start does
        target = Graphics::CreateTexture(kSize, kSize, 1, TEXCREATE_RENDER_TARGET, kTextureFormatRGBA8);
        Graphics_SetTarget(0, target);
        Graphics::SetViewport(0, 0, kSize, kSize);
        Graphics_SetView2D(0, 0, kSize, kSize, 0);
        Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
        // Drops what set-up logged, so a test reading the console sees only its own output.
        console.text.clear();
    }

    void TearDown() override
    {
        // Queued vertices are drawn while the target is still bound. The device closes last, after
        // the objects made on it are freed.
        Graphics::Flush();
        Graphics_SetTarget(0, nullptr);
        Graphics_EndFrameBatchStats();
        // Null when SetUp ended before creating it.
        if (target)
            Graphics::FreeTexture(target);
        Graphics_FreeBuiltinTextures();
        Graphics_ReleaseVertexResources();
        StateManager::ReleaseObjects();
        g_GraphicsDisplay = GraphicsDisplay{};
        gpu.Close();
        g_pDebugConsole = savedDebug;
        g_pMainConsole = savedMain;
    }

    std::vector<uint8_t> ReadTarget()
    {
        // Batched draws must reach the texture before it is copied back.
        Graphics::Flush();
        return gpu.ReadBack(target->part->texture);
    }

    static uint32_t Pixel(const std::vector<uint8_t>& rgba, int x, int y)
    {
        uint32_t p;
        // Rows are packed without padding: in the 8 x 8 target, pixel (3, 2) starts at byte (2 * 8
        // + 3) * 4 = 76. Red is the lowest byte of the result.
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
