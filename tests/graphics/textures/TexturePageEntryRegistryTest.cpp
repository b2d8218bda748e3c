/*
 * Tests how a texture value held by a script is traced back to a texture page entry, and what the
 * texture builtins answer for it. A registry counts the holders of each entry and recognises an
 * address only while a holder is left. The first test works on the registry alone; the fixture
 * then loads a small sprite, gets its entry through sprite_get_texture and passes that value to
 * the UV, stage and texel width builtins. Deleting the sprite ends the entry's life, after which
 * the same value must behave like any unknown number.
 */
#include "graphics/backend/Builtins_GpuGroups.h"
#include "graphics/backend/Textures.h"
#include "graphics/drawing/Builtins_SpriteQuery.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/Builtins_Textures.h"
#include "graphics/textures/TexturePageEntryRegistry.h"
#include "runtime/registry/Code_Function.h"
#include "tests/graphics/textures/GameDataGraphicsFixture.h"
#include "tests/support/RegisteredBuiltin.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataSprites.h"

#include <span>
#include <string>
#include <vector>

namespace
{
// Gives the address as the integer that the registry looks up. The step through uintptr_t is
// needed because static_cast does not turn a pointer into an integer.
int64_t ValueOf(const void* p)
{
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p));
}

TEST(TexturePageEntryRegistry, AnEntryIsLiveWhileItHasHolders)
{
    TexturePageEntry entry{};
    // The address points to a real entry, but nobody has registered it, so the lookup refuses it.
    EXPECT_EQ(TexturePageEntry_FromValue(ValueOf(&entry)), nullptr);
    TexturePageEntry_Register(&entry);
    TexturePageEntry_Register(&entry); // a second holder, as a duplicated sprite borrows
    EXPECT_EQ(TexturePageEntry_FromValue(ValueOf(&entry)), &entry);
    TexturePageEntry_Unregister(&entry);
    EXPECT_EQ(TexturePageEntry_FromValue(ValueOf(&entry)), &entry) << "one holder is left";
    TexturePageEntry_Unregister(&entry);
    EXPECT_EQ(TexturePageEntry_FromValue(ValueOf(&entry)), nullptr);
    TexturePageEntry_Unregister(&entry); // more releases than holders change nothing
    // Registering null must not turn the value 0 into a live entry.
    TexturePageEntry_Register(nullptr);
    EXPECT_EQ(TexturePageEntry_FromValue(0), nullptr);
    EXPECT_EQ(TexturePageEntry_FromValue(ValueOf(&entry)), nullptr);
}

// A 4 x 2 page and a file sprite whose one frame is the page's bottom right
// quarter: x 2, y 1, 2 x 1 pixels, drawn at (1, 0) in a 4 x 2 frame.
class TextureValuesTest : public GameDataGraphicsFixture
{
protected:
    void SetUp() override
    {
        GameDataGraphicsFixture::SetUp();
        gamedata::GameDataWriter w;
        gamedata::WriteTexturePages(w, {gamedata::TexturePageFromPixels(std::vector<uint8_t>(4 * 2 * 4, 0xFF), 4, 2)});
        gamedata::TexturePageEntryDesc e;
        e.x = 2, e.y = 1, e.w = 2, e.h = 1;
        e.xOffset = 1, e.yOffset = 0, e.cropWidth = 2, e.cropHeight = 1;
        e.ow = 4, e.oh = 2;
        const auto entries = gamedata::WriteTexturePageEntries(w, {e});
        gamedata::SpriteDesc s;
        s.name = "sprQuarter";
        s.width = 4, s.height = 2;
        s.frames = {0};
        gamedata::WriteSprites(w, entries, {s});
        ASSERT_TRUE(Load(w));
        ASSERT_NE(Sprite_Data(0), nullptr);
        // The entry holds the page's slot number, which the tests use to compare against the
        // page's own texture.
        page = EntryAt(0)->tp;
        ASSERT_NE(Texture_Get(page, false, false, false, true), nullptr);
        // The function table is emptied and then filled with the shader builtins, because Staged
        // and TexelWidth call theirs by registered name. TearDown empties it again before the
        // fixture goes.
        Function_Clear();
        Builtins_RegisterShaders();
    }

    void TearDown() override
    {
        Function_Clear();
        GameDataGraphicsFixture::TearDown();
    }

    static TestValue Call(std::span<const DrawingBuiltin> table, const char* name, std::vector<RValue> args)
    {
        // A name that the table lacks leaves the result undefined, so a misspelt name shows up in
        // the caller's check of the result and not here.
        TestValue result = Undefined();
        for (const DrawingBuiltin& row : table)
            if (std::string(row.name) == name)
                row.function(*result.get(), nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return result;
    }

    static std::vector<double> UVs(const TestValue& texture)
    {
        const TestValue array = Call(Builtins_TextureTable(), "texture_get_uvs", {*texture.get()});
        std::vector<double> out;
        EXPECT_EQ(RValue_GetKind(array.get()), static_cast<uint32_t>(VALUE_ARRAY));
        // EXPECT_EQ records the failure but goes on, so this return keeps the loop from reading an
        // array that is not there. ASSERT_EQ cannot be used in a function that returns a value.
        if (RValue_GetKind(array.get()) != VALUE_ARRAY)
            return out;
        for (int32_t i = 0; i < array->pArray->Length(); ++i)
            out.push_back(array->pArray->ElementAt(i)->real);
        return out;
    }

    // The device texture bound at stage 1 after texture_set_stage(1, texture).
    static TextureRecord* Staged(const TestValue& texture)
    {
        CallRegistered("texture_set_stage", nullptr, nullptr, {*Num(1).get(), *texture.get()});
        return Graphics_GetDeviceStageTexture(1);
    }

    static double TexelWidth(const TestValue& texture)
    {
        return CallRegistered("texture_get_texel_width", nullptr, nullptr, {*texture.get()}).real;
    }

    TestValue SpriteTexture()
    {
        return Call(Builtins_SpriteQueryTable(), "sprite_get_texture", {*Num(0).get(), *Num(0).get()});
    }

    int page = -1;
};

TEST_F(TextureValuesTest, AnEntryFromSpriteGetTextureNamesItsPlaceAndItsPage)
{
    const TestValue texture = SpriteTexture();
    ASSERT_EQ(RValue_GetKind(texture.get()), static_cast<uint32_t>(VALUE_PTR));
    // Left 2 / 4, top 1 / 2, right (2 + 2) / 4 and bottom (1 + 1) / 2 come first, then the offset
    // (1, 0), then the share of the frame that is drawn, 2 / 4 and 1 / 2.
    EXPECT_EQ(UVs(texture), (std::vector<double>{0.5, 0.5, 1, 1, 1, 0, 0.5, 0.5}));
    EXPECT_EQ(Staged(texture), Texture_GetSlot(page)->texture);
    // One texel of the 4-pixel-wide page is 1 / 4 of its width.
    EXPECT_EQ(TexelWidth(texture), 0.25);
    // The same address as a number is the same entry.
    EXPECT_EQ(UVs(Int64(texture->v64)), (std::vector<double>{0.5, 0.5, 1, 1, 1, 0, 0.5, 0.5}));
}

// Values that are no live entry name no page: addresses of other memory (a
// copy of the sprite's entry that no asset holds among them), big numbers
// and pointers, and the entry of a sprite that has been deleted.
TEST_F(TextureValuesTest, AValueThatIsNoLiveEntryNamesNoPage)
{
    // Both the copy and the script value are taken while the sprite exists; the deletion below
    // then makes the value stale.
    const TexturePageEntry copy = *Sprite_Data(0)->GetFrameEntry(0);
    const uint8_t unrelated[64] = {};
    const TestValue sprites = SpriteTexture();
    ASSERT_TRUE(Sprite_Delete(0));
    std::vector<TestValue> values;
    values.push_back(Ptr(&copy));
    values.push_back(Ptr(unrelated));
    // 2 to the power of 40 is held exactly by a double, so the number reaches the builtin
    // unrounded.
    values.push_back(Num(double(int64_t{1} << 40)));
    values.push_back(Int64(int64_t{0x7FFF12345678}));
    values.push_back(Raw(VALUE_PTR, int64_t{1} << 47));
    values.push_back(Raw(VALUE_PTR, -2));
    values.push_back(Num(99999));
    values.push_back(Ptr(sprites->ptr));
    for (const TestValue& v : values)
    {
        // The answer for no page is the whole texture: corners (0, 0) and (1, 1), no offset and
        // full share.
        EXPECT_EQ(UVs(v), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1})) << v->v64;
        // The real page is bound first, so a null stage afterwards shows that the unknown value
        // cleared it and that it was not merely empty from the start.
        Staged(Num(page));
        EXPECT_EQ(Staged(v), nullptr) << v->v64;
        EXPECT_EQ(TexelWidth(v), 1.0) << v->v64;
    }
}
} // namespace
