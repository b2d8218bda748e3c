// The GPU layer on its own: orientation of render targets, sampling, the
// state translation tables and the checks of shader tables.
#include "host/gpu/GpuStateTables.h"
#include "host/gpu/GpuSwapChain.h"
#include "tests/support/GpuTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// The input names are the semantic name followed by its index, which is how the layout's
// "POSITION" with index 0 finds POSITION0. Depth is 0.5 for all vertices, between the 0 and 1 that
// the depth tests clear to.
const char* kVertexText = R"(#version 330 core
in vec2 POSITION0;
in vec2 TEXCOORD0;
out vec2 uv;
void main() { uv = TEXCOORD0; gl_Position = vec4(POSITION0, 0.5, 1.0); gl_PointSize = 1.0; }
)";

// Strength blends from the sampled image to the tint: with 1 a draw gives the solid tint, with 0
// the texture's own colour. Tests choose between the two through SetTint.
const char* kPixelText = R"(#version 330 core
in vec2 uv;
uniform sampler2D image;
layout(std140) uniform Tint { vec4 tint; float strength; };
out vec4 colour;
void main() { colour = mix(texture(image, uv), tint, strength); }
)";

// Byte offsets after the std140 rules: the vec4 takes bytes 0 to 15, so strength starts at 16. The
// 20 bytes used are rounded up to 32, a multiple of 16. The device checks this table against the
// shader text.
const GpuShaderVariable kTintVars[] = {{"tint", 0}, {"strength", 16}};
const GpuConstantBufferInfo kTintBuffer[] = {{"Tint", 0, 32, kTintVars, 2}};
const GpuTextureSlotInfo kImageSlot[] = {{"image", 0}};

// Its 16 bytes are uploaded as they are, so the order of the fields must match the input layout:
// position at byte 0, texture coordinates at byte 8.
struct Vertex
{
    float x, y, u, v;
};

// Holds a device and a simple textured pipeline. Targets, depth and image are made by the tests
// that need them, through helpers that store them in the members for TearDown to release. Each of
// these helpers is meant to run once per test, since a second call would overwrite the pointer and
// the first object would not be released.
class GpuDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gpu.Open());
        GpuShaderCode vsCode;
        vsCode.glsl = kVertexText;
        ASSERT_EQ(gpu.device->CreateVertexShader(vsCode, &vs), GPU_OK) << gpu.device->LastError();
        GpuShaderCode psCode;
        psCode.glsl = kPixelText;
        psCode.constantBuffers = kTintBuffer;
        psCode.constantBufferCount = 1;
        psCode.textures = kImageSlot;
        psCode.textureCount = 1;
        ASSERT_EQ(gpu.device->CreatePixelShader(psCode, &ps), GPU_OK) << gpu.device->LastError();
        const GpuInputElementDesc elements[] = {{"POSITION", 0, GpuFormat::R32G32_Float, 0, 0},
                                                {"TEXCOORD", 0, GpuFormat::R32G32_Float, 0, 8}};
        // The layout is checked against the inputs of the vertex shader, which therefore has to
        // exist first.
        ASSERT_EQ(gpu.device->CreateInputLayout(elements, 2, vs, &layout), GPU_OK);
        GpuBufferDesc cb{32, GpuUsage::Default, GPU_BIND_CONSTANT_BUFFER, 0};
        ASSERT_EQ(gpu.device->CreateBuffer(cb, nullptr, &tint), GPU_OK);
        // 4096 bytes hold 256 vertices of 16 bytes. The largest upload here is 60 triangles with
        // 180 vertices, 2880 bytes; Bind does not check the count.
        GpuBufferDesc vb{4096, GpuUsage::Dynamic, GPU_BIND_VERTEX_BUFFER, GPU_CPU_ACCESS_WRITE};
        ASSERT_EQ(gpu.device->CreateBuffer(vb, nullptr, &vertices), GPU_OK);
    }

    void TearDown() override
    {
        // What a test did not create is still null and is skipped, which also covers a SetUp that
        // stopped halfway. The objects go before the device is closed.
        for (GpuObject* o : std::initializer_list<GpuObject*>{vs, ps, layout, tint, vertices, target, targetView, image,
                                                              imageView, depthView, depth})
            if (o)
                o->Release();
        gpu.Close();
    }

    void MakeTarget(uint32_t w, uint32_t h)
    {
        GpuTexture2DDesc desc;
        desc.width = w;
        desc.height = h;
        desc.format = GpuFormat::R8G8B8A8_UNorm;
        desc.bindFlags = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
        ASSERT_EQ(gpu.device->CreateTexture2D(desc, nullptr, &target), GPU_OK);
        ASSERT_EQ(gpu.device->CreateRenderTargetView(target, &targetView), GPU_OK);
        // The new target is left bound without a depth view, with a viewport over all of it, and
        // cleared to opaque black, 0xFF000000 when read back. Tests use that black as the sign of
        // a pixel that nothing has touched.
        gpu.context->OMSetRenderTargets(1, &targetView, nullptr);
        gpu.context->RSSetViewport({0, 0, float(w), float(h), 0, 1});
        const float black[4] = {0, 0, 0, 1};
        gpu.context->ClearRenderTargetView(targetView, black);
    }

    // The depth view is only created. A test binds it together with the target when it wants it.
    void MakeDepth(uint32_t w, uint32_t h)
    {
        GpuTexture2DDesc desc;
        desc.width = w;
        desc.height = h;
        desc.format = GpuFormat::D24_UNorm_S8_UInt;
        desc.bindFlags = GPU_BIND_DEPTH_STENCIL;
        ASSERT_EQ(gpu.device->CreateTexture2D(desc, nullptr, &depth), GPU_OK);
        ASSERT_EQ(gpu.device->CreateDepthStencilView(depth, &depthView), GPU_OK);
    }

    // A 2 x 2 target with its depth view, drawn in plain white.
    void MakeDepthTestScene()
    {
        MakeTarget(2, 2);
        MakeDepth(2, 2);
        static const uint32_t white = 0xFFFFFFFF;
        MakeImage(1, 1, &white);
        SetTint(1, 1, 1, 1);
    }

    // Texels are read as 32-bit numbers with red in the lowest byte: 0xFF0000FF is opaque red and
    // 0xFFFF0000 opaque blue. Rows follow each other without gaps, w * 4 bytes apart.
    void MakeImage(uint32_t w, uint32_t h, const uint32_t* texels)
    {
        GpuTexture2DDesc desc;
        desc.width = w;
        desc.height = h;
        desc.format = GpuFormat::R8G8B8A8_UNorm;
        desc.bindFlags = GPU_BIND_SHADER_RESOURCE;
        GpuSubresourceData data{texels, w * 4, 0};
        ASSERT_EQ(gpu.device->CreateTexture2D(desc, &data, &image), GPU_OK);
        ASSERT_EQ(gpu.device->CreateShaderResourceView(image, &imageView), GPU_OK);
    }

    void SetTint(float r, float g, float b, float strength)
    {
        // The array mirrors the 32 bytes of the constant buffer: the tint with alpha 1 in the
        // first four floats, strength as the fifth, at byte 16, and three floats of padding.
        const float values[8] = {r, g, b, 1, strength, 0, 0, 0};
        gpu.context->UpdateSubresource(tint, nullptr, values);
    }

    // Samples `source` (null: the image).
    void Draw(GpuTopology topology, const Vertex* v, uint32_t count, GpuShaderResourceView* source = nullptr)
    {
        Bind(topology, v, count, source);
        gpu.context->Draw(count, 0);
    }

    // Uploads the vertices and binds what drawing them needs; samples `source`
    // (null: the image).
    void Bind(GpuTopology topology, const Vertex* v, uint32_t count, GpuShaderResourceView* source = nullptr)
    {
        GpuMapped mapped;
        // Each upload discards the buffer's former contents, so vertices from an earlier draw
        // cannot be used again and have to be passed anew.
        ASSERT_EQ(gpu.context->Map(vertices, GpuMap::WriteDiscard, &mapped), GPU_OK);
        std::memcpy(mapped.data, v, count * sizeof(Vertex));
        gpu.context->Unmap(vertices);
        gpu.context->IASetVertexBuffer(vertices, sizeof(Vertex), 0);
        gpu.context->IASetInputLayout(layout);
        gpu.context->IASetPrimitiveTopology(topology);
        gpu.context->VSSetShader(vs);
        gpu.context->PSSetShader(ps);
        gpu.context->PSSetConstantBuffers(0, 1, &tint);
        // The address is that of a single pointer, which serves as an array of one view for slot
        // 0.
        gpu.context->PSSetShaderResources(0, 1, source ? &source : &imageView);
    }

    // The byte offset is (y * width + x) * 4 with row 0 at the top: pixel (0, 3) of a picture four
    // wide starts at byte 48. memcpy is used because the bytes need not be aligned for a 32-bit
    // read.
    uint32_t Pixel(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t x, uint32_t y)
    {
        uint32_t p;
        std::memcpy(&p, &rgba[(y * width + x) * 4], 4);
        return p;
    }

    GpuTestDevice gpu;
    GpuVertexShader* vs = nullptr;
    GpuPixelShader* ps = nullptr;
    GpuInputLayout* layout = nullptr;
    GpuBuffer* tint = nullptr;
    GpuBuffer* vertices = nullptr;
    GpuTexture2D* target = nullptr;
    GpuRenderTargetView* targetView = nullptr;
    GpuTexture2D* image = nullptr;
    GpuShaderResourceView* imageView = nullptr;
    GpuTexture2D* depth = nullptr;
    GpuDepthStencilView* depthView = nullptr;
};

TEST_F(GpuDeviceTest, TopLeftClipPointLandsInRowZero)
{
    MakeTarget(4, 4);
    const uint32_t white = 0xFFFFFFFF;
    MakeImage(1, 1, &white);
    SetTint(1, 0, 0, 1);
    // A texel of a 4 x 4 target is 0.5 wide in clip space, so the first centre lies at -1 + 0.25 =
    // -0.75, and in y at 0.75. If the rows were upside down, the point would light (0, 3), which
    // the second check expects black.
    const Vertex point{-0.75f, 0.75f, 0, 0}; // centre of the top-left texel
    Draw(GpuTopology::PointList, &point, 1);
    const std::vector<uint8_t> pixels = gpu.ReadBack(target);
    EXPECT_EQ(Pixel(pixels, 4, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pixels, 4, 0, 3), 0xFF000000u);
}

// The four texels have different colours and the target has the size of the image, so each pixel
// must show exactly its own texel. A flipped axis or an offset of half a texel would swap or mix
// them. Point filtering keeps neighbours out of the result.
TEST_F(GpuDeviceTest, TexelCentresSampleTheirTexels)
{
    MakeTarget(2, 2);
    const uint32_t texels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    MakeImage(2, 2, texels);
    SetTint(0, 0, 0, 0);
    GpuSamplerDesc point;
    point.filter = GPU_FILTER_MIN_MAG_MIP_POINT;
    GpuSamplerState* sampler = nullptr;
    ASSERT_EQ(gpu.device->CreateSamplerState(point, &sampler), GPU_OK);
    gpu.context->PSSetSamplers(0, 1, &sampler);
    // Two triangles covering the target, texture coordinates 0..1 top down.
    const Vertex quad[6] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
    Draw(GpuTopology::TriangleList, quad, 6);
    const std::vector<uint8_t> pixels = gpu.ReadBack(target);
    EXPECT_EQ(Pixel(pixels, 2, 0, 0), texels[0]);
    EXPECT_EQ(Pixel(pixels, 2, 1, 0), texels[1]);
    EXPECT_EQ(Pixel(pixels, 2, 0, 1), texels[2]);
    EXPECT_EQ(Pixel(pixels, 2, 1, 1), texels[3]);
    sampler->Release();
}

TEST_F(GpuDeviceTest, CreatingATextureKeepsTheBoundView)
{
    const uint32_t green = 0xFF00FF00;
    MakeImage(1, 1, &green);
    // The view is bound before MakeTarget creates another texture, which must not disturb slot 0.
    // The drawing below is spelled out instead of using Draw, because Draw would bind the view
    // again and hide a lost binding.
    gpu.context->PSSetShaderResources(0, 1, &imageView);
    MakeTarget(2, 2); // creates a texture after the view was bound
    SetTint(0, 0, 0, 0);
    const Vertex point{-0.5f, 0.5f, 0, 0};
    GpuMapped mapped;
    ASSERT_EQ(gpu.context->Map(vertices, GpuMap::WriteDiscard, &mapped), GPU_OK);
    std::memcpy(mapped.data, &point, sizeof point);
    gpu.context->Unmap(vertices);
    gpu.context->IASetVertexBuffer(vertices, sizeof(Vertex), 0);
    gpu.context->IASetInputLayout(layout);
    gpu.context->IASetPrimitiveTopology(GpuTopology::PointList);
    gpu.context->VSSetShader(vs);
    gpu.context->PSSetShader(ps);
    gpu.context->PSSetConstantBuffers(0, 1, &tint);
    gpu.context->Draw(1, 0);
    EXPECT_EQ(Pixel(gpu.ReadBack(target), 2, 0, 0), green);
}

TEST_F(GpuDeviceTest, BackBufferReadsBackTopRowFirst)
{
    GpuSwapChain swapChain(gpu.device, gpu.window, 64, 64);
    GpuTexture2D* backBuffer = nullptr;
    ASSERT_EQ(swapChain.GetBuffer(&backBuffer), GPU_OK);
    GpuRenderTargetView* view = nullptr;
    ASSERT_EQ(gpu.device->CreateRenderTargetView(backBuffer, &view), GPU_OK);
    gpu.context->OMSetRenderTargets(1, &view, nullptr);
    gpu.context->RSSetViewport({0, 0, 64, 64, 0, 1});
    const float black[4] = {0, 0, 0, 1};
    gpu.context->ClearRenderTargetView(view, black);
    const uint32_t white = 0xFFFFFFFF;
    MakeImage(1, 1, &white);
    SetTint(0, 0, 1, 1);
    // A pixel is 2/64 wide in clip space, so half of it, 1/64, leads from the corner to the centre
    // of the top-left pixel.
    const Vertex point{-1.0f + 1.0f / 64, 1.0f - 1.0f / 64, 0, 0};
    Draw(GpuTopology::PointList, &point, 1);
    const std::vector<uint8_t> pixels = gpu.ReadBack(backBuffer);
    ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
    EXPECT_EQ(Pixel(pixels, 64, 0, 0), 0xFF0000FFu); // blue: the back buffer stores blue first
    EXPECT_EQ(Pixel(pixels, 64, 0, 63), 0xFF000000u);
    EXPECT_EQ(swapChain.Present(0), GPU_OK);
    // The view is unbound before it is released, so the context does not keep drawing state that
    // refers to the swap chain of this test.
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
    view->Release();
    backBuffer->Release();
}

// The blend state lets no channel be written and the scissor leaves just pixel (0, 0) open. A draw
// under these would leave pixel (3, 3) black; the clear must turn it green all the same.
TEST_F(GpuDeviceTest, ClearIgnoresScissorAndWriteMask)
{
    MakeTarget(4, 4);
    GpuBlendDesc blend;
    blend.renderTarget.renderTargetWriteMask = 0;
    GpuBlendState* state = nullptr;
    ASSERT_EQ(gpu.device->CreateBlendState(blend, &state), GPU_OK);
    gpu.context->OMSetBlendState(state, nullptr, 0xFFFFFFFF);
    GpuRasterizerDesc raster;
    raster.scissorEnable = true;
    GpuRasterizerState* rs = nullptr;
    ASSERT_EQ(gpu.device->CreateRasterizerState(raster, &rs), GPU_OK);
    gpu.context->RSSetState(rs);
    gpu.context->RSSetScissorRect({0, 0, 1, 1});
    const float green[4] = {0, 1, 0, 1};
    gpu.context->ClearRenderTargetView(targetView, green);
    const std::vector<uint8_t> pixels = gpu.ReadBack(target);
    EXPECT_EQ(Pixel(pixels, 4, 3, 3), 0xFF00FF00u);
    state->Release();
    rs->Release();
}

// Clears of bound targets go through the bound framebuffer: each clear lands
// on its own target whatever its slot, and a clear of a view that is not
// bound leaves the bound targets drawn into.
TEST_F(GpuDeviceTest, ClearsLandOnTheirOwnTargetsAndDrawingGoesOnIntoTheBoundOnes)
{
    MakeTarget(2, 2);
    GpuTexture2D* textures[2] = {};
    GpuRenderTargetView* views[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Both extra targets take the description of the first, so all three have the same size
        // and format and can be bound together.
        GpuTexture2DDesc desc = target->desc;
        ASSERT_EQ(gpu.device->CreateTexture2D(desc, nullptr, &textures[i]), GPU_OK);
        ASSERT_EQ(gpu.device->CreateRenderTargetView(textures[i], &views[i]), GPU_OK);
    }
    // The texture in slot 1 is cleared before the one in slot 0, and in a different colour. A
    // clear that always went to slot 0 would leave the wrong colour in both.
    GpuRenderTargetView* bound[2] = {targetView, views[0]};
    gpu.context->OMSetRenderTargets(2, bound, nullptr);
    const float red[4] = {1, 0, 0, 1}, green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
    gpu.context->ClearRenderTargetView(views[0], green);
    gpu.context->ClearRenderTargetView(targetView, red);
    gpu.context->ClearRenderTargetView(views[1], blue); // not bound
    const uint32_t white = 0xFFFFFFFF;
    MakeImage(1, 1, &white);
    SetTint(1, 1, 1, 1);
    const Vertex point{-0.5f, 0.5f, 0, 0};
    Draw(GpuTopology::PointList, &point, 1);
    const std::vector<uint8_t> first = gpu.ReadBack(target);
    // The point comes after the clear of the unbound view. If that clear had left its own
    // framebuffer bound, the white pixel would have landed in the blue texture, whose pixel (0, 0)
    // is checked below.
    EXPECT_EQ(Pixel(first, 2, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(first, 2, 1, 1), 0xFF0000FFu);
    // The pixel shader writes a single output, for slot 0. The second target is therefore checked
    // at a pixel that the point does not cover.
    EXPECT_EQ(Pixel(gpu.ReadBack(textures[0]), 2, 1, 1), 0xFF00FF00u);
    const std::vector<uint8_t> unbound = gpu.ReadBack(textures[1]);
    EXPECT_EQ(Pixel(unbound, 2, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(unbound, 2, 1, 1), 0xFFFF0000u);
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        views[i]->Release();
        textures[i]->Release();
    }
}

// While pixels are discarded no pixel changes, whatever changes it: a draw,
// a clear, a copy between textures. The read-back still reads.
TEST_F(GpuDeviceTest, DiscardedPixelsStayAsTheyWereThroughDrawsClearsAndCopies)
{
    MakeTarget(2, 2);
    const uint32_t white = 0xFFFFFFFF;
    MakeImage(2, 2, std::vector<uint32_t>(4, white).data());
    SetTint(1, 1, 1, 1);
    // The target was cleared black before this. The draw and the copies would bring white and the
    // clear green, so any one that got through shows as a pixel that is not black.
    gpu.context->SetDiscardPixels(true);
    const Vertex point{-0.5f, 0.5f, 0, 0};
    Draw(GpuTopology::PointList, &point, 1);
    const float green[4] = {0, 1, 0, 1};
    gpu.context->ClearRenderTargetView(targetView, green);
    gpu.context->CopyResource(target, image);
    const GpuBox corner{1, 1, 0, 2, 2, 1};
    gpu.context->CopySubresourceRegion(target, 0, 0, image, &corner);
    // The read-back is made while pixels are still discarded, which shows that the switch stops
    // writes to textures but not reading them.
    const std::vector<uint8_t> kept = gpu.ReadBack(target);
    gpu.context->SetDiscardPixels(false);
    ASSERT_EQ(kept.size(), 2u * 2u * 4u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            EXPECT_EQ(Pixel(kept, 2, x, y), 0xFF000000u) << "pixel " << x << "," << y;
    // The same copy that had no effect above now works, so the switch does not outlast its use and
    // the copy was one that could have changed the pixels.
    gpu.context->CopyResource(target, image);
    EXPECT_EQ(Pixel(gpu.ReadBack(target), 2, 1, 1), white) << "copies go on once pixels are kept again";
}

// Copies into and out of the window turn its rows around: every pixel of
// an odd-sized picture lands in place, and a copied part lands where it is
// put and leaves the rest of the window as it was.
TEST_F(GpuDeviceTest, WindowCopiesTurnRowsAroundPixelForPixel)
{
    // Odd sizes have a middle row and column, where an error of one in turning the rows around
    // would show.
    constexpr uint32_t kW = 9, kH = 7;
    std::vector<uint32_t> texels(kW * kH);
    for (uint32_t i = 0; i < kW * kH; ++i)
        texels[i] = 0xFF000000u | ((i * 0x030507u + 0x102030u) & 0xFFFFFFu);
    // The 63 texels are all different: the largest sum, 62 * 0x030507 + 0x102030, is 13326306 and
    // stays below 2^24, so the mask cuts nothing off. A pixel in the wrong place can thus not pass
    // by chance.
    const auto texel = [&](uint32_t x, uint32_t y) { return texels[y * kW + x]; };
    // The back buffer stores blue first.
    const auto swapped = [](uint32_t rgba) {
        // Swaps the lowest and the third byte and keeps green and alpha: 0xFF0000FF becomes
        // 0xFFFF0000.
        return (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFF) | ((rgba & 0xFF) << 16);
    };
    MakeImage(kW, kH, texels.data());
    MakeTarget(kW, kH);
    GpuSwapChain swapChain(gpu.device, gpu.window, kW, kH);
    GpuTexture2D* backBuffer = nullptr;
    ASSERT_EQ(swapChain.GetBuffer(&backBuffer), GPU_OK);
    GpuRenderTargetView* window = nullptr;
    ASSERT_EQ(gpu.device->CreateRenderTargetView(backBuffer, &window), GPU_OK);

    gpu.context->CopyResource(backBuffer, image);
    const std::vector<uint8_t> shown = gpu.ReadBack(backBuffer);
    ASSERT_EQ(shown.size(), kW * kH * 4u);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            EXPECT_EQ(Pixel(shown, kW, x, y), swapped(texel(x, y))) << "window pixel " << x << "," << y;

    // The way back is compared with the original texels without a swap, so the copy has to keep
    // the colours and not the bytes, as well as undo the turn of the rows.
    gpu.context->CopyResource(target, backBuffer);
    const std::vector<uint8_t> back = gpu.ReadBack(target);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            EXPECT_EQ(Pixel(back, kW, x, y), texel(x, y)) << "copied back " << x << "," << y;

    const float black[4] = {0, 0, 0, 1};
    gpu.context->ClearRenderTargetView(window, black);
    // The box spans columns 1 to 4 and rows 2 to 5, with the right and bottom ends excluded: 4 x 4
    // texels.
    const GpuBox part{1, 2, 0, 5, 6, 1};
    gpu.context->CopySubresourceRegion(backBuffer, 2, 1, image, &part);
    const std::vector<uint8_t> partly = gpu.ReadBack(backBuffer);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            // The part is put at (2, 1) and so covers columns 2 to 5 and rows 1 to 4. It was taken
            // from (1, 2), hence the source of a window pixel is (x - 1, y + 1): pixel (2, 1)
            // shows texel (1, 2). Everything around it must still be black.
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 5;
            EXPECT_EQ(Pixel(partly, kW, x, y), inside ? swapped(texel(x - 1, y + 1)) : 0xFF000000u)
                << "window pixel " << x << "," << y;
        }

    window->Release();
    backBuffer->Release();
}

// A whole copy of a texture whose last write was a clear is a clear of the
// destination: whatever wrote to the source after its clear still reaches
// the copy, into another texture and into the window alike.
TEST_F(GpuDeviceTest, AWholeCopyCarriesWhatWasWrittenAfterTheSourcesClear)
{
    MakeTarget(2, 2);
    const uint32_t white = 0xFFFFFFFF;
    MakeImage(1, 1, &white);
    SetTint(1, 1, 1, 1);
    const float green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1};
    constexpr uint32_t kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kRed = 0xFF0000FFu;
    // This texture plays two parts: the destination of the copy under test and, in two cases, the
    // cleared source of a copy into the target.
    GpuTexture2D* other = nullptr;
    GpuRenderTargetView* otherView = nullptr;
    ASSERT_EQ(gpu.device->CreateTexture2D(target->desc, nullptr, &other), GPU_OK);
    ASSERT_EQ(gpu.device->CreateRenderTargetView(other, &otherView), GPU_OK);
    // Three of the four pixels are enough to tell the cases apart: the point changes the top left,
    // the upload the top right and the copied corner the bottom right.
    struct Case
    {
        const char* name;
        std::function<void()> afterClear; // writes to the source (target) after its green clear
        uint32_t topLeft, topRight, bottomRight;
    };
    const Case cases[] = {
        {"nothing more", [] {}, kGreen, kGreen, kGreen},
        {"a drawn point",
         [&] {
             const Vertex point{-0.5f, 0.5f, 0, 0};
             Draw(GpuTopology::PointList, &point, 1);
         },
         white, kGreen, kGreen},
        {"an uploaded texel",
         [&] {
             // The box covers the one texel at column 1, row 0, the top right. The row pitch of 4
             // bytes is one texel.
             const GpuBox texel{1, 0, 0, 2, 1, 1};
             gpu.context->UpdateSubresource(target, 0, &texel, &kRed, 4);
         },
         kGreen, kRed, kGreen},
        {"a copied corner", [&] { gpu.context->CopySubresourceRegion(target, 1, 1, image, nullptr); }, kGreen, kGreen,
         white},
        {"a whole copy of a cleared texture",
         [&] {
             // The target takes on the blue of the other texture here. The loop then clears that
             // texture black before copying, so the target must have kept the blue itself and not
             // merely a reference to its source.
             gpu.context->ClearRenderTargetView(otherView, blue);
             gpu.context->CopyResource(target, other);
         },
         kBlue, kBlue, kBlue},
        {"a draw after a whole copy of a cleared texture",
         [&] {
             // The copy replaces the green by blue, and the point comes on top. Green in any pixel
             // would mean the first clear was still applied, and blue at the top left that the
             // point was lost.
             gpu.context->ClearRenderTargetView(otherView, blue);
             gpu.context->CopyResource(target, other);
             const Vertex point{-0.5f, 0.5f, 0, 0};
             Draw(GpuTopology::PointList, &point, 1);
         },
         white, kBlue, kBlue},
    };
    GpuSwapChain swapChain(gpu.device, gpu.window, 2, 2);
    GpuTexture2D* backBuffer = nullptr;
    ASSERT_EQ(swapChain.GetBuffer(&backBuffer), GPU_OK);
    // The back buffer stores blue first.
    const auto swapped = [](uint32_t rgba) {
        return (rgba & 0xFF00FF00u) | ((rgba >> 16) & 0xFF) | ((rgba & 0xFF) << 16);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gpu.context->ClearRenderTargetView(targetView, green);
        c.afterClear();
        const float black[4] = {0, 0, 0, 1};
        // Black is none of the expected colours, so pixels left from the previous case, or a copy
        // that did not happen, cannot pass.
        gpu.context->ClearRenderTargetView(otherView, black);
        gpu.context->CopyResource(other, target);
        const std::vector<uint8_t> copied = gpu.ReadBack(other);
        EXPECT_EQ(Pixel(copied, 2, 0, 0), c.topLeft);
        EXPECT_EQ(Pixel(copied, 2, 1, 0), c.topRight);
        EXPECT_EQ(Pixel(copied, 2, 1, 1), c.bottomRight);
        // The window gets the same copy, with its turned rows and swapped colours, so each case is
        // checked along both ways of copying.
        gpu.context->CopyResource(backBuffer, target);
        const std::vector<uint8_t> shown = gpu.ReadBack(backBuffer);
        EXPECT_EQ(Pixel(shown, 2, 0, 0), swapped(c.topLeft));
        EXPECT_EQ(Pixel(shown, 2, 1, 0), swapped(c.topRight));
        EXPECT_EQ(Pixel(shown, 2, 1, 1), swapped(c.bottomRight));
    }
    backBuffer->Release();
    otherView->Release();
    other->Release();
}

// A texture's clear is held back until its pixels are used; whatever reads
// it or writes a part of it afterwards finds every pixel that the clear and
// the later writes left, and a whole overwrite is not undone by the clear.
TEST_F(GpuDeviceTest, AHeldBackClearReachesWhateverUsesThePixelsAfterIt)
{
    MakeTarget(2, 2);
    // The depth texture is smaller than the target on purpose. In the case that binds both, a
    // clear done through their shared framebuffer would cover just one pixel and leave (1, 1) red.
    MakeDepth(1, 1);
    const uint32_t white = 0xFFFFFFFF;
    const std::vector<uint32_t> whiteImage(4, white);
    MakeImage(2, 2, whiteImage.data());
    SetTint(1, 1, 1, 1);
    const float green[4] = {0, 1, 0, 1}, blue[4] = {0, 0, 1, 1}, black[4] = {0, 0, 0, 1};
    constexpr uint32_t kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kBlack = 0xFF000000u;
    GpuTexture2D* other = nullptr;
    GpuRenderTargetView* otherView = nullptr;
    GpuShaderResourceView* targetResource = nullptr;
    ASSERT_EQ(gpu.device->CreateTexture2D(target->desc, nullptr, &other), GPU_OK);
    ASSERT_EQ(gpu.device->CreateRenderTargetView(other, &otherView), GPU_OK);
    ASSERT_EQ(gpu.device->CreateShaderResourceView(target, &targetResource), GPU_OK);
    const Vertex topLeftPoint{-0.5f, 0.5f, 0, 0};
    const Vertex quad[6] = {{-1, 1, 0, 0}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};
    // Red is the colour put under the clear before each case and is expected nowhere, so a red
    // pixel means the clear did not arrive.
    const std::vector<uint32_t> red(4, 0xFF0000FFu);
    struct Expected
    {
        uint32_t x, y, colour;
    };
    // A case returns the texture that must show the effect, which may be the target or the other
    // texture, and names two pixels of it to check.
    struct Case
    {
        const char* name;
        // Runs after the target's green clear; returns the texture to read.
        std::function<GpuTexture2D*()> use;
        Expected pixels[2];
    };
    const Case cases[] = {
        {"cleared again",
         [&] {
             gpu.context->ClearRenderTargetView(targetView, blue);
             return target;
         },
         {{0, 0, kBlue}, {1, 1, kBlue}}},
        {"sampled by a draw into another target",
         [&] {
             gpu.context->OMSetRenderTargets(1, &otherView, nullptr);
             gpu.context->ClearRenderTargetView(otherView, black);
             // With strength 0 the draw shows the sampled texture, so the other target turns green
             // only if the held clear reached the texels before they were sampled.
             SetTint(0, 0, 0, 0);
             Draw(GpuTopology::TriangleList, quad, 6, targetResource);
             return other;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
        {"drawn into beside a smaller depth view",
         [&] {
             gpu.context->OMSetRenderTargets(1, &targetView, depthView);
             gpu.context->ClearDepthStencilView(depthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
             Draw(GpuTopology::PointList, &topLeftPoint, 1);
             return target;
         },
         {{0, 0, white}, {1, 1, kGreen}}},
        {"drawn into with a second target cleared blue",
         [&] {
             GpuRenderTargetView* both[2] = {targetView, otherView};
             gpu.context->OMSetRenderTargets(2, both, nullptr);
             // Both targets have a clear held when the draw comes, in different colours. The other
             // one is read, at two pixels away from the point, and must be blue and not the green
             // of the first.
             gpu.context->ClearRenderTargetView(otherView, blue);
             Draw(GpuTopology::PointList, &topLeftPoint, 1);
             return other;
         },
         {{1, 0, kBlue}, {1, 1, kBlue}}},
        {"a corner of it copied out",
         [&] {
             gpu.context->ClearRenderTargetView(otherView, black);
             // One texel, the bottom right of the target, goes to the top left of the other
             // texture. The rest of that texture must keep its own black clear, which is held as
             // well when the copy arrives.
             const GpuBox corner{1, 1, 0, 2, 2, 1};
             gpu.context->CopySubresourceRegion(other, 0, 0, target, &corner);
             return other;
         },
         {{0, 0, kGreen}, {1, 1, kBlack}}},
        {"wholly overwritten by a copy, then drawn into",
         [&] {
             // The copy replaces all pixels, so the held green is out of date. The draw after it
             // would bring the clear out if it were still waiting, and pixel (1, 1) would turn
             // green instead of staying white.
             gpu.context->CopyResource(target, image);
             SetTint(0, 0, 1, 1);
             Draw(GpuTopology::PointList, &topLeftPoint, 1);
             return target;
         },
         {{0, 0, kBlue}, {1, 1, white}}},
        // A clear made real, then a write, then the same clear held again:
        // the texels no longer hold its colour, and it lands.
        {"made, drawn into and cleared green again",
         [&] {
             // The read-back uses the pixels and so makes the clear real. The three cases from
             // here on then change the texels by a draw, an upload or a copy before asking for the
             // same green.
             gpu.ReadBack(target);
             Draw(GpuTopology::PointList, &topLeftPoint, 1);
             gpu.context->ClearRenderTargetView(targetView, green);
             return target;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
        {"made, uploaded into and cleared green again",
         [&] {
             gpu.ReadBack(target);
             gpu.context->UpdateSubresource(target, 0, nullptr, red.data(), 8);
             gpu.context->ClearRenderTargetView(targetView, green);
             return target;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
        {"made, copied over and cleared green again",
         [&] {
             gpu.ReadBack(target);
             gpu.context->CopyResource(target, image);
             gpu.context->ClearRenderTargetView(targetView, green);
             return target;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
        {"made, then cleared blue and green again",
         [&] {
             gpu.ReadBack(target);
             // The blue clear is superseded before anything used the pixels. The green after it
             // equals what the texels held earlier, and the final picture must be green and not
             // the blue between.
             gpu.context->ClearRenderTargetView(targetView, blue);
             gpu.context->ClearRenderTargetView(targetView, green);
             return target;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
        {"read back while pixels are discarded",
         [&] {
             // Discarding is still on when the loop reads the texture back. The clear was asked
             // for before the switch, so it has to be in the result. The loop turns the switch off
             // afterwards.
             gpu.context->SetDiscardPixels(true);
             return target;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
        {"drawn into while pixels are discarded",
         [&] {
             // The draw is thrown away, but the clear that waited before it is not: the top left
             // must be green, neither white from the point nor red from below.
             gpu.context->SetDiscardPixels(true);
             Draw(GpuTopology::PointList, &topLeftPoint, 1);
             gpu.context->SetDiscardPixels(false);
             return target;
         },
         {{0, 0, kGreen}, {1, 1, kGreen}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases bind other targets and change the tint, so both are set again for each
        // case.
        gpu.context->OMSetRenderTargets(1, &targetView, nullptr);
        SetTint(1, 1, 1, 1);
        // Red where the clear did not land.
        gpu.context->UpdateSubresource(target, 0, nullptr, red.data(), 8);
        gpu.context->ClearRenderTargetView(targetView, green);
        GpuTexture2D* read = c.use();
        const std::vector<uint8_t> pixels = gpu.ReadBack(read);
        gpu.context->SetDiscardPixels(false);
        for (const Expected& e : c.pixels)
            EXPECT_EQ(Pixel(pixels, 2, e.x, e.y), e.colour) << "pixel " << e.x << "," << e.y;
    }
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
    targetResource->Release();
    otherView->Release();
    other->Release();
}

// A framebuffer clears only where all its attachments reach: a target bound
// with a smaller depth view is still cleared whole.
TEST_F(GpuDeviceTest, AClearReachesAllOfATargetBoundWithASmallerDepthView)
{
    MakeTarget(4, 4);
    MakeDepth(2, 2);
    gpu.context->OMSetRenderTargets(1, &targetView, depthView);
    const float green[4] = {0, 1, 0, 1};
    gpu.context->ClearRenderTargetView(targetView, green);
    // Pixel (3, 3) lies outside the 2 x 2 that target and depth view have in common.
    EXPECT_EQ(Pixel(gpu.ReadBack(target), 4, 3, 3), 0xFF00FF00u);
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
}

// Depth and stencil clears of the bound depth view, each part alone and both,
// seen through the tests of a later draw; a clear of one part keeps the other.
TEST_F(GpuDeviceTest, DepthAndStencilClearsOfTheBoundDepthViewTakeEffect)
{
    MakeDepthTestScene();
    // Each case starts from depth 1 and stencil 1.
    struct Case
    {
        uint32_t flags;
        float depth;
        uint8_t stencil;
        bool depthTest;   // passes where the depth is above the point's
        bool stencilTest; // passes where the stencil is 1
        bool drawn;
    };
    // The second case clears depth to 1 and passes stencil 0 without the stencil flag: the stencil
    // has to stay 1 for the point to be drawn. The fourth does the reverse, passing depth 0 with
    // the stencil flag alone, so the depth stays 1 and the point at 0.5 passes.
    const Case cases[] = {
        {GPU_CLEAR_DEPTH, 0.0f, 0, true, false, false},
        {GPU_CLEAR_DEPTH, 1.0f, 0, true, true, true},
        {GPU_CLEAR_STENCIL, 0.0f, 0, false, true, false},
        {GPU_CLEAR_STENCIL, 0.0f, 1, true, true, true},
        {GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0, false, true, false},
        {GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 0.0f, 1, true, false, false},
        {GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 1, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " depth " << c.depth << " stencil " << int(c.stencil));
        gpu.context->OMSetRenderTargets(1, &targetView, depthView);
        const float black[4] = {0, 0, 0, 1};
        gpu.context->ClearRenderTargetView(targetView, black);
        // This sets the known start, 1 and 1, since the case before may have left either part at
        // 0. The clear under test follows straight after it.
        gpu.context->ClearDepthStencilView(depthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 1);
        gpu.context->ClearDepthStencilView(depthView, c.flags, c.depth, c.stencil);
        GpuDepthStencilDesc desc;
        desc.depthEnable = c.depthTest;
        desc.stencilEnable = c.stencilTest;
        // Both faces get the same comparison. With the reference value 1 set below, a stencil of 1
        // passes and a stencil of 0 rejects the point.
        desc.frontFace.stencilFunc = GpuComparison::Equal;
        desc.backFace.stencilFunc = GpuComparison::Equal;
        GpuDepthStencilState* state = nullptr;
        ASSERT_EQ(gpu.device->CreateDepthStencilState(desc, &state), GPU_OK);
        gpu.context->OMSetDepthStencilState(state, 1);
        const Vertex point{-0.5f, 0.5f, 0, 0};
        Draw(GpuTopology::PointList, &point, 1);
        EXPECT_EQ(Pixel(gpu.ReadBack(target), 2, 0, 0), c.drawn ? 0xFFFFFFFFu : 0xFF000000u);
        // The state is taken off the context before the test gives up its reference, and the next
        // case starts from the default.
        gpu.context->OMSetDepthStencilState(nullptr, 0);
        state->Release();
    }
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
}

// A clear of a depth view to what its last clear left is left out until a
// draw writes depth or stencil: the clear after such a draw must still reach
// every texel, seen through a second draw that the old values would fail.
TEST_F(GpuDeviceTest, ADepthClearAfterADrawThatWroteDepthOrStencilTakesEffect)
{
    MakeDepthTestScene();
    GpuDepthStencilDesc depthWrites; // less, written: the point's 0.5 fails against itself
    GpuDepthStencilDesc stencilWrites;
    stencilWrites.depthEnable = false;
    stencilWrites.stencilEnable = true;
    stencilWrites.frontFace.stencilFunc = stencilWrites.backFace.stencilFunc = GpuComparison::Equal;
    // The test passes where the stencil equals the reference 0, and a drawn pixel is raised to 1.
    // A second draw at the same place therefore fails unless the stencil was cleared in between.
    stencilWrites.frontFace.stencilPassOp = stencilWrites.backFace.stencilPassOp = GpuStencilOp::IncrSat;
    const struct
    {
        const char* name;
        GpuDepthStencilDesc desc;
    } cases[] = {{"depth written", depthWrites}, {"stencil written", stencilWrites}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpuDepthStencilState* state = nullptr;
        ASSERT_EQ(gpu.device->CreateDepthStencilState(c.desc, &state), GPU_OK);
        gpu.context->OMSetRenderTargets(1, &targetView, depthView);
        gpu.context->OMSetDepthStencilState(state, 0);
        const float black[4] = {0, 0, 0, 1};
        const Vertex point{-0.5f, 0.5f, 0, 0};
        // The first round leaves depth 0.5 or stencil 1 at the point. The second asks for the very
        // same clear, to depth 1 and stencil 0; if it were left out as a repeat, 0.5 would not be
        // less than 0.5, or 1 not equal to 0, and the pixel would stay black.
        for (int round = 0; round < 2; ++round) {
            gpu.context->ClearRenderTargetView(targetView, black);
            gpu.context->ClearDepthStencilView(depthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
            Draw(GpuTopology::PointList, &point, 1);
            EXPECT_EQ(Pixel(gpu.ReadBack(target), 2, 0, 0), 0xFFFFFFFFu)
                << "round " << round << ": the clear before this draw was lost";
        }
        gpu.context->OMSetDepthStencilState(nullptr, 0);
        state->Release();
    }
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
}

// A frame handed to the rasteriser in parts: each draw is cut where its
// primitives meet, each cut part drawn from where the last one ended (the
// indexed draw's parts from their own indices), so the pixels are those of
// the whole draws. Every primitive lights a pixel of its own.
TEST_F(GpuDeviceTest, DrawsHandedOverInPartsLightThePixelsOfTheWholeDraws)
{
    constexpr uint32_t kSide = 16;
    const auto at = [](uint32_t index, float dx, float dy) {
        // Turns a pixel number and an offset within that pixel into clip space. Number 17 with
        // offsets of 0.5 is column 1, row 1, so both coordinates are 1.5 / 8 - 1 = -0.8125. Rows
        // are counted from the bottom here, which does not matter because two pictures made the
        // same way are compared.
        const float px = static_cast<float>(index % kSide) + dx, py = static_cast<float>(index / kSide) + dy;
        return Vertex{px / (kSide / 2.0f) - 1.0f, py / (kSide / 2.0f) - 1.0f, 0.5f, 0.5f};
    };
    struct Case
    {
        const char* name;
        GpuTopology topology;
        uint32_t perPrimitive;
        bool indexed;
    };
    // The number of vertices per primitive also selects how the vertices are built below; 0 marks
    // the strip, whose triangles share vertices.
    const Case cases[] = {
        {"points", GpuTopology::PointList, 1, false},       {"lines", GpuTopology::LineList, 2, false},
        {"triangles", GpuTopology::TriangleList, 3, false}, {"indexed triangles", GpuTopology::TriangleList, 3, true},
        {"strip", GpuTopology::TriangleStrip, 0, false}, // never cut
    };
    static const uint32_t white = 0xFFFFFFFF;
    MakeTarget(kSide, kSide);
    MakeImage(1, 1, &white);
    SetTint(1, 1, 1, 0);
    for (const Case& c : cases) {
        std::vector<Vertex> v;
        for (uint32_t pixel = 0; pixel < 60; ++pixel) {
            // The numbers run from 0 to 59 * 4 + 2 = 238, all different and below the 256 pixels
            // of the target, so no primitive hides the loss of another.
            const uint32_t index = pixel * 4 + pixel % 3; // spread over the target
            if (c.perPrimitive == 1)
                v.push_back(at(index, 0.5f, 0.5f));
            else if (c.perPrimitive == 2)
                v.insert(v.end(), {at(index, 0.0f, 0.5f), at(index, 1.0f, 0.5f)});
            else if (c.perPrimitive == 3)
                v.insert(v.end(), {at(index, 0.2f, 0.2f), at(index, 0.2f, 0.9f), at(index, 0.9f, 0.2f)});
        }
        if (c.perPrimitive == 0)
            for (uint32_t i = 0; i < 40; ++i)
                v.push_back(at((i / 2) * kSide / 4 + i % 2, 0.5f, i % 2 ? 0.2f : 0.8f));
        // The indexed draw takes its triangles back to front.
        std::vector<uint16_t> indices(c.indexed ? v.size() : 0);
        // Triangles come in reverse order while the corners within each keep theirs. With 180
        // indices the first three are 177, 178, 179, the next 174, 175, 176, and the last 0, 1, 2.
        // A part that used its vertex position instead of its index would draw other triangles.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(indices.size() - 3 - i / 3 * 3 + i % 3);
        GpuBuffer* indexBuffer = nullptr;
        if (c.indexed) {
            const GpuBufferDesc desc{static_cast<uint32_t>(indices.size() * 2), GpuUsage::Immutable,
                                     GPU_BIND_INDEX_BUFFER, 0};
            const GpuSubresourceData data{indices.data(), 0, 0};
            ASSERT_EQ(gpu.device->CreateBuffer(desc, &data, &indexBuffer), GPU_OK);
        }
        // The first picture comes from whole draws, the second from cut ones; both start from a
        // black target.
        std::vector<uint8_t> pictures[2];
        for (int cut = 0; cut < 2; ++cut) {
            const float black[4] = {0, 0, 0, 1};
            gpu.context->ClearRenderTargetView(targetView, black);
            // Seven is a multiple of neither 2 nor 3, so a cut made exactly there would split a
            // line or a triangle. Value 0 hands draws over whole.
            gpu.context->SetPartVertices(cut ? 7 : 0); // parts that end inside primitives
            Bind(c.topology, v.data(), static_cast<uint32_t>(v.size()));
            if (c.indexed)
                gpu.context->DrawIndexed(indexBuffer, static_cast<uint32_t>(indices.size()));
            else
                gpu.context->Draw(static_cast<uint32_t>(v.size()), 0);
            pictures[cut] = gpu.ReadBack(target);
        }
        // The setting belongs to the context and would otherwise carry over to the next case.
        gpu.context->SetPartVertices(0);
        if (indexBuffer)
            indexBuffer->Release();
        // Two black pictures would be equal as well. The whole draw must therefore light at least
        // one pixel per primitive, 60 in all, or 10 for the strip, before the comparison says
        // anything.
        size_t lit = 0;
        for (uint32_t p = 0; p < kSide * kSide; ++p)
            lit += Pixel(pictures[0], kSide, p % kSide, p / kSide) == white;
        EXPECT_GE(lit, c.perPrimitive ? 60u : 10u) << c.name << ": the whole draws light too few pixels to tell";
        EXPECT_EQ(pictures[1], pictures[0])
            << c.name << ": a draw handed over in parts lit other pixels than the whole draw";
    }
}

TEST_F(GpuDeviceTest, StateObjectsOfOneDescriptionAreSharedAndKept)
{
    GpuBlendDesc blend;
    blend.renderTarget.blendEnable = true;
    GpuBlendState* first = nullptr;
    ASSERT_EQ(gpu.device->CreateBlendState(blend, &first), GPU_OK);
    // After this the pointer is only compared, and it is still a living object because the device
    // keeps a reference of its own. That is also why the second request can return the same
    // address.
    first->Release(); // the device still holds it
    GpuBlendState* again = nullptr;
    ASSERT_EQ(gpu.device->CreateBlendState(blend, &again), GPU_OK);
    EXPECT_EQ(again, first);
    // One changed field must lead to a new object. Sharing by fewer fields than the whole
    // description would hand out a state that blends differently.
    blend.renderTarget.srcBlend = GpuBlend::SrcAlpha;
    GpuBlendState* other = nullptr;
    ASSERT_EQ(gpu.device->CreateBlendState(blend, &other), GPU_OK);
    EXPECT_NE(other, first);

    GpuSamplerDesc point;
    point.filter = GPU_FILTER_MIN_MAG_MIP_POINT;
    GpuSamplerState* samplers[2] = {};
    ASSERT_EQ(gpu.device->CreateSamplerState(point, &samplers[0]), GPU_OK);
    ASSERT_EQ(gpu.device->CreateSamplerState(point, &samplers[1]), GPU_OK);
    EXPECT_EQ(samplers[0], samplers[1]);
    // Each successful create call gives the caller a reference, even when it returns an object
    // handed out before. The two equal sampler pointers are therefore both released.
    for (GpuObject* object : {static_cast<GpuObject*>(again), static_cast<GpuObject*>(other),
                              static_cast<GpuObject*>(samplers[0]), static_cast<GpuObject*>(samplers[1])})
        object->Release();
}

TEST_F(GpuDeviceTest, ConstantBufferTablesMustMatchTheText)
{
    // Under std140 strength follows a 16-byte vec4 and so lies at byte 16. The table says 4, and
    // the error text has to name the variable, which helps to find the wrong entry.
    const GpuShaderVariable wrong[] = {{"tint", 0}, {"strength", 4}};
    const GpuConstantBufferInfo buffer[] = {{"Tint", 0, 32, wrong, 2}};
    GpuShaderCode code;
    code.glsl = kPixelText;
    code.constantBuffers = buffer;
    code.constantBufferCount = 1;
    GpuPixelShader* bad = nullptr;
    EXPECT_EQ(gpu.device->CreatePixelShader(code, &bad), GPU_E_INVALIDARG);
    EXPECT_NE(gpu.device->LastError().find("strength"), std::string::npos);
    code.constantBufferCount = 0; // a block without an entry
    EXPECT_EQ(gpu.device->CreatePixelShader(code, &bad), GPU_E_INVALIDARG);
    // A refused shader leaves the caller's pointer as it was, so there is nothing to release.
    EXPECT_EQ(bad, nullptr);
}

// The vertex shader also reads TEXCOORD0, which this layout does not supply. That has to be
// refused on creation, with the output pointer still null, rather than show up later as a draw
// with undefined coordinates.
TEST_F(GpuDeviceTest, InputLayoutMustCoverTheShaderInputs)
{
    const GpuInputElementDesc onlyPosition[] = {{"POSITION", 0, GpuFormat::R32G32_Float, 0, 0}};
    GpuInputLayout* partial = nullptr;
    EXPECT_EQ(gpu.device->CreateInputLayout(onlyPosition, 1, vs, &partial), GPU_E_INVALIDARG);
    EXPECT_EQ(partial, nullptr);
}

TEST(GpuStateTables, EveryValueTheBackEndUsesMaps)
{
    // 12 and 13 are left out of the list; 12 is checked below as a value without a counterpart,
    // which must give the invalid mark and not some neighbour's factor.
    for (uint32_t v : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 14u, 15u})
        EXPECT_NE(GpuBlend_GL(static_cast<GpuBlend>(v)), GPU_GL_INVALID) << v;
    EXPECT_EQ(GpuBlend_GL(GpuBlend::Zero), GLenum(GL_ZERO));
    EXPECT_EQ(GpuBlend_GL(GpuBlend::InvDestColor), GLenum(GL_ONE_MINUS_DST_COLOR));
    EXPECT_EQ(GpuBlend_GL(GpuBlend::BlendFactor), GLenum(GL_CONSTANT_COLOR));
    EXPECT_EQ(GpuBlend_GL(static_cast<GpuBlend>(12)), GPU_GL_INVALID);
    EXPECT_EQ(GpuComparison_GL(static_cast<GpuComparison>(0)), GPU_GL_INVALID);

    // The values of the enumeration start at 1, so the table is read at v - 1: 1 is GL_NEVER and 8
    // is GL_ALWAYS. Value 0 was shown above to be invalid.
    const GLenum compare[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    for (uint32_t v = 1; v <= 8; ++v)
        EXPECT_EQ(GpuComparison_GL(static_cast<GpuComparison>(v)), compare[v - 1]) << v;

    const GLenum stencil[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    for (uint32_t v = 1; v <= 8; ++v)
        EXPECT_EQ(GpuStencilOp_GL(static_cast<GpuStencilOp>(v)), stencil[v - 1]) << v;

    EXPECT_EQ(GpuAddress_GL(GpuAddress::Wrap), GLenum(GL_REPEAT));
    EXPECT_EQ(GpuAddress_GL(GpuAddress::Clamp), GLenum(GL_CLAMP_TO_EDGE));

    // OpenGL folds the choice between mip levels into the minifying filter, so min and mip bits
    // together pick one constant, while the magnifying filter depends on its own bit. Linear
    // magnifying alone thus leaves the minifying filter at nearest in both respects.
    struct FilterCase
    {
        uint32_t filter;
        GLenum min, mag;
    } filters[] = {{GPU_FILTER_MIN_MAG_MIP_POINT, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
                   {GPU_FILTER_MIN_MAG_MIP_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
                   {GPU_FILTER_MAG_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR},
                   {GPU_FILTER_MIN_LINEAR | GPU_FILTER_MIP_LINEAR, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST}};
    for (const FilterCase& c : filters)
    {
        EXPECT_EQ(GpuFilter_GL(c.filter).minFilter, c.min) << c.filter;
        EXPECT_EQ(GpuFilter_GL(c.filter).magFilter, c.mag) << c.filter;
    }
    EXPECT_TRUE(GpuFilter_GL(GPU_FILTER_ANISOTROPIC).anisotropic);
}
} // namespace

// The window standing in for a texture of its size: after a whole copy of
// the texture to the window, what is meant for the texture goes to the
// window, and each use the window cannot take gives the texture the
// window's pixels first, so that every reader sees what the texture alone
// would hold.
class WindowStandInTest : public GpuDeviceTest
{
protected:
    // Window and texture must be of the same size for the one to stand in for the other.
    static constexpr uint32_t kSize = 64;
    static constexpr uint32_t kRed = 0xFF0000FFu; // red as the texture stores it
    static constexpr uint32_t kBlack = 0xFF000000u;

    // The order matters: the chain and its view come first, then the target of the same size, then
    // the pair is made known to the context, and the whole copy at the end starts the standing in.
    // Tests therefore begin with it in force, the texture bound and both pictures black.
    void SetUp() override
    {
        GpuDeviceTest::SetUp();
        chain = std::make_unique<GpuSwapChain>(gpu.device, gpu.window, kSize, kSize);
        ASSERT_EQ(chain->GetBuffer(&backBuffer), GPU_OK);
        ASSERT_EQ(gpu.device->CreateRenderTargetView(backBuffer, &window), GPU_OK);
        MakeTarget(kSize, kSize); // cleared black, bound
        static const uint32_t white = 0xFFFFFFFF;
        MakeImage(1, 1, &white);
        gpu.context->SetWindowStandIn(target, window);
        gpu.context->CopyResource(backBuffer, target);
    }

    void TearDown() override
    {
        // The context is told to forget the pair before either half is released. The swap chain
        // then goes before the base class closes the device it was made with.
        gpu.context->SetWindowStandIn(nullptr, nullptr);
        gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
        window->Release();
        backBuffer->Release();
        chain.reset();
        GpuDeviceTest::TearDown();
    }

    // A solid square over the top-left quarter of the bound target.
    void RedQuarter()
    {
        SetTint(1, 0, 0, 1);
        // Clip -1 to 0 in x and 0 to 1 in y is the top-left quarter, pixels 0 to 31 each way.
        // Texture coordinates can all be 0, since strength 1 ignores the image.
        const Vertex quad[6] = {{-1, 1, 0, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {-1, 0, 0, 0}};
        Draw(GpuTopology::TriangleList, quad, 6);
    }

    // The texture's pixels as a copy to the window would show them, blue first.
    uint32_t Shown(const std::vector<uint8_t>& bgra, uint32_t x, uint32_t y)
    {
        // Swaps red and blue back, so that window pixels can be compared with the same constants
        // as the texture's: red is stored in the window as 0xFFFF0000 and comes out as kRed.
        const uint32_t p = Pixel(bgra, kSize, x, y);
        return (p & 0xFF00FF00u) | ((p >> 16) & 0xFF) | ((p & 0xFF) << 16);
    }

    std::unique_ptr<GpuSwapChain> chain;
    GpuTexture2D* backBuffer = nullptr;
    GpuRenderTargetView* window = nullptr;
};

TEST_F(WindowStandInTest, DrawingForTheTextureGoesToTheWindowAndThePresentCopiesNothing)
{
    ASSERT_TRUE(gpu.context->WindowStandsIn());
    RedQuarter();
    EXPECT_TRUE(gpu.context->WindowStandsIn());
    // Reading the window does not end the standing in; the copy that follows is made with it still
    // in force.
    const std::vector<uint8_t> before = gpu.ReadBack(backBuffer);
    EXPECT_EQ(Shown(before, 5, 5), kRed) << "the window shows the drawing before any copy";
    EXPECT_EQ(Shown(before, 40, 40), kBlack);
    gpu.context->CopyResource(backBuffer, target);
    EXPECT_TRUE(gpu.context->WindowStandsIn()) << "a copy of the texture to the window leaves it standing in";
    const std::vector<uint8_t> pixels = gpu.ReadBack(target);
    EXPECT_FALSE(gpu.context->WindowStandsIn()) << "reading the texture gives it the window's pixels";
    EXPECT_EQ(Pixel(pixels, kSize, 5, 5), kRed);
    // Pixels 31 and 32 are the last inside and the first outside the quarter. Checking both shows
    // that the window's pixels reach the texture without a shift or a turn of the rows.
    EXPECT_EQ(Pixel(pixels, kSize, 31, 31), kRed);
    EXPECT_EQ(Pixel(pixels, kSize, 32, 5), kBlack);
    EXPECT_EQ(Pixel(pixels, kSize, 5, 32), kBlack);
}

// Each use, made after a red quarter was drawn for the texture, ends the
// stand-in; the texture then holds the quarter, and drawing goes on into it.
enum class StandInEnd
{
    SamplingTheTexture,
    DrawingWithADepthTest,
    DrawingWithAShaderThatReadsItsPosition,
    DrawingIntoTheWindowItself,
    DrawingBesideASecondTarget,
    UploadingIntoTheTexture,
    ReadingTheTexture,
};

// GoogleTest accepts just letters, digits and underscores in the names of parameterised cases, so
// the enumerators serve as they are. The return at the end covers a value outside the enumeration.
const char* StandInEndName(StandInEnd use)
{
    switch (use) {
    case StandInEnd::SamplingTheTexture: return "SamplingTheTexture";
    case StandInEnd::DrawingWithADepthTest: return "DrawingWithADepthTest";
    case StandInEnd::DrawingWithAShaderThatReadsItsPosition: return "DrawingWithAShaderThatReadsItsPosition";
    case StandInEnd::DrawingIntoTheWindowItself: return "DrawingIntoTheWindowItself";
    case StandInEnd::DrawingBesideASecondTarget: return "DrawingBesideASecondTarget";
    case StandInEnd::UploadingIntoTheTexture: return "UploadingIntoTheTexture";
    case StandInEnd::ReadingTheTexture: return "ReadingTheTexture";
    }
    return "";
}

// Lights pixels in the upper half of its target by their position.
const char* kPositionPixelText = R"(#version 330 core
out vec4 colour;
void main() { colour = gl_FragCoord.y < 32.0 ? vec4(0.0, 1.0, 0.0, 1.0) : vec4(0.0, 0.0, 0.0, 1.0); }
)";

// Adds the parameter to the fixture, so that one test body runs once per use. The textures a use
// creates are kept in members, because they may stay bound until TearDown.
class WindowStandInEndTest : public WindowStandInTest, public ::testing::WithParamInterface<StandInEnd>
{
protected:
    // A small triangle in the bottom-right corner, away from the quarter.
    const Vertex corner[3] = {{0.5f, -0.5f, 0, 0}, {1, -0.5f, 0, 0}, {0.5f, -1, 0, 0}};

    // Another texture of the window's size, bound with the texture or drawn
    // into while sampling it.
    GpuRenderTargetView* Other()
    {
        GpuTexture2DDesc desc = target->desc;
        // ASSERT would not compile here, as it needs a function without a return value. A failure
        // is recorded and the view comes back as it is.
        EXPECT_EQ(gpu.device->CreateTexture2D(desc, nullptr, &other), GPU_OK);
        EXPECT_EQ(gpu.device->CreateRenderTargetView(other, &otherView), GPU_OK);
        return otherView;
    }

    // Performs one use and may leave other targets, shaders' constants or a depth view behind. The
    // calling test binds the texture and sets its tint again afterwards and does not rely on what
    // was bound.
    void Use(StandInEnd use)
    {
        switch (use) {
        case StandInEnd::SamplingTheTexture: {
            GpuRenderTargetView* view = Other();
            gpu.context->OMSetRenderTargets(1, &view, nullptr);
            GpuShaderResourceView* source = nullptr;
            ASSERT_EQ(gpu.device->CreateShaderResourceView(target, &source), GPU_OK);
            // Strength 0 turns the draw into a picture of the sampled texture, so the red quarter
            // shows up in the other texture only if the window's pixels were given back before
            // sampling.
            SetTint(0, 0, 0, 0);
            const Vertex quad[6] = {{-1, 1, 0, 0}, {1, 1, 1, 0},  {-1, -1, 0, 1},
                                    {1, 1, 1, 0},  {1, -1, 1, 1}, {-1, -1, 0, 1}};
            Draw(GpuTopology::TriangleList, quad, 6, source);
            const GpuShaderResourceView* none = nullptr;
            // The view is taken out of the slot before it is released, since the texture is drawn
            // into again later and must not be bound as a source then. The cast matches the
            // parameter's type.
            gpu.context->PSSetShaderResources(0, 1, const_cast<GpuShaderResourceView* const*>(&none));
            source->Release();
            const std::vector<uint8_t> sampled = gpu.ReadBack(other);
            EXPECT_EQ(Pixel(sampled, kSize, 5, 5), kRed) << "the sampled texture holds the quarter";
            break;
        }
        case StandInEnd::DrawingWithADepthTest:
            MakeDepth(kSize, kSize);
            gpu.context->OMSetRenderTargets(1, &targetView, depthView);
            // A new depth texture has no defined contents. The clear to 1 lets the triangle at
            // depth 0.5 pass.
            gpu.context->ClearDepthStencilView(depthView, GPU_CLEAR_DEPTH | GPU_CLEAR_STENCIL, 1.0f, 0);
            Draw(GpuTopology::TriangleList, corner, 3);
            break;
        case StandInEnd::DrawingWithAShaderThatReadsItsPosition: {
            GpuShaderCode code;
            code.glsl = kPositionPixelText;
            GpuPixelShader* position = nullptr;
            ASSERT_EQ(gpu.device->CreatePixelShader(code, &position), GPU_OK) << gpu.device->LastError();
            // The quad covers the right half, columns 32 to 63, and leaves the red quarter alone.
            // Rows above 32 come out green and the others black, so a shader run with the window's
            // opposite row order would light the lower half instead.
            const Vertex quad[6] = {{0, 1, 0, 0}, {1, 1, 0, 0},  {0, -1, 0, 0},
                                    {1, 1, 0, 0}, {1, -1, 0, 0}, {0, -1, 0, 0}};
            Bind(GpuTopology::TriangleList, quad, 6);
            // Bind sets the usual pixel shader, so the special one has to follow it. For the same
            // reason the draw is issued directly and not through Draw.
            gpu.context->PSSetShader(position);
            gpu.context->Draw(6, 0);
            // The usual shader replaces this one before it is released.
            gpu.context->PSSetShader(ps);
            position->Release();
            const std::vector<uint8_t> pixels = gpu.ReadBack(target);
            EXPECT_EQ(Pixel(pixels, kSize, 40, 5), 0xFF00FF00u) << "the upper half is lit, as in any texture";
            EXPECT_EQ(Pixel(pixels, kSize, 40, 40), kBlack);
            break;
        }
        case StandInEnd::DrawingIntoTheWindowItself:
            // Here the window's own view is bound, not the texture's. What is drawn is meant for
            // the window alone, so the texture must first receive the picture it had so far.
            gpu.context->OMSetRenderTargets(1, &window, nullptr);
            Draw(GpuTopology::TriangleList, corner, 3);
            break;
        case StandInEnd::DrawingBesideASecondTarget: {
            GpuRenderTargetView* views[2] = {targetView, Other()};
            // Binding the two targets is enough to end the standing in; no draw follows, and the
            // test checks the state right after.
            gpu.context->OMSetRenderTargets(2, views, nullptr);
            break;
        }
        case StandInEnd::UploadingIntoTheTexture: {
            const uint32_t black = kBlack;
            // One texel in the last corner, uploaded in the black it already has. The expected
            // picture stays the same, and a write to part of the texture still has to bring the
            // window's pixels over first.
            const GpuBox pixel{63, 63, 0, 64, 64, 1};
            gpu.context->UpdateSubresource(target, 0, &pixel, &black, 4);
            break;
        }
        case StandInEnd::ReadingTheTexture: gpu.ReadBack(target); break;
        }
    }

    // The textures made by this class are released before the base class closes the device.
    void TearDown() override
    {
        if (otherView)
            otherView->Release();
        if (other)
            other->Release();
        WindowStandInTest::TearDown();
    }

    GpuTexture2D* other = nullptr;
    GpuRenderTargetView* otherView = nullptr;
};

TEST_P(WindowStandInEndTest, GivesTheTextureWhatWasDrawnForIt)
{
    RedQuarter();
    // Drawing into the bound texture alone must not end the standing in, or the use below would
    // have nothing left to prove.
    ASSERT_TRUE(gpu.context->WindowStandsIn());
    Use(GetParam());
    EXPECT_FALSE(gpu.context->WindowStandsIn());
    gpu.context->OMSetRenderTargets(1, &targetView, nullptr);
    // The corners fall on pixel positions (24, 56), (32, 56) and (24, 64). Pixel (26, 58) lies
    // inside, well apart from the quarter and from the triangle that some uses draw.
    const Vertex dot[3] = {{-0.25f, -0.75f, 0, 0}, {0, -0.75f, 0, 0}, {-0.25f, -1, 0, 0}};
    SetTint(1, 0, 0, 1);
    Draw(GpuTopology::TriangleList, dot, 3);
    EXPECT_FALSE(gpu.context->WindowStandsIn()) << "drawing stays in the texture until the next whole copy";
    const std::vector<uint8_t> pixels = gpu.ReadBack(target);
    EXPECT_EQ(Pixel(pixels, kSize, 5, 5), kRed) << "the quarter drawn while the window stood in";
    EXPECT_EQ(Pixel(pixels, kSize, 26, 58), kRed) << "the drawing after";
    EXPECT_EQ(Pixel(pixels, kSize, 20, 40), kBlack);
    // A whole copy to the window makes both pictures equal again and so restarts the standing in.
    // The window must then show the drawing made before and after the interruption.
    gpu.context->CopyResource(backBuffer, target);
    EXPECT_TRUE(gpu.context->WindowStandsIn());
    const std::vector<uint8_t> shown = gpu.ReadBack(backBuffer);
    EXPECT_EQ(Shown(shown, 5, 5), kRed);
    EXPECT_EQ(Shown(shown, 26, 58), kRed);
}

// An enumerator added above is tested only once it is listed here as well. The lambda turns the
// value into the readable end of the test's name.
INSTANTIATE_TEST_SUITE_P(Uses, WindowStandInEndTest,
                         ::testing::Values(StandInEnd::SamplingTheTexture, StandInEnd::DrawingWithADepthTest,
                                           StandInEnd::DrawingWithAShaderThatReadsItsPosition,
                                           StandInEnd::DrawingIntoTheWindowItself,
                                           StandInEnd::DrawingBesideASecondTarget, StandInEnd::UploadingIntoTheTexture,
                                           StandInEnd::ReadingTheTexture),
                         [](const ::testing::TestParamInfo<StandInEnd>& param) {
                             return std::string(StandInEndName(param.param));
                         });

// While the window's picture is held, a whole clear of the texture leaves
// the window as it was and clears the texture alone.
TEST_F(WindowStandInTest, AHeldPictureStaysInTheWindowThroughAWholeClearOfTheTexture)
{
    RedQuarter();
    // The hold is set before the clear, which would otherwise go to the window as everything meant
    // for the texture does and wipe the picture. It is lifted straight after, and the pictures
    // stay apart.
    gpu.context->HoldWindowPicture(true);
    const float blue[4] = {0, 0, 1, 1};
    gpu.context->ClearRenderTargetView(targetView, blue);
    gpu.context->HoldWindowPicture(false);
    EXPECT_FALSE(gpu.context->WindowStandsIn());
    const std::vector<uint8_t> shown = gpu.ReadBack(backBuffer);
    EXPECT_EQ(Shown(shown, 5, 5), kRed);
    EXPECT_EQ(Shown(shown, 40, 40), kBlack);
    // The texture is blue where the window still shows red: the clear reached it directly, and the
    // window's old pixels were not copied over it.
    const std::vector<uint8_t> pixels = gpu.ReadBack(target);
    EXPECT_EQ(Pixel(pixels, kSize, 5, 5), 0xFFFF0000u);
}
