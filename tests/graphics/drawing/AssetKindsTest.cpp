/*
 * Checks the lookup between asset names and their index and kind, both directly and through the
 * asset_get builtins. The fixture loads two sprites and then adds an object that shares a name
 * with one of them, so a search has to choose between kinds. The last test pins the numeric kind
 * codes on their own, without the fixture.
 */
#include "runtime/registry/AssetKinds.h"
#include "graphics/drawing/Builtins_Assets.h"
#include "runtime/code/ValueConversion.h"
#include "world/objects/CObject.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/ValueTestSupport.h"
#include "world/objects/ObjectTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace
{

// Sprites "hero" and "spr_only", and object 0 also named "hero".
class AssetKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gamedata::GameDataWriter w;
        gamedata::SpriteDesc hero;
        // Takes sprite index 0, and the next one index 1. The object gets the same name below, so
        // the kind has to be checked along with the index.
        hero.name = "hero";
        hero.countInList = true;
        gamedata::SpriteDesc only;
        only.name = "spr_only";
        only.countInList = true;
        gamedata::WriteSprites(w, {}, {hero, only});
        ASSERT_TRUE(sprites.Load(w));
        Object_Init();
        object = Object_Add();
        Object_Find(object)->SetName("hero");
    }
    void TearDown() override { Object_FreeAll(); }

    // Finds the builtin by name in the table, runs it with one string argument and returns its
    // result as a number.
    static double Builtin(const char* builtin, const char* name)
    {
        TestValue arg = Str(name);
        TestValue result = Undefined();
        for (const DrawingBuiltin& row : Builtins_AssetTable())
            if (std::strcmp(row.name, builtin) == 0)
                row.function(result.v, nullptr, nullptr, 1, arg.get());
        return RValue_ToReal(&result.v);
    }

    SpriteFile sprites;
    int32_t object = -1;
};

TEST_F(AssetKindsTest, NamesAreFoundInKindOrderObjectsFirst)
{
    // 77 is no kind code, so it shows whether the lookup wrote to the variable.
    int32_t kind = 77;
    EXPECT_EQ(Asset_FindByName("hero", &kind), object);
    EXPECT_EQ(kind, ASSET_OBJECT);
    EXPECT_EQ(Asset_FindByName("spr_only", &kind), 1);
    EXPECT_EQ(kind, ASSET_SPRITE);
    kind = 77;
    EXPECT_EQ(Asset_FindByName("nothing", &kind), -1);
    EXPECT_EQ(kind, 77) << "untouched when nothing matches";

    EXPECT_EQ(Builtin("asset_get_index", "spr_only"), 1);
    EXPECT_EQ(Builtin("asset_get_type", "spr_only"), ASSET_SPRITE);
    EXPECT_EQ(Builtin("asset_get_type", "hero"), ASSET_OBJECT);
    EXPECT_EQ(Builtin("asset_get_index", "nothing"), -1);
    EXPECT_EQ(Builtin("asset_get_type", "nothing"), -1);
}

TEST_F(AssetKindsTest, NamesByKindAreNullWhereNoAssetIs)
{
    EXPECT_STREQ(Asset_GetName(1, ASSET_SPRITE), "spr_only");
    EXPECT_STREQ(Asset_GetName(object, ASSET_OBJECT), "hero");
    EXPECT_EQ(Asset_GetName(5, ASSET_SPRITE), nullptr);
    EXPECT_EQ(Asset_GetName(-1, ASSET_OBJECT), nullptr);
    // A deleted sprite's index stays valid to ask about, but has no name any more.
    Sprite_Delete(1);
    EXPECT_EQ(Asset_GetName(1, ASSET_SPRITE), nullptr);
    // 13 is a real kind with no assets here, 14 lies past the last kind and -1 is ASSET_NONE.
    for (int32_t kind : {13, 14, -1})
        EXPECT_EQ(Asset_GetName(0, kind), nullptr) << kind;
}

// The codes scripts see for asset types.
TEST(AssetKindNumbers, AreTheScriptCodes)
{
    const int32_t codes[] = {ASSET_NONE,   ASSET_OBJECT,     ASSET_SPRITE,   ASSET_SOUND,    ASSET_ROOM,
                             ASSET_BACKGROUND, ASSET_PATH,   ASSET_SCRIPT,   ASSET_FONT,     ASSET_TIMELINE,
                             ASSET_TILESET, ASSET_SHADER,    ASSET_SEQUENCE, ASSET_ANIMCURVE, ASSET_PARTICLESYSTEM};
    // The list starts with ASSET_NONE at -1, so entry 1, ASSET_OBJECT, is 0 and entry 14,
    // ASSET_PARTICLESYSTEM, is 13.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(codes)); ++i)
        EXPECT_EQ(codes[i], i - 1);
}

} // namespace
