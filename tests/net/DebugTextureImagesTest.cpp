// The debugger's texture images read back from the offscreen device: a
// surface cleared to one colour comes with its ids, size and RGBA bytes.
#include "graphics/backend/SurfaceTable.h"
#include "net/debugger/DebugPacket.h"
#include "net/debugger/DebugQuery.h"
#include "net/debugger/DebugState.h"
#include "tests/graphics/backend/GraphicsFixture.h"

#include <algorithm>
#include <cstring>

namespace
{
using DebugTextureImages = SizedGraphicsFixture<8>;

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

TEST_F(DebugTextureImages, ASurfaceComesWithItsPixels)
{
    const int32_t surface = GR_Surface_Create(4, 2, -1, kTextureFormatRGBA8);
    ASSERT_GE(surface, 0);
    TextureRecord* texture = GR_Surface_GetTextureRecord(surface);
    Graphics::Flush();
    Graphics_SetTarget(0, texture);
    Graphics::SetViewport(0, 0, 4, 2);
    Graphics::Clear(0xFF0000FFu, 1.0f, 0, CLEAR_COLOUR); // opaque red
    Graphics::Flush();
    Graphics_SetTarget(0, target);

    const uint32_t words[] = {2, static_cast<uint32_t>(surface), 0, 9999, 0};
    std::vector<uint8_t> request(sizeof words);
    std::memcpy(request.data(), words, sizeof words);
    DebugPacketReader reader(request.data(), request.size());
    std::vector<uint8_t> reply;
    DebugPacketWriter out(reply);
    ASSERT_TRUE(Debug_ReadCommand(18, out, reader));
    ASSERT_EQ(reply.size(), 4u + 20 + 32 + 4);
    EXPECT_EQ(U32At(reply, 0), 2u);
    EXPECT_EQ(U32At(reply, 4), static_cast<uint32_t>(GR_Surface_GetTexture(surface)));
    EXPECT_EQ(U32At(reply, 8), static_cast<uint32_t>(surface));
    EXPECT_EQ(U32At(reply, 12), 4u);
    EXPECT_EQ(U32At(reply, 16), 2u);
    EXPECT_EQ(U32At(reply, 20), 32u);
    for (size_t pixel = 0; pixel < 8; ++pixel)
        EXPECT_EQ(U32At(reply, 24 + pixel * 4), 0xFF0000FFu) << pixel;
    EXPECT_EQ(U32At(reply, 56), 0xFFFFFFFFu); // the unknown surface
    GR_Surface_Free(surface, true);
}
// The surface's id passes the number of surfaces (ids are not reused at
// once), however many the tests before made and freed.
TEST_F(DebugTextureImages, ThePausedDumpListsSurfacesWithTheirTextures)
{
    for (int i = 0; i < 2; ++i)
        GR_Surface_Free(GR_Surface_Create(4, 4, -1, kTextureFormatRGBA8), true);
    const int32_t surface = GR_Surface_Create(4, 4, -1, kTextureFormatRGBA8);
    ASSERT_GE(surface, 0);
    const uint32_t pair[2] = {static_cast<uint32_t>(surface), static_cast<uint32_t>(GR_Surface_GetTexture(surface))};
    const auto* first = reinterpret_cast<const uint8_t*>(pair);
    for (int32_t flags : {0, static_cast<int32_t>(kDebugStateTextures)})
    {
        std::vector<uint8_t> dump;
        DebugPacketWriter out(dump);
        VM_WriteExecutionState(out, flags);
        // The end: the texture pages, the surfaces, then the empty error text.
        ASSERT_GE(dump.size(), 5u + 8);
        const size_t end = dump.size() - 5;
        if (flags == 0)
        {
            EXPECT_EQ(U32At(dump, end - 4), 0u);
            EXPECT_EQ(U32At(dump, end - 8), 0u);
            continue;
        }
        const auto found = std::search(dump.begin(), dump.end(), first, first + sizeof pair);
        EXPECT_NE(found, dump.end()) << "the surface with its texture";
    }
    GR_Surface_Free(surface, true);
}
} // namespace
