/*
 * Checks which functions the installed layer hooks put in the asset-kind, extension and
 * release-mode tables, and how lookups by name and index behave with other tables in their place.
 * HookTable<T>::Install replaces what Current() returns for the whole process, and
 * Asset_FindByName, Asset_GetName and Function_Find answer from the table in force. A test that
 * swaps a table must therefore call LayerHooks_Registries afterwards, which the fixture does in
 * TearDown and the resolver test does itself.
 */
#include "animation/curves/AnimCurveManager.h"
#include "animation/particles/ParticleAssets.h"
#include "animation/sequences/SequenceManager.h"
#include "animation/timelines/TimeLine_Table.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_VoiceControl.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/backend/Shaders.h"
#include "graphics/backend/VertexBuilders_Select.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/FontTable.h"
#include "platform/extension/Extension_Call.h"
#include "platform/extension/Extension_FindFunctionId.h"
#include "runner/registration/AssetKinds_Table.h"
#include "runner/layerhooks/LayerHooks.h"
#include "runner/layerhooks/LayerHooks_Registries.h"
#include "runtime/registry/AssetKinds.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/registry/Code_FunctionHooks.h"
#include "runtime/registry/Script_Main.h"
#include "world/backgrounds/Background_Table.h"
#include "world/objects/ObjectTable.h"
#include "world/paths/Path_Main.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One expected row of the asset-kind table, written out by hand so that a moved row or an
// exchanged function makes the test fail.
struct ExpectedKind
{
    AssetKind kind;
    int32_t (*find)(const char*);
    // Null for kinds that have no existence check: sequences, animation curves and particle
    // systems.
    bool (*exists)(int32_t);
    const char* (*name)(int32_t);
};

// The order a find by name tries the kinds: objects first.
const ExpectedKind kExpectedKinds[] = {
    {ASSET_OBJECT, Object_FindByName, Object_Exists, Object_Name},
    {ASSET_SPRITE, Sprite_Find, Sprite_Exists, Sprite_GetName},
    {ASSET_SOUND, Audio_FindSoundByName, Audio_SoundExists, Audio_GetSoundName},
    {ASSET_BACKGROUND, Background_Find, Background_Exists, Background_Name},
    {ASSET_PATH, Path_Find, Path_Exists, Path_Name},
    {ASSET_FONT, Font_FindByName, Font_Exists, Font_GetName},
    {ASSET_TIMELINE, TimeLine_Find, TimeLine_Exists, TimeLine_Name},
    {ASSET_SCRIPT, Script_FindByName, Script_Exists, Script_Name},
    {ASSET_ROOM, Room_Find, Room_Exists, Room_Name},
    {ASSET_SHADER, Shader_FindByName, Shader_Exists, Shader_GetName},
    {ASSET_SEQUENCE, Sequence_FindIndexByName, nullptr, Sequence_GetName},
    {ASSET_ANIMCURVE, AnimCurve_FindIndexByName, nullptr, AnimCurve_GetName},
    {ASSET_PARTICLESYSTEM, ParticleSystem_Find, nullptr, nullptr},
};

TEST(LayerHooksRegistriesTest, TheInstalledTablesAreTheUpperLayersOwn)
{
    // A second install, as a restarted runner does, changes nothing.
    Runner_InstallLayerHooks();

    const std::span<const AssetKindTable> kinds = HookTable<AssetKindList>::Current().kinds;
    // Comparing the data pointers shows that the hook refers to the table's own storage and not to
    // a copy with equal rows.
    EXPECT_EQ(kinds.data(), AssetKinds_Table().data());
    // Must stop the test on a mismatch, because the loop indexes kExpectedKinds by the installed
    // size and would read past its end if that were larger.
    ASSERT_EQ(kinds.size(), std::size(kExpectedKinds));
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].kind, kExpectedKinds[i].kind) << "position " << i;
        EXPECT_EQ(kinds[i].find, kExpectedKinds[i].find) << "kind " << kExpectedKinds[i].kind;
        EXPECT_EQ(kinds[i].exists, kExpectedKinds[i].exists) << "kind " << kExpectedKinds[i].kind;
        EXPECT_EQ(kinds[i].name, kExpectedKinds[i].name) << "kind " << kExpectedKinds[i].kind;
    }

    EXPECT_EQ(HookTable<ExtensionResolver>::Current().findFunctionId, &Extension_FindFunctionId);
    EXPECT_EQ(HookTable<ExtensionResolver>::Current().call, &Extension_Call);

    const std::span<const ReleaseModeListener> listeners = Function_ReleaseModeListeners();
    // Exactly one listener also shows that installing again does not append: a doubled entry would
    // give 2.
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0], &VertexBuilders_Select);
}

// Stand-in kinds: "shared" is both an object (3) and a background (4), "bg"
// only a background (9), "seq" a sequence (2) with a name but no existence
// check, "fx" a particle system (1) without names.
int32_t FindObject(const char* name) { return std::strcmp(name, "shared") == 0 ? 3 : -1; }
// "shared" gives 4 here and 3 as an object, so the index alone tells which kind answered first.
int32_t FindBackground(const char* name)
{
    return std::strcmp(name, "shared") == 0 ? 4 : std::strcmp(name, "bg") == 0 ? 9 : -1;
}
int32_t FindSequence(const char* name) { return std::strcmp(name, "seq") == 0 ? 2 : -1; }
int32_t FindParticles(const char* name) { return std::strcmp(name, "fx") == 0 ? 1 : -1; }
// Accepts 0 to 4. The background index 9 fails this check, yet a find of "bg" is expected to
// return it, so finds do not ask whether the asset exists.
bool ExistsBelowFive(int32_t index) { return index >= 0 && index < 5; }
const char* ObjectName(int32_t) { return "an object"; }
const char* BackgroundName(int32_t) { return "a background"; }
// With no existence check in its row, this function itself has to answer null for an unknown
// index.
const char* SequenceName(int32_t index) { return index == 2 ? "seq" : nullptr; }

// The hook keeps a span over these rows, so they need static storage: a local array would be gone
// while the table still pointed at it.
constexpr AssetKindTable kStandIns[] = {
    {ASSET_OBJECT, FindObject, ExistsBelowFive, ObjectName},
    {ASSET_BACKGROUND, FindBackground, ExistsBelowFive, BackgroundName},
    {ASSET_SEQUENCE, FindSequence, nullptr, SequenceName},
    {ASSET_PARTICLESYSTEM, FindParticles, nullptr, nullptr},
};

// Lets a test replace the asset kinds and change the data file's major version, both of them
// global, without affecting later tests.
class AssetKindLookupTest : public ::testing::Test
{
protected:
    void SetUp() override { m_savedMajor = g_GameHeader.majorVersion; }
    void TearDown() override
    {
        g_GameHeader.majorVersion = m_savedMajor;
        LayerHooks_Registries();
    }

    decltype(g_GameHeader.majorVersion) m_savedMajor{};
};

TEST_F(AssetKindLookupTest, FindsTryTheInstalledKindsInOrder)
{
    HookTable<AssetKindList>::Install({kStandIns});
    struct Case
    {
        const char* name;
        int major;
        int32_t index;
        int32_t kind;
    } const cases[] = {
        {"shared", 1, 3, ASSET_OBJECT}, // the first kind that has the name
        {"bg", 1, 9, ASSET_BACKGROUND},
        {"bg", 2, 9, ASSET_TILESET}, // newer data files call them tilesets
        {"seq", 2, 2, ASSET_SEQUENCE},
        {"fx", 2, 1, ASSET_PARTICLESYSTEM},
        {"nothing", 2, -1, 77}, // kind untouched
    };
    // The version is set per case because it decides the reported kind of a background: "bg" gives
    // index 9 both times, but ASSET_BACKGROUND with major 1 and ASSET_TILESET with major 2.
    for (const Case& c : cases) {
        g_GameHeader.majorVersion = c.major;
        // 77 is a marker set afresh for each case, so a failed find that wrote to the kind would
        // show.
        int32_t kind = 77;
        EXPECT_EQ(Asset_FindByName(c.name, &kind), c.index) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name << " " << c.major;
    }
    // A null name finds nothing, and the kind pointer may be null as well.
    EXPECT_EQ(Asset_FindByName(nullptr, nullptr), -1);
}

TEST_F(AssetKindLookupTest, NamesComeOnlyFromExistingAssetsOfKindsThatHaveNames)
{
    HookTable<AssetKindList>::Install({kStandIns});
    // Index 4 is the last that ExistsBelowFive accepts and 5 the first it refuses. ObjectName
    // answers for any index, so the null for 5 can come only from the existence check.
    EXPECT_STREQ(Asset_GetName(4, ASSET_OBJECT), "an object");
    EXPECT_EQ(Asset_GetName(5, ASSET_OBJECT), nullptr);
    EXPECT_STREQ(Asset_GetName(0, ASSET_TILESET), "a background");
    EXPECT_STREQ(Asset_GetName(2, ASSET_SEQUENCE), "seq");
    // Nothing checks existence here, so the null from SequenceName itself is passed on.
    EXPECT_EQ(Asset_GetName(3, ASSET_SEQUENCE), nullptr);
    // The row has no name function, so the lookup must test that pointer before calling it.
    EXPECT_EQ(Asset_GetName(1, ASSET_PARTICLESYSTEM), nullptr);
    EXPECT_EQ(Asset_GetName(0, ASSET_SPRITE), nullptr); // not installed
    EXPECT_EQ(Asset_GetName(0, 99), nullptr);
}

TEST_F(AssetKindLookupTest, WithNoKindsInstalledNothingIsFound)
{
    // An empty span is a valid table: finds return -1 and leave the kind alone, and names are
    // null.
    HookTable<AssetKindList>::Install({std::span<const AssetKindTable>{}});
    int32_t kind = 77;
    EXPECT_EQ(Asset_FindByName("shared", &kind), -1);
    EXPECT_EQ(kind, 77);
    EXPECT_EQ(Asset_GetName(0, ASSET_OBJECT), nullptr);
}

int32_t FindOnlyExtFn(const char* name) { return std::strcmp(name, "ext_fn") == 0 ? 7 : -1; }

TEST(ExtensionResolverTest, NamesResolveToExtensionIdsOnlyThroughTheResolver)
{
    int32_t id = 0;
    HookTable<ExtensionResolver>::Install({FindOnlyExtFn, Function_NoExtensionCall});
    EXPECT_TRUE(Function_Find("ext_fn", id));
    // The resolver's own index is offset by the extension base, so 7 becomes
    // FUNCTION_ID_EXTENSION_BASE + 7.
    EXPECT_EQ(id, FUNCTION_ID_EXTENSION_BASE + 7);

    // No extension layer above: the name names nothing.
    HookTable<ExtensionResolver>::Install(ExtensionResolver{});
    EXPECT_FALSE(Function_Find("ext_fn", id));
    // A failed find overwrites the id, here the one left by the find above, with -1.
    // Asset_FindByName differs: it leaves its kind output untouched.
    EXPECT_EQ(id, -1);

    // There is no fixture to restore the table, so the test does it and then checks that the real
    // resolver is back.
    LayerHooks_Registries();
    EXPECT_EQ(HookTable<ExtensionResolver>::Current().findFunctionId, &Extension_FindFunctionId);
}

} // namespace
