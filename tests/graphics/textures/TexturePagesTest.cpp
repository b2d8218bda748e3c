/*
 * Tests the life of texture pages and their groups, from the chunks of a game file to pixels on a
 * render target. Most tests write a game file in memory, load it and follow its pages through
 * Texture_Get, the load manager's queued requests and the group status, running frames until the
 * queue is empty. Pages whose image lies outside the file are read from PNG files that the tests
 * write into a temporary folder, and a fallback texture stands in until they arrive. Further tests
 * make pages at run time, flush their device copies and ask which surface formats are supported.
 */
#include "graphics/textures/TexturePages.h"

#include "base/memory/MemoryManager.h"
#include "graphics/backend/SurfaceDepth.h"
#include "graphics/textures/Builtins_Textures.h"
#include "graphics/textures/CBitmap32.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tests/support/ImageTools.h"
#include "tests/support/ScopedFreeFileAccess.h"
#include "tests/support/ScopedTempDir.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataSprites.h"

#include <cstdio>
#include <fstream>

namespace
{
using Bytes = std::vector<uint8_t>;
using gamedata::TexturePageDesc;
using gamedata::TexturePageEntryDesc;
using gamedata::TextureGroupDesc;

// The words hold alpha in the top byte and red in the lowest, so on a little-endian machine
// 0xFF0000FF lies in memory as the RGBA bytes FF 00 00 FF.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFFFF0000;

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search moves on by one character after a hit, so overlapping hits count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

Bytes Solid(int width, int height, uint32_t colour)
{
    // The cast comes first so that the product is computed as size_t; a 3 x 2 image takes 24
    // bytes.
    Bytes rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], &colour, 4);
    return rgba;
}

TexturePageDesc PngPage(int width, int height, uint32_t colour)
{
    return gamedata::TexturePageFromPixels(Solid(width, height, colour), width, height);
}

// A packed page: the 12-byte header, then runs (0xFE = one literal pixel
// of three bytes, then a run of 0x41 + n - 1 ... as the decoder reads them).
Bytes PackedHeader(const char* magic, uint16_t width, uint16_t height, uint32_t length)
{
    // Four magic bytes, then width and height as 16 bits each and the length as 32 bits, low byte
    // first. Size 3 x 2 with length 21 gives 03 00 02 00 15 00 00 00 after the magic.
    Bytes h(magic, magic + 4);
    for (uint32_t v : {uint32_t(width), uint32_t(height)})
        h.insert(h.end(), {uint8_t(v), uint8_t(v >> 8)});
    for (int i = 0; i < 4; ++i)
        h.push_back(uint8_t(length >> (8 * i)));
    return h;
}

Bytes Fioq()
{
    const Bytes stream = {0xFE, 10, 20, 30, 0x41, 0x9B, 0xF1, 0x40, 0x00};
    // The length field counts the header as well: 12 + 9 bytes of stream = 21.
    Bytes image = PackedHeader("fioq", 3, 2, uint32_t(12 + stream.size()));
    image.insert(image.end(), stream.begin(), stream.end());
    return image;
}

Bytes TwoZoq(const Bytes& fioq)
{
    // Packs the complete "fioq" image, header included, with the bzip2 command line tool, which
    // must therefore be installed where the tests run. The scratch folder carries the data there
    // and back.
    ImageScratchDir dir;
    EXPECT_TRUE(ImageTool_WriteFile(dir.Path("page.fioq"), fioq.data(), fioq.size()));
    EXPECT_EQ(ImageTool_Run("bzip2 -c '" + dir.Path("page.fioq") + "' > '" + dir.Path("page.bz2") + "'"), 0);
    Bytes packed;
    EXPECT_TRUE(ImageTool_ReadFile(dir.Path("page.bz2"), &packed));
    // The length here is the size before packing, 21 for the image from Fioq, and not the number
    // of bytes that follow the header.
    Bytes image = PackedHeader("2zoq", 3, 2, uint32_t(fioq.size()));
    image.insert(image.end(), packed.begin(), packed.end());
    return image;
}

TexturePageDesc ExternalPage(int width, int height, uint32_t indexInGroup)
{
    // The data stays empty, which makes the page an external one: the file gives its size and its
    // place in the group, and the image comes from elsewhere. The descriptor's group field carries
    // that place, which the loaded slot shows as indexInGroup.
    TexturePageDesc page;
    page.width = uint32_t(width);
    page.height = uint32_t(height);
    page.group = indexInGroup;
    return page;
}

TexturePageEntryDesc EntryOn(int16_t page)
{
    // A one-pixel entry at the page's top left corner. The page is numbered as in the file, before
    // any shift to slot numbers.
    TexturePageEntryDesc e;
    e.w = e.h = e.cropWidth = e.cropHeight = e.ow = e.oh = 1;
    e.page = page;
    return e;
}

void WritePng(const std::string& path, int width, int height, uint32_t colour)
{
    const TexturePageDesc page = PngPage(width, height, colour);
    // A failed ASSERT_TRUE leaves this helper but not the test that called it, which then goes on
    // without the file.
    ASSERT_TRUE(ImageTool_WriteFile(path, page.data.data(), page.data.size()));
}

TextureGroupDesc ExternalGroup(const std::string& name, const ScopedTempDir& dir, std::vector<int32_t> pages,
                               int32_t loadType = 2)
{
    // A page's image is looked for in the directory under the group's name, an underscore, the
    // page's index in the group and the extension, so index 1 of "level" is level_1.png. WritePng
    // calls must use these names.
    TextureGroupDesc g;
    g.name = name;
    g.directory = dir.Path().string();
    g.extension = ".png";
    g.loadType = loadType;
    g.pages = std::move(pages);
    return g;
}

class TexturePagesTest : public GameDataGraphicsFixture
{
protected:
    // Draws the page's texture over the whole target.
    uint32_t DrawPage(const TexturePage* slot)
    {
        auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, slot->texture, 24, 6));
        for (int i = 0; i < 6; ++i)
            v[i] = {kFullQuad[i][0] / 8, kFullQuad[i][1] / 8, 0xFFFFFFFF, kFullQuad[i][0], kFullQuad[i][1], 0};
        // One pixel stands for the whole page, which is enough because the pages drawn in these
        // tests have a single colour.
        return Pixel(ReadTarget(), 4, 4);
    }

    bool Ready(int page) const
    {
        // A borrowed texture does not count, since a slot showing the fallback has a texture as
        // well and would look finished too early.
        const TexturePage* slot = Texture_GetSlot(page);
        return slot && slot->texture && !slot->borrowed;
    }

    // External pages are read from the test's temporary folder rather than
    // from beside a game file.
    ScopedFreeFileAccess freeAccess;
};

// Chunk orders the loader meets: groups and entries before the pages, and after.
class TexturePageForms : public TexturePagesTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TexturePageForms, EveryFormLoadsAndEntriesPointAtTheirPages)
{
    const Bytes pixel = Solid(1, 1, kRed);
    // This page takes slot 0, so the four pages of the file land in slots 1 to 4. Mixing up file
    // numbers and slot numbers would go unnoticed without it.
    ASSERT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 0) << "a page made before the file shifts its pages";
    ScopedTempDir dir;
    gamedata::GameDataWriter w;
    const auto pages = [&] {
        TexturePageDesc fioq, twoZoq;
        fioq.data = Fioq();
        twoZoq.data = TwoZoq(fioq.data);
        fioq.mipLevels = 3;
        gamedata::WriteTexturePages(w, {PngPage(2, 2, kRed), fioq, twoZoq, ExternalPage(4, 5, 7)});
    };
    const auto rest = [&] {
        // The missing second entry leaves a hole that keeps its index, so the entry on file page 1
        // is number 2. The last two name pages 4 and -1, both outside the file's 0 to 3.
        gamedata::WriteTexturePageEntries(w, {EntryOn(0), std::nullopt, EntryOn(1), EntryOn(2), EntryOn(3), EntryOn(4),
                                              EntryOn(-1)});
        gamedata::WriteTextureGroups(w, {ExternalGroup("gameplay", dir, {3}), ExternalGroup("__Zq__engine", dir, {0, 1})});
    };
    // The parameter picks the order in which the chunks are written: true puts the pages first.
    // Entries and groups must reach the same slots either way.
    if (GetParam())
        pages(), rest();
    else
        rest(), pages();
    ASSERT_TRUE(Load(w));

    ASSERT_EQ(g_NumTexturePages, 5);
    const int sizes[][2] = {{2, 2}, {3, 2}, {3, 2}, {4, 5}};
    for (int txtr = 0; txtr < 4; ++txtr)
    {
        const TexturePage* slot = Texture_GetSlot(txtr + 1);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->txtrIndex, txtr);
        EXPECT_EQ(slot->width, sizes[txtr][0]) << txtr;
        EXPECT_EQ(slot->height, sizes[txtr][1]) << txtr;
        EXPECT_EQ(slot->texture != nullptr, txtr < 3) << "an external page has no texture until it is loaded";
    }
    EXPECT_FLOAT_EQ(Texture_GetSlot(4)->texelWidth, 0.25f);
    // The 7 matches neither the page's slot nor its position in the file, so it can only have come
    // from the page's own field.
    EXPECT_EQ(Texture_GetSlot(4)->indexInGroup, 7);
    EXPECT_EQ(Texture_GetSlot(2)->texture->mipLevels, 3);
    EXPECT_TRUE(Texture_GetSlot(2)->texture->flags & TEX_MIPMAPPED);
    for (int page = 1; page <= 3; ++page)
    {
        // Loading gives these pages a texture, but whether the PNG, "fioq" and "2zoq" data can be
        // decoded shows only when the texture is prepared for the device.
        Graphics::PrepareTexture(Texture_GetSlot(page)->texture);
        EXPECT_TRUE(Texture_GetSlot(page)->texture->flags & TEX_RESIDENT) << "page " << page << " decodes";
    }

    // Valid page numbers go up by one for the slot taken beforehand: 0 becomes 1, 1 becomes 2 and
    // 3 becomes 4. Entry 5 already said 4 and would read 5 if it had been shifted too.
    EXPECT_EQ(EntryAt(0)->tp, 1);
    EXPECT_EQ(EntryAt(2)->tp, 2);
    EXPECT_EQ(EntryAt(4)->tp, 4);
    EXPECT_EQ(EntryAt(5)->tp, 4) << "a page field past the TXTR count stays as it is";
    EXPECT_EQ(EntryAt(6)->tp, -1);
    // Two messages for two entries, 5 and 6, whose page number is out of range.
    EXPECT_EQ(Occurrences(console.text, "what!!!!\n"), 2u);

    // Group page lists are shifted in the same way, so file page 3 is listed as slot 4.
    EXPECT_EQ(g_TextureGroups[0].pages[0], 4);
    EXPECT_EQ(Texture_GetSlot(4)->group, 0);
    EXPECT_EQ(Texture_GetSlot(2)->group, 1);
    // The group named "__Zq__engine" is marked internal and "gameplay" is not.
    EXPECT_EQ(Texture_GetSlot(2)->internalGroup, 1);
    EXPECT_EQ(Texture_GetSlot(4)->internalGroup, 0);
}

// Bool() supplies false and true, so the test runs once for each chunk order.
INSTANTIATE_TEST_SUITE_P(ChunkOrder, TexturePageForms, ::testing::Bool());

TEST_F(TexturePagesTest, ExternalPageLoadsOverFramesWithTheFallbackDrawnMeanwhile)
{
    ScopedTempDir dir;
    WritePng(dir / "gameplay_0.png", 4, 4, kBlue);
    gamedata::GameDataWriter w;
    gamedata::WriteTexturePages(w, {PngPage(1, 1, kGreen), ExternalPage(4, 4, 0)});
    // Entry 0 lies on the green page and serves the fallback image; the blue external page gets
    // slot 1. The colour read back thus tells which of the two was drawn.
    const gamedata::TexturePageEntries entries = gamedata::WriteTexturePageEntries(w, {EntryOn(0), EntryOn(1)});
    gamedata::WriteEmbeddedImages(w, entries, {{"__zq_fallbacktexture", 0}});
    gamedata::WriteTextureGroups(w, {ExternalGroup("gameplay", dir, {1})});
    ASSERT_TRUE(Load(w));

    // Two draws in one frame: one request, and the fallback stands in.
    TexturePage* first = Texture_Get(1, false, false, false, true);
    TexturePage* second = Texture_Get(1, false, false, false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(manager->PendingPageRequests(), 1);
    EXPECT_EQ(first->borrowed, 1);
    EXPECT_EQ(first->texture, Texture_GetSlot(0)->texture);
    EXPECT_EQ(DrawPage(first), kGreen);

    // Freeing the borrowing slot leaves the fallback's texture alone.
    Texture_Free(1);
    ASSERT_NE(Texture_GetSlot(0)->texture, nullptr);
    EXPECT_EQ(DrawPage(Texture_Get(0, false, false, false, true)), kGreen);

    int frames = 0;
    // No new Texture_Get for page 1 follows the Texture_Free above, so it is the request queued
    // earlier that fills the slot. The comma counts one frame for each call of the condition.
    ASSERT_TRUE(RunFramesUntil([&] { return ++frames, Ready(1) && manager->PendingPageRequests() == 0; }));
    EXPECT_GE(frames, 4) << "read, decode, upload and finish each take a frame of their own";
    const TexturePage* loaded = Texture_Get(1, false, false, false, true);
    EXPECT_EQ(loaded->borrowed, 0);
    EXPECT_EQ(loaded->width, 4);
    EXPECT_TRUE(loaded->texture->flags & TEX_RESIDENT);
    EXPECT_EQ(DrawPage(loaded), kBlue);
    EXPECT_NE(console.text.find("Loaded texture - " + (dir / "gameplay_0.png") + " - "), std::string::npos);
}

// With a fallback sprite set, a page that is not ready borrows the texture
// of the sprite's first frame; with none, or an index that names no sprite,
// the embedded fallback image stands in; once loaded the page draws itself.
TEST_F(TexturePagesTest, FallbackSpriteStandsInBeforeTheFallbackImage)
{
    ScopedTempDir dir;
    WritePng(dir / "gameplay_0.png", 4, 4, kBlue);
    gamedata::GameDataWriter w;
    // Each source has its own colour: green for the fallback image, red for the sprite's frame and
    // blue for the page itself, once loaded.
    gamedata::WriteTexturePages(w, {PngPage(1, 1, kGreen), PngPage(1, 1, kRed), ExternalPage(4, 4, 0)});
    const gamedata::TexturePageEntries entries = gamedata::WriteTexturePageEntries(w, {EntryOn(0), EntryOn(1)});
    gamedata::WriteEmbeddedImages(w, entries, {{"__zq_fallbacktexture", 0}});
    gamedata::WriteTextureGroups(w, {ExternalGroup("gameplay", dir, {2})});
    gamedata::SpriteDesc waitSprite;
    waitSprite.name = "spr_wait";
    waitSprite.frames = {1};
    gamedata::WriteSprites(w, entries, {waitSprite});
    ASSERT_TRUE(Load(w));

    manager->fallbackSprite = 0;
    TexturePage* waiting = Texture_Get(2, false, false, false, true);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->borrowed, 1);
    EXPECT_EQ(waiting->texture, Texture_GetSlot(1)->texture);
    EXPECT_EQ(DrawPage(waiting), kRed);

    for (int sprite : {-1, 7})
    {
        manager->fallbackSprite = sprite;
        waiting = Texture_Get(2, false, false, false, true);
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting->texture, Texture_GetSlot(0)->texture) << sprite;
        EXPECT_EQ(DrawPage(waiting), kGreen) << sprite;
    }

    // A valid fallback sprite is set again, so that the blue result shows the loaded page winning
    // over it.
    manager->fallbackSprite = 0;
    ASSERT_TRUE(RunFramesUntil([&] { return Ready(2) && manager->PendingPageRequests() == 0; }));
    const TexturePage* loaded = Texture_Get(2, false, false, false, true);
    EXPECT_EQ(loaded->borrowed, 0);
    EXPECT_EQ(DrawPage(loaded), kBlue);
}

// The coordinates scripts get for an entry are those of its own page, also
// while the page borrows a smaller fallback texture.
TEST_F(TexturePagesTest, EntryUVsUseTheOwnPageSizeWhileTheFallbackStandsIn)
{
    ScopedTempDir dir;
    WritePng(dir / "gameplay_0.png", 4, 8, kBlue);
    gamedata::GameDataWriter w;
    gamedata::WriteTexturePages(w, {PngPage(1, 1, kGreen), ExternalPage(4, 8, 0)});
    TexturePageEntryDesc far = EntryOn(1);
    far.x = 2;
    far.y = 4;
    far.w = far.cropWidth = 2;
    far.h = far.cropHeight = 4;
    far.ow = 4;
    far.oh = 8;
    const gamedata::TexturePageEntries entries = gamedata::WriteTexturePageEntries(w, {EntryOn(0), far});
    gamedata::WriteEmbeddedImages(w, entries, {{"__zq_fallbacktexture", 0}, {"far", 1}});
    gamedata::WriteTextureGroups(w, {ExternalGroup("gameplay", dir, {1})});
    ASSERT_TRUE(Load(w));
    const TexturePageEntry* entry = EmbeddedImage_Find("far", false)->entry;

    const auto uvs = [&] {
        TestValue array;
        Texture_EntryUVsResult(*array.get(), entry);
        std::vector<double> out;
        for (int32_t i = 0; i < array->pArray->Length(); ++i)
            out.push_back(array->pArray->ElementAt(i)->real);
        return out;
    };
    // The entry starts at (2, 4) on the 4 x 8 page: 2 / 4, 4 / 8, then 4 / 4 and 8 / 8, no offset,
    // and 2 / 4 and 4 / 8 of the frame. Divided by the size of the 1 x 1 fallback, the first value
    // would be 2.
    const std::vector<double> expected{0.5, 0.5, 1, 1, 0, 0, 0.5, 0.5};
    EXPECT_EQ(uvs(), expected);
    // Asking for the UVs was the first use of page 1, so that call itself put the fallback in
    // place and requested the page.
    ASSERT_EQ(Texture_GetSlot(1)->borrowed, 1);
    ASSERT_TRUE(RunFramesUntil([&] { return Ready(1) && manager->PendingPageRequests() == 0; }));
    EXPECT_EQ(uvs(), expected);
}

TEST_F(TexturePagesTest, GroupStatusMovesFromUnloadedThroughLoadingToFetchedAndBack)
{
    ScopedTempDir dir;
    WritePng(dir / "level_0.png", 2, 2, kRed);
    WritePng(dir / "level_1.png", 2, 2, kBlue);
    gamedata::GameDataWriter w;
    // The third page carries its image in the file and is the one page of "Default", which makes
    // that group one that cannot be unloaded.
    gamedata::WriteTexturePages(w, {ExternalPage(2, 2, 0), ExternalPage(2, 2, 1), PngPage(1, 1, kGreen)});
    TextureGroupDesc inFile;
    inFile.name = "Default";
    inFile.pages = {2};
    gamedata::WriteTextureGroups(w, {ExternalGroup("level", dir, {0, 1}), inFile, ExternalGroup("empty", dir, {})});
    ASSERT_TRUE(Load(w));

    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_UNLOADED);
    // With the last argument true the work is queued and the call returns false, though nothing
    // has failed; the status tells the two apart. The second argument decides how far the group
    // goes: true ends at fetched, false at loaded.
    EXPECT_FALSE(manager->LoadGroup(0, true, true)) << "a queued request reports nothing yet";
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_LOADING);
    EXPECT_FALSE(manager->LoadGroup(0, true, true)) << "one request per group";
    EXPECT_EQ(manager->PendingGroupRequests(), 1);
    ASSERT_TRUE(RunFramesUntil([&] { return manager->PendingGroupRequests() == 0; }));
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_FETCHED);

    // Unloading drops the pages' textures, and the group can be loaded again afterwards.
    EXPECT_TRUE(manager->UnloadGroup(0));
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_UNLOADED);
    EXPECT_EQ(Texture_GetSlot(0)->texture, nullptr);
    EXPECT_TRUE(manager->LoadGroup(0, false, false)) << "run at once, it reports the group loaded";
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_LOADED) << "loaded, not yet on the GPU";

    EXPECT_EQ(TextureGroup_GetStatus(1), TEXTUREGROUP_LOADED);
    // The refusal changes nothing: the page keeps its texture, as checked below.
    EXPECT_FALSE(manager->UnloadGroup(1));
    EXPECT_NE(console.text.find("TextureLoadManager::UnloadGroup(): Texture group Default is in WAD and can't be unloaded\n"),
              std::string::npos);
    EXPECT_NE(Texture_GetSlot(2)->texture, nullptr);

    // An empty group has no page left to load or upload, so a refresh counts it as fetched without
    // any request.
    TextureGroup_RefreshStatus(2);
    EXPECT_EQ(TextureGroup_GetStatus(2), TEXTUREGROUP_FETCHED) << "an empty group";
    // Groups 0 to 2 exist, so 3 gets the status -1 and a load that fails with a message.
    EXPECT_EQ(TextureGroup_GetStatus(3), -1);
    EXPECT_FALSE(manager->LoadGroup(3, false, false));
    EXPECT_NE(console.text.find("TextureLoadManager::LoadGroup(): Texture group with index 3 not found\n"),
              std::string::npos);
}

TEST_F(TexturePagesTest, MissingPageFileFailsItsGroup)
{
    ScopedTempDir dir;
    WritePng(dir / "broken_0.png", 2, 2, kRed);
    gamedata::GameDataWriter w;
    // The second page belongs to broken_1.png, which is never written.
    gamedata::WriteTexturePages(w, {ExternalPage(2, 2, 0), ExternalPage(2, 2, 1)});
    gamedata::WriteTextureGroups(w, {ExternalGroup("broken", dir, {0, 1})});
    ASSERT_TRUE(Load(w));

    // The result is ignored because a queued load returns false in any case; the failure shows in
    // the page's loadError and the group's failed byte once the queue is empty.
    manager->LoadGroup(0, false, true);
    ASSERT_TRUE(RunFramesUntil([&] { return manager->PendingGroupRequests() == 0; }));
    EXPECT_EQ(Texture_GetSlot(1)->loadError, -1);
    // The error stays with the page that caused it. Its neighbour is without error, yet the group
    // as a whole remains unloaded.
    EXPECT_EQ(Texture_GetSlot(0)->loadError, 0);
    EXPECT_EQ(g_TextureGroups[0].failed, 1);
    EXPECT_EQ(TextureGroup_GetStatus(0), TEXTUREGROUP_UNLOADED);
    EXPECT_FALSE(manager->LoadGroup(0, false, false)) << "run at once it fails as well";
}

TEST_F(TexturePagesTest, AutomaticLoadingOffLoadsOnlyInternalGroupsAndCancelledRequestsStoreNothing)
{
    ScopedTempDir dir;
    WritePng(dir / "level_0.png", 2, 2, kRed);
    WritePng(dir / "__Zq__ui_0.png", 2, 2, kRed);
    gamedata::GameDataWriter w;
    // Each page is the first of its own group, so both have index 0 and the group names keep their
    // files apart.
    gamedata::WriteTexturePages(w, {ExternalPage(2, 2, 0), ExternalPage(2, 2, 0)});
    gamedata::WriteTextureGroups(w, {ExternalGroup("level", dir, {0}), ExternalGroup("__Zq__ui", dir, {1})});
    ASSERT_TRUE(Load(w));

    manager->automaticLoading = false;
    // With automatic loading off, using a page of an ordinary group queues nothing, and without a
    // fallback there is no texture to hand out either.
    EXPECT_EQ(Texture_Get(0, false, false, false, true), nullptr) << "no fallback in this file";
    EXPECT_EQ(manager->PendingPageRequests(), 0);
    // The internal group's page is requested in spite of the switch.
    Texture_Get(1, false, false, false, true);
    EXPECT_EQ(manager->PendingPageRequests(), 1);
    // Cancelling need not empty the list at once, so frames run until it is empty. The slot must
    // still be without a texture then, although its file exists.
    manager->CancelPageRequests(1, false);
    ASSERT_TRUE(RunFramesUntil([&] { return manager->PendingPageRequests() == 0; }));
    EXPECT_EQ(Texture_GetSlot(1)->texture, nullptr);

    EXPECT_TRUE(Texture_EnsureLoaded(0, false, true, true, false)) << "forced and synchronous: loaded at once";
    EXPECT_TRUE(Ready(0));
}

TEST_F(TexturePagesTest, FreedSlotsAreReusedLowestFirst)
{
    gamedata::GameDataWriter w;
    gamedata::WriteTexturePages(w, {PngPage(1, 1, kRed)});
    ASSERT_TRUE(Load(w));
    const Bytes pixel = Solid(1, 1, kRed);
    // Slot 0 belongs to the file's page, so pages made at run time start at 1.
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 1);
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 2);
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 3);
    // Slot 2 is freed before slot 1, yet 1 is handed out first below. Slot 0 is freed as well but
    // not handed out again: it loses its texture and stays reserved for the file's page.
    Texture_Free(2);
    Texture_Free(1);
    Texture_Free(0);
    EXPECT_EQ(Texture_GetSlot(0)->inUse, 1) << "a page of the file keeps its slot";
    EXPECT_EQ(Texture_GetSlot(0)->texture, nullptr);
    EXPECT_EQ(Texture_GetSlot(1), nullptr);
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 1);
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 2);
    // Slot 3 was not freed, so with 1 and 2 taken again the next page needs a new slot.
    EXPECT_EQ(Texture_CreateFromPixels(1, 1, pixel.data(), 4), 4);
}

TEST_F(TexturePagesTest, PagesFromImagesAndDeviceTexturesAndTheirLookups)
{
    ScopedTempDir dir;
    WritePng(dir / "level_0.png", 2, 2, kBlue);
    gamedata::GameDataWriter w;
    gamedata::WriteTexturePages(w, {ExternalPage(2, 2, 0)});
    gamedata::WriteTextureGroups(w, {ExternalGroup("level", dir, {0})});
    ASSERT_TRUE(Load(w));

    // The page keeps the image bytes and frees them with itself, so they are
    // handed over in a block of the memory manager.
    const TexturePageDesc png = PngPage(3, 2, kRed);
    auto* image = static_cast<uint8_t*>(MemoryManager::Alloc(png.data.size(), __FILE__, __LINE__, false));
    std::memcpy(image, png.data.data(), png.data.size());
    const int fromImage = Texture_CreateFromImage(image, uint32_t(png.data.size()));
    ASSERT_EQ(fromImage, 1);
    EXPECT_EQ(Texture_GetSlot(1)->width, 3);
    EXPECT_EQ(Texture_GetSlot(1)->texture->pageIndex, 1);
    EXPECT_EQ(Texture_CreateFromImage(png.data.data(), 3), -1) << "not an image";
    TextureRecord* target = Graphics::CreateTexture(16, 8, 0, TEXCREATE_RENDER_TARGET, kTextureFormatRGBA8);
    // The page is given as 10 x 8 on a texture of 16 x 8. The texel width follows the size passed
    // in, 1 / 10, and not the texture's 1 / 16.
    const int adopted = Texture_AddDeviceTexture(target, 10, 8);
    EXPECT_FLOAT_EQ(Texture_GetSlot(adopted)->texelWidth, 0.1f);
    EXPECT_FLOAT_EQ(Texture_GetUVWidth(adopted), 1.0f);
    EXPECT_EQ(Texture_GetGPUTexture(adopted), target);
    EXPECT_EQ(Texture_GetUVWidth(99), 1.0f) << "no page";

    EXPECT_EQ(TextureGroup_FindByPage(0), &g_TextureGroups[0]);
    // Page 1 was made at run time and belongs to no group.
    EXPECT_EQ(TextureGroup_FindByPage(1), nullptr);
    int index = -1;
    EXPECT_EQ(TextureGroup_FindByName("level", &index), &g_TextureGroups[0]);
    EXPECT_EQ(index, 0);
    // Group names are compared with regard to case.
    EXPECT_EQ(TextureGroup_FindByName("Level", &index), nullptr);

    EXPECT_EQ(Texture_GetGPUTexture(0), nullptr) << "not loaded yet";
    Texture_SetPriority(0, 5);
    Texture_Preload(0);
    EXPECT_EQ(manager->PendingPageRequests(), 1) << "one request for both";
    ASSERT_TRUE(RunFramesUntil([&] { return Ready(0) && manager->PendingPageRequests() == 0; }));
    EXPECT_NE(Texture_GetGPUTexture(0), nullptr);
}

TEST_F(TexturePagesTest, GroupAndEmbeddedImageChunksOfAnotherVersionAreRefused)
{
    gamedata::GameDataWriter w;
    gamedata::WriteTexturePages(w, {PngPage(1, 1, kRed)});
    const gamedata::TexturePageEntries entries = gamedata::WriteTexturePageEntries(w, {EntryOn(0)});
    TextureGroupDesc g;
    g.name = "Default";
    // The trailing 2 is the version written into the chunk; the other tests leave it out and get
    // one that the loader accepts. Both chunks carry it here, and the two counts below show that
    // each was refused, not just the first.
    gamedata::WriteTextureGroups(w, {g}, 2);
    gamedata::WriteEmbeddedImages(w, entries, {{"fallbacktexture", 0}}, 2);
    EXPECT_FALSE(Load(w));
    EXPECT_EQ(g_NumTextureGroups, 0);
    EXPECT_EQ(g_NumEmbeddedImages, 0);
    EXPECT_EQ(EmbeddedImage_GetFallback(), nullptr);
}

} // namespace

TEST_F(TexturePagesTest, RunTimePagesFromAlphaBytesBitmapsAndNothingDrawWhatTheyWereMadeFrom)
{
    // Alpha bytes become white pixels with that alpha, drawn blended over
    // the black target.
    const uint8_t alpha[3] = {0x00, 0x80, 0xFF};
    const int fromAlpha = Texture_CreateFromAlpha8(3, 1, alpha);
    const TexturePage* slot = Texture_GetSlot(fromAlpha);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->width, 3);
    uint32_t words[3];
    std::memcpy(words, slot->texture->pixels, sizeof words);
    // The alpha byte moves to the top of the word above three full colour bytes, so 0x80 becomes
    // 0x80FFFFFF.
    EXPECT_EQ(words[0], 0x00FFFFFFu);
    EXPECT_EQ(words[1], 0x80FFFFFFu);
    EXPECT_EQ(words[2], 0xFFFFFFFFu);
    const uint8_t half = 0x80;
    const uint32_t drawn = DrawPage(Texture_GetSlot(Texture_CreateFromAlpha8(1, 1, &half)));
    // White at alpha 0x80 over black gives about 0x80 in each colour channel; the tolerance of 1
    // allows for rounding in the blend. The lowest byte is red.
    EXPECT_NEAR(static_cast<int>(drawn & 0xFF), 0x80, 1) << std::hex << drawn;
    // A width of zero or missing bytes make no page and return -1.
    EXPECT_EQ(Texture_CreateFromAlpha8(0, 1, alpha), -1);
    EXPECT_EQ(Texture_CreateFromAlpha8(1, 1, nullptr), -1);

    // A bitmap's pixel words go to the page as they are.
    CBitmap32 bitmap(2, 2, 0);
    for (int i = 0; i < 4; ++i)
        bitmap.GetData()[i] = kGreen;
    const int fromBitmap = Texture_CreateFromBitmap32(&bitmap);
    ASSERT_NE(Texture_GetSlot(fromBitmap), nullptr);
    EXPECT_EQ(Texture_GetSlot(fromBitmap)->height, 2);
    EXPECT_EQ(DrawPage(Texture_GetSlot(fromBitmap)), kGreen);
    EXPECT_EQ(Texture_CreateFromBitmap32(nullptr), -1);

    // Empty pages: render targets take a depth buffer while the switch is on.
    struct EmptyCase
    {
        bool renderTarget, depthSwitch, depthBuffer;
    };
    // The first element names its type, which fixes the type of the list for the bare braces after
    // it. That case also shows that an ordinary texture gets no depth buffer even with the switch
    // on.
    for (const EmptyCase c : {EmptyCase{false, true, false}, {true, true, true}, {true, false, false}})
    {
        GR_Surface_SetDepthBufferEnabled(c.depthSwitch);
        const TexturePage* empty = Texture_GetSlot(Texture_CreateEmpty(5, 3, c.renderTarget, 0, kTextureFormatRGBA8));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->width, 5);
        EXPECT_EQ(empty->height, 3);
        EXPECT_FLOAT_EQ(empty->texelWidth, 0.2f);
        EXPECT_EQ(empty->texture->renderTarget, c.renderTarget);
        EXPECT_EQ((empty->texture->flags & TEX_DEPTH_BUFFER) != 0, c.depthBuffer) << c.renderTarget << c.depthSwitch;
        // Ordinary textures keep a block of pixels in main memory, while render targets have none.
        EXPECT_EQ(empty->texture->cpuBlock != nullptr, !c.renderTarget);
    }
    // The switch is global and the last case left it off, so it is turned on again for the tests
    // that follow.
    GR_Surface_SetDepthBufferEnabled(true);
}

TEST_F(TexturePagesTest, FlushingDropsDeviceCopiesThatAreMadeAgainWhenDrawn)
{
    const Bytes pixels = Solid(1, 1, kBlue);
    const TexturePage* page = Texture_GetSlot(Texture_CreateFromPixels(1, 1, pixels.data(), 4));
    ASSERT_EQ(DrawPage(page), kBlue);
    TextureRecord* kept = Graphics::CreateTexture(4, 4, 1, TEXCREATE_RENDER_TARGET | TEXCREATE_0x40, kTextureFormatRGBA8);
    // The page got its device copy by being drawn; this texture is not drawn, so it is prepared by
    // hand and the flush has something to drop or spare.
    Graphics::PrepareTexture(kept);
    ASSERT_NE(page->texture->part, nullptr);
    ASSERT_NE(kept->part, nullptr);

    // With false, textures created with flag 0x40 are spared; with true, further down, they lose
    // their device copy too. The page's pixels remain in memory, from which the next draw makes a
    // new copy.
    Texture_FlushAll(false);
    EXPECT_EQ(page->texture->part, nullptr);
    EXPECT_NE(kept->part, nullptr) << "textures made with 0x40 keep theirs";
    // The test's own render target went too: it is set again.
    Graphics_SetTarget(0, target);
    EXPECT_EQ(DrawPage(page), kBlue);
    Texture_FlushAll(true);
    EXPECT_EQ(page->texture->part, nullptr);
    EXPECT_EQ(kept->part, nullptr);
    Graphics_SetTarget(0, target);
    EXPECT_EQ(DrawPage(page), kBlue);
    // This texture belongs to no page slot, so the test frees it itself.
    Graphics::FreeTexture(kept);
}

TEST_F(TexturePagesTest, SurfaceFormatsThePlatformTakes)
{
    struct FormatCase
    {
        int format;
        bool withDevice, withoutDevice;
    };
    // Format 11 is the one whose answer depends on a device being present; the others give the
    // same answer with and without one.
    const FormatCase cases[] = {{6, true, true},   {9, true, true},   {10, true, true}, {11, true, false},
                                {12, true, true},  {13, true, true},  {14, true, true}, {15, true, true},
                                {0, false, false}, {7, false, false}, {8, false, false}, {16, false, false}};
    for (const FormatCase& c : cases)
        EXPECT_EQ(Texture_IsFormatSupported(c.format), c.withDevice) << c.format;
    GpuDevice* device = g_GraphicsDisplay.device;
    // The device pointer is global and must be put back before the test ends. EXPECT_EQ does not
    // leave the function on a failure, so the line that restores it is reached in either case.
    g_GraphicsDisplay.device = nullptr;
    for (const FormatCase& c : cases)
        EXPECT_EQ(Texture_IsFormatSupported(c.format), c.withoutDevice) << c.format;
    g_GraphicsDisplay.device = device;
}
