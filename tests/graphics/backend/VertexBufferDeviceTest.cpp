/*
 * Checks two steps beneath drawing from a vertex buffer: the life of the device buffer (create,
 * fill, submit, release) and the translation of a vertex format into the input layout the device
 * reads. The first test draws and reads pixels back, while the second works on plain structs
 * without a fixture.
 */
#include "graphics/backend/VertexBufferDevice.h"
#include "graphics/backend/VertexFormat.h"
#include "tests/graphics/backend/GraphicsFixture.h"

namespace
{
using VertexBufferDeviceTest = GraphicsFixture;

TEST_F(VertexBufferDeviceTest, FrozenBufferDrawsAndAMissingFormatDoesNot)
{
    Vertex24 vertices[6];
    for (int i = 0; i < 6; ++i)
        vertices[i] = {0, 0, 0xFF0000FF, kFullQuad[i][0], kFullQuad[i][1], 0};
    VertexBufferGPU gpuBuffer;
    VertexBuffer_CreateD3DBuffer(gpuBuffer, 24, 6, 0);
    EXPECT_EQ(gpuBuffer.size, 6u * 24u);
    VertexBuffer_UpdateD3DBuffer(gpuBuffer, vertices, sizeof vertices + 100); // clipped to the buffer
    Graphics_ResetDrawCount();
    const uint64_t before = gpu.context->DrawCount();
    VertexBuffer_Submit(PRIM_TRIANGLELIST, 6, 0, 24, nullptr, &gpuBuffer);
    EXPECT_EQ(Graphics_GetDrawCount(), 1u);
    EXPECT_EQ(gpu.context->DrawCount(), before + 1);
    std::vector<uint8_t> pixels = ReadTarget();
    EXPECT_EQ(Pixel(pixels, 7, 7), 0xFF0000FFu);
    // Back to black, so that red left by the first draw can't be taken for the second, which must
    // draw nothing.
    Graphics::Clear(0xFF000000, 1.0f, 0, CLEAR_COLOUR);
    VertexBuffer_Submit(PRIM_TRIANGLELIST, 6, 0, 0x1000005, nullptr, &gpuBuffer);
    EXPECT_NE(console.text.find("Invalid vertex format: 0x1000005\n"), std::string::npos);
    EXPECT_NE(console.text.find("Draw failed due to invalid input layout\n"), std::string::npos);
    pixels = ReadTarget();
    EXPECT_EQ(Pixel(pixels, 7, 7), 0xFF000000u);
    VertexBuffer_ReleaseD3DBuffer(gpuBuffer);
    EXPECT_EQ(gpuBuffer.buffer, nullptr);
}

TEST(VertexFormatInputElements, SemanticsIndicesAndFormats)
{
    // Each row is offset, type, usage and the element's own bit. The sizes 12, 4, 8, 8, 4 and 16
    // add up to the stride 52 and the bits to 63. The last mask has bit 1 << usage set for each
    // usage present: 12 gives 4096.
    VertexElement elements[] = {{0, 3, 1, 1}, {12, 5, 2, 2}, {16, 2, 4, 4}, {24, 2, 4, 8}, {32, 6, 6, 16}, {36, 4, 12, 32}};
    VertexFormat format{0x1000000, 6, elements, nullptr, 63, 52, 2 | 4 | 16 | 64 | 4096};
    VertexFormat_BuildInputElements(format);
    ASSERT_NE(format.inputElements, nullptr);
    const GpuInputElementDesc* e = format.inputElements;
    EXPECT_STREQ(e[0].semanticName, "POSITION");
    EXPECT_EQ(e[0].format, GpuFormat::R32G32B32_Float);
    EXPECT_STREQ(e[1].semanticName, "COLOR");
    EXPECT_EQ(e[1].format, GpuFormat::R8G8B8A8_UNorm);
    EXPECT_STREQ(e[3].semanticName, "TEXCOORD");
    // Usage 4 occurs twice, so the index counts up under the shared name.
    EXPECT_EQ(e[2].semanticIndex, 0u);
    EXPECT_EQ(e[3].semanticIndex, 1u);
    EXPECT_EQ(e[3].alignedByteOffset, 24u);
    // These bytes reach the shader as whole numbers, unlike the colour, which is scaled to 0 to 1.
    EXPECT_EQ(e[4].format, GpuFormat::R8G8B8A8_UInt);
    EXPECT_STREQ(e[5].semanticName, "FOG");
    EXPECT_EQ(e[5].format, GpuFormat::R32G32B32A32_Float);
    VertexFormat_FreeInputElements(format);
    EXPECT_EQ(format.inputElements, nullptr);
}
} // namespace
