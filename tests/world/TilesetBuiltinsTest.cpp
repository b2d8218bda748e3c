// The tileset queries over writer-made tilesets whose images lie on a real
// page: texture values, coordinates, names and the info struct with the
// frames of animated tiles.
#include "base/gamedata/GameData_Header.h"
#include "graphics/textures/Builtins_Textures.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqObjectBase.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "animation/sequences/Builtins_LayerSequence.h"
#include "world/rooms/Builtins_Layer.h"
#include "world/rooms/Room_LoadChunks.h"

#include <string>
#include <vector>

using namespace gamedata;

namespace
{
// Loads three tilesets from a writer-made file into the background table, then calls the tileset
// functions by name through the table that registers them and checks the values they return. One
// tileset has animated tiles, one has no image and one has only still tiles, so each query meets
// both its normal and its fallback result. Texture values are also passed on to texture_get_uvs,
// which shows that the two groups of builtins agree on what a texture is.
constexpr const char* kNoTileset = "Trying to get texture from non-existing background.";

// Tileset 0 is the bottom right quarter of a 32 x 16 page, six 8 x 8 tiles
// with three frames each; tileset 1 has no image; tileset 2 shows each tile
// as itself.
class TilesetBuiltinsTest : public GameDataGraphicsFixture
{
protected:
    void SetUp() override
    {
        GameDataGraphicsFixture::SetUp();
        // The flag is global, so its old value is kept and put back in TearDown.
        savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
        // The variable map may already exist when this test runs. Only a map made here is freed in
        // TearDown, so one that belongs to someone else survives.
        ownsVariables = !Code_Variable_MapExists();
        if (ownsVariables)
            Code_Variable_Init(0, 0, 0);
        GameDataWriter w;
        WriteTexturePages(w, {TexturePageFromPixels(std::vector<uint8_t>(32 * 16 * 4, 0xFF), 32, 16)});
        TexturePageEntryDesc e;
        // The image spans x 16 to 32 and y 8 to 16 of the page, which gives texture coordinates
        // from 0.5 to 1 on both axes. The crop equals the full size, so nothing is trimmed.
        e.x = 16, e.y = 8, e.w = 16, e.h = 8;
        e.cropWidth = 16, e.cropHeight = 8, e.ow = 16, e.oh = 8;
        const TexturePageEntries entries = WriteTexturePageEntries(w, {e});
        BackgroundDesc tiles;
        tiles.name = "ts_animated";
        tiles.pageEntry = 0;
        tiles.tileWidth = tiles.tileHeight = 8;
        tiles.tileHSeparator = 1;
        tiles.tileVSeparator = 2;
        tiles.tileColumns = 2;
        tiles.frameCount = 3;
        tiles.tileCount = 6;
        // Comes back as 250 in frame_length_ms, a thousandth of the number stored here.
        tiles.frameLength = 250000;
        // The list is flat, with frameCount numbers for each tile: the frames of tile t start at t
        // * 3. A 0 ends the frames of a tile early.
        tiles.frames = {0, 0, 0, // tile 0: starts with 0
                        1, 1, 1, // tile 1: always itself
                        2, 3, 0, // tile 2: 2, 3
                        1, 2, 3, // tile 3: 1, 2, 3
                        4, 0, 7, // tile 4: itself up to the first 0
                        3, 0, 0}; // tile 5: 3
        BackgroundDesc blank;
        blank.name = "ts_blank";
        blank.hasEntry = false;
        // Copies the first tileset, so it shares its image, tile size and three frames per tile;
        // only the name, the tile count and the frames differ.
        BackgroundDesc still = tiles;
        still.name = "ts_still";
        still.tileCount = 2;
        // Tile 1 shows itself twice and then ends, which still counts as no animation.
        still.frames = {0, 0, 0, 1, 1, 0};
        WriteBackgrounds(w, {tiles, blank, still}, &entries);
        ASSERT_TRUE(Load(w));
        ASSERT_TRUE(ReadChunks("BGND", Background_LoadChunk));
        // Kept because the info struct reports this page as its texture, and the number is only
        // known after loading.
        page = EntryAt(0)->tp;
    }

    void TearDown() override
    {
        Background_FreeAll();
        if (ownsVariables)
            Code_Variable_Free();
        g_fFormat2 = savedFormat2;
        GameDataGraphicsFixture::TearDown();
    }

    // Calls a tileset builtin as the layer table registers it; the result
    // starts as the number -7 so that an untouched result shows.
    static TestValue Call(const char* name, const TestValue& tileset)
    {
        int32_t count = 0;
        const LayerBuiltinRow* rows = Layer_SequenceBuiltins(&count);
        TestValue result = Num(-7);
        RValue arg = *tileset.get();
        // A name that is not in the table calls nothing, and the result stays at -7.
        for (int32_t i = 0; i < count; ++i)
            if (std::string(rows[i].name) == name)
                rows[i].function(*result.get(), nullptr, nullptr, 1, &arg);
        return result;
    }

    static std::vector<double> Numbers(const RValue* array)
    {
        std::vector<double> out;
        // A fatal assertion cannot be used in a function that returns a value. The kind is
        // therefore tested again below, and a result that is no array gives an empty list instead
        // of being read as one.
        EXPECT_EQ(RValue_GetKind(array), static_cast<uint32_t>(VALUE_ARRAY));
        if (RValue_GetKind(array) != VALUE_ARRAY)
            return out;
        for (int32_t i = 0; i < array->pArray->Length(); ++i)
            out.push_back(array->pArray->ElementAt(i)->real);
        return out;
    }

    static std::vector<double> TextureUVs(const TestValue& texture)
    {
        // Goes through the registered texture builtin, so the value is judged just as a game's own
        // call would judge it. If the builtin is not registered the list is empty and the
        // comparisons fail.
        for (const DrawingBuiltin& row : Builtins_TextureTable())
            if (std::string(row.name) == "texture_get_uvs")
            {
                TestValue result = Undefined();
                RValue arg = *texture.get();
                row.function(*result.get(), nullptr, nullptr, 1, &arg);
                return Numbers(result.get());
            }
        return {};
    }

    static double Member(const TestValue& info, const char* name)
    {
        const RValue* v = info->pObj->FindMemberByName(name);
        EXPECT_NE(v, nullptr) << name;
        // The check above does not stop the test, so a missing member gives -999, a number none of
        // the tests expects.
        return v != nullptr ? v->real : -999;
    }

    static ZqObjectBase* Frames(const TestValue& info)
    {
        const RValue* v = info->pObj->FindMemberByName("frames");
        EXPECT_TRUE(v != nullptr && RValue_GetKind(v) == VALUE_OBJECT);
        // Null after a failed check, so callers assert on the pointer before they use it.
        return v != nullptr && RValue_GetKind(v) == VALUE_OBJECT ? v->pObj : nullptr;
    }

    bool savedFormat2 = false;
    bool ownsVariables = false;
    int page = -1;
};

TEST_F(TilesetBuiltinsTest, TextureIsTheTilesetsEntryOrItsTextureId)
{
    const TestValue texture = Call("tileset_get_texture", Num(0));
    ASSERT_EQ(RValue_GetKind(texture.get()), static_cast<uint32_t>(VALUE_PTR));
    // The value holds the address of the tileset's own entry, not of a copy.
    EXPECT_EQ(texture->ptr, Background_Data(0)->GetTexturePageEntry());
    // The first four numbers come from the page: 16 / 32, 8 / 16, 32 / 32 and 16 / 16.
    const std::vector<double> quarter{0.5, 0.5, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(TextureUVs(texture), quarter) << "the value is a live entry for the texture builtins";
    EXPECT_EQ(Numbers(Call("tileset_get_uvs", Num(0)).get()), quarter);

    const TestValue none = Call("tileset_get_texture", Num(1));
    ASSERT_EQ(RValue_GetKind(none.get()), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(none->v64, -1) << "no entry: the texture id";
    // Without an image the coordinates fall back to the whole texture.
    EXPECT_EQ(Numbers(Call("tileset_get_uvs", Num(1)).get()), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
}

TEST_F(TilesetBuiltinsTest, TextureAndUVsOfNoTilesetReportTheMissingBackground)
{
    for (const char* builtin : {"tileset_get_texture", "tileset_get_uvs"})
        for (double index : {-1.0, 3.0, 99.0})
        {
            // Calls twice: once to read the text of the error, then once with errors silenced to
            // see the value left behind. That value is -1, so the builtin did replace the starting
            // -7.
            EXPECT_EQ(ReportedError([&] { Call(builtin, Num(index)); }), kNoTileset) << builtin << index;
            TestValue result;
            EXPECT_TRUE(RaisedWhileSilenced([&] { result = Call(builtin, Num(index)); }));
            EXPECT_EQ(RValue_GetKind(result.get()), static_cast<uint32_t>(VALUE_REAL)) << builtin;
            EXPECT_EQ(result->real, -1.0) << builtin << index;
        }
}

TEST_F(TilesetBuiltinsTest, NameIsTheTilesetsName)
{
    EXPECT_STREQ(RValue_GetStringText(Call("tileset_get_name", Num(2)).get()), "ts_still");
    // A missing tileset has a placeholder name here, unlike the texture queries above, which raise
    // an error.
    EXPECT_STREQ(RValue_GetStringText(Call("tileset_get_name", Num(9)).get()), "<undefined>");
}

TEST_F(TilesetBuiltinsTest, InfoDescribesTheTilesAndTheFramesOfAnimatedTiles)
{
    const TestValue info = Call("tileset_get_info", Num(0));
    ASSERT_EQ(RValue_GetKind(info.get()), static_cast<uint32_t>(VALUE_OBJECT));
    // Width and height are those of the image on the page, 16 x 8, not of a single tile.
    const struct
    {
        const char* name;
        double value;
    } members[] = {{"width", 16},
                   {"height", 8},
                   {"texture", double(page)},
                   {"tile_width", 8},
                   {"tile_height", 8},
                   {"tile_horizontal_separator", 1},
                   {"tile_vertical_separator", 2},
                   {"tile_columns", 2},
                   {"tile_count", 6},
                   {"frame_count", 3},
                   {"frame_length_ms", 250}};
    for (const auto& m : members)
        EXPECT_EQ(Member(info, m.name), m.value) << m.name;
    ZqObjectBase* frames = Frames(info);
    ASSERT_NE(frames, nullptr);
    // Only animated tiles get a member. Tile 0 ends at once, tile 1 shows nothing but itself, and
    // tile 4 ends after its own number, so the 7 behind the 0 is never used.
    for (const char* still : {"0", "1", "4"})
        EXPECT_FALSE(frames->HasMember(still)) << "tile " << still;
    // Members are keyed by the tile number as text, and the closing zeros are dropped. Tile 5 has
    // a single frame but still counts as animated, because that frame is tile 3 and not itself.
    const struct
    {
        const char* tile;
        std::vector<double> frames;
    } animated[] = {{"2", {2, 3}}, {"3", {1, 2, 3}}, {"5", {3}}};
    for (const auto& a : animated)
    {
        ASSERT_TRUE(frames->HasMember(a.tile)) << "tile " << a.tile;
        EXPECT_EQ(Numbers(frames->FindMemberByName(a.tile)), a.frames) << "tile " << a.tile;
    }
}

TEST_F(TilesetBuiltinsTest, InfoOfStillTilesHasEmptyFramesAndNoTilesetLeavesTheResult)
{
    const TestValue still = Call("tileset_get_info", Num(2));
    ASSERT_EQ(RValue_GetKind(still.get()), static_cast<uint32_t>(VALUE_OBJECT));
    ZqObjectBase* frames = Frames(still);
    // The frames object exists even when no tile is animated, so a reader needs no null check
    // before looking up a tile.
    ASSERT_NE(frames, nullptr);
    for (const char* tile : {"0", "1"})
        EXPECT_FALSE(frames->HasMember(tile)) << "tile " << tile;

    const TestValue blank = Call("tileset_get_info", Num(1));
    ASSERT_EQ(RValue_GetKind(blank.get()), static_cast<uint32_t>(VALUE_OBJECT));
    EXPECT_EQ(Member(blank, "texture"), -1.0) << "no entry: the texture id";
    EXPECT_EQ(Member(blank, "tile_count"), 0.0);

    // Unlike the texture queries, this one neither raises an error nor writes a result for a
    // missing tileset, so the -7 set by Call remains.
    for (double index : {-1.0, 3.0})
    {
        const TestValue none = Call("tileset_get_info", Num(index));
        ASSERT_EQ(RValue_GetKind(none.get()), static_cast<uint32_t>(VALUE_REAL));
        EXPECT_EQ(none->real, -7.0) << index;
    }
}

// Tileset entries stop being texture values when their tileset goes.
TEST_F(TilesetBuiltinsTest, AFreedTilesetsEntryIsNoTextureValue)
{
    const TestValue texture = Call("tileset_get_texture", Num(0));
    // The value still holds the old address, so the texture builtin must recognise that the entry
    // is gone and not read through it. TearDown calls this function again, so it must also cope
    // with an empty table.
    Background_FreeAll();
    // The same whole-texture answer that a tileset without an image gives.
    EXPECT_EQ(TextureUVs(texture), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
}
} // namespace
