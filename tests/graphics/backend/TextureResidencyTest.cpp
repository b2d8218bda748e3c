#include "tests/graphics/textures/GameDataGraphicsFixture.h"

namespace
{
using TextureResidencyTest = GameDataGraphicsFixture;

// A group's status follows its pages onto the GPU and off it, however the
// device part comes and goes.
TEST_F(TextureResidencyTest, GroupIsFetchedWhilePagesHaveDeviceParts)
{
    std::vector<uint8_t> red(2 * 2 * 4, 0xFF);
    gamedata::GameDataWriter w;
    gamedata::WriteTexturePages(w, {gamedata::TexturePageFromPixels(red, 2, 2)});
    gamedata::TextureGroupDesc inFile;
    inFile.name = "Default";
    inFile.pages = {0};
    gamedata::WriteTextureGroups(w, {inFile});
    ASSERT_TRUE(Load(w));
    TextureRecord* page = Texture_GetSlot(0)->texture;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->part, nullptr);
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_LOADED);

    Graphics::SetTexture(0, page); // drawing with it makes its device part
    ASSERT_NE(page->part, nullptr);
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_FETCHED);
    Graphics::SetTexture(0, nullptr);

    Graphics::FlushTexture(page);
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_LOADED);
    Graphics::PrepareTexture(page);
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_FETCHED);
}
} // namespace
