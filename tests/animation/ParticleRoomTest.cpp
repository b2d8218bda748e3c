// Particle systems in a running game: the builtins on a writer-made game of
// two rooms with layers and particle assets, systems shown by layer
// elements, moved by depth changes and carried across a room change.
#include "animation/particles/Builtins_Particles.h"
#include "animation/particles/ParticleEffects.h"
#include "animation/particles/ParticleLayers.h"
#include "base/support/ProcessState.h"
#include "runner/run/Run_RoomChange.h"
#include "runtime/registry/Run_NewRoom.h"
#include "tests/animation/ParticleFixture.h"
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataParticles.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/objects/ObjectLists.h"
#include "world/objects/ObjectTable.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Room_Life.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_PendingChanges.h"
#include "world/rooms/Room_Table.h"
#include "world/rooms/Run_Command_Room.h"

using namespace gamedata;

namespace
{
// Each test calls LoadGame itself and adds StartGame when it needs a live room, so a test can also
// run on the loaded assets alone. SetUp and TearDown deal with the globals that the game, the
// rooms and the particle tables leave behind.
class ParticleRoom : public GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // The room request and the running flag are process-wide, so they are set here and put
        // back in TearDown. A request left over from one test would otherwise still be pending in
        // the next.
        g_NewRoom = ROOM_CHANGE_NONE;
        g_RunnerProcess.running = 1;
        Particle_Reset();
    }

    void TearDown() override
    {
        // Particle systems refer to layer elements by id, so they are dropped while the rooms
        // holding those elements still exist. Rooms, object lists and objects follow, and the base
        // fixture is torn down after them.
        Particle_Reset();
        Room_FreeAll();
        ObjectLists_Free();
        Object_FreeAll();
        Function_Clear();
        g_NewRoom = ROOM_CHANGE_NONE;
        g_RunnerProcess.running = 0;
        GameDataTest::TearDown();
        // The layer mode is a global too. RegistrationFollowsTheLayerMode ends with it set to
        // true, so it has to be cleared for whichever test runs next.
        g_fFormat2 = false;
    }

    // Room 0 "first" has the assets layer "Effects" (depth 100) holding a
    // particle system of asset 0, and "Ground" (depth 0); room 1 "second"
    // has only "Back" (depth 300). Asset 0 lists emitters 3 and 7 of eight
    // streaming ones.
    void LoadGame(int32_t majorVersion = 2)
    {
        GameDataWriter w;
        HeaderDesc h;
        h.roomOrder = {0, 1};
        h.majorVersion = majorVersion;
        WriteHeader(w, h);
        w.AddStringTable();
        // All eight slots are filled, so an emitter's position, its number in the name and the
        // index used by the system asset agree: index 3 is "e3" and index 7 is "e7".
        std::vector<std::optional<ParticleEmitterDesc>> emitters;
        for (int i = 0; i < 8; ++i) {
            ParticleEmitterDesc e;
            e.name = "e" + std::to_string(i);
            e.number = 1;
            // Equal bounds leave the lifetime nothing to vary over. The info test reads the same
            // 1000 back as life_max.
            e.lifeMin = e.lifeMax = 1000.0f;
            emitters.push_back(e);
        }
        WriteParticleEmitters(w, emitters);
        // The 3 after the name comes back as xorigin in the info test, and the 1 is the draw order
        // that makes oldtonew false there.
        WriteParticleSystems(w, {ParticleSystemDesc{"pair", 3, 4, 1, {3, 7}}});
        RoomDesc first;
        first.name = "first";
        RoomLayerDesc effects = Layer("Effects", 10, 100);
        effects.type = 3;
        // The element shows asset 0 and stands at x 5, which the first test reads back from the
        // live element.
        effects.particleSystems = {LayerParticleSystemDesc{"fountain", 0, 5, 6}};
        first.layers = {effects, Layer("Ground", 11, 0)};
        RoomDesc second;
        second.name = "second";
        second.layers = {Layer("Back", 12, 300)};
        WriteRooms(w, {first, second});
        // A failed ASSERT macro leaves the enclosing function with a plain return, so helpers that
        // use one have to return void.
        ASSERT_TRUE(Load(w.Build())) << m_output;
    }

    // The ids given here are the ones scripts see: 10 is "Effects", 11 is "Ground" and 12 is
    // "Back". Tests use them directly, as in Num(11) for "Ground".
    static RoomLayerDesc Layer(const char* name, int32_t id, int32_t depth)
    {
        RoomLayerDesc layer;
        layer.name = name;
        layer.id = id;
        layer.depth = depth;
        return layer;
    }

    // Asking for a room and changing to it are two steps. No game step runs in these tests to
    // carry out the request, so the change is processed here at once, and the index check stops
    // the helper if it did not happen.
    static void GoToRoom(int32_t room)
    {
        Command_RoomGoto(room);
        Run_ProcessRoomChange();
        ASSERT_EQ(Room_CurrentIndex(), room);
    }

    // The search covers the current room only, so after GoToRoom the result is a layer of the new
    // room. Look it up again after a room change rather than keeping the earlier pointer.
    static const CLayer* LayerOf(int32_t system)
    {
        return Layer_FindById(Run_CurrentRoom, ParticleSystem_GetLayer(system));
    }
};

TEST_F(ParticleRoom, RoomElementShowsASystemMadeFromItsAsset)
{
    LoadGame();
    StartGame();
    // Nothing in the test creates a system. Starting the first room made it from the layer
    // element, and it got index 0 because the tables were reset in SetUp.
    ASSERT_TRUE(ParticleSystem_Exists(0));
    const CLayer* layer = LayerOf(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "Effects");
    const CParticleSystem& s = *ParticleSystem_Get(0);
    ASSERT_EQ(s.emitters.size(), 2u);
    // The asset lists emitters 3 and 7, but the live system with this draw order holds them the
    // other way round, so the first is e7. The info builtin keeps the asset's order and starts
    // with e3.
    EXPECT_STREQ(s.emitters[0].name, "e7");
    // System and element refer to each other by id, and both directions are checked: elementId
    // leads to the element, whose systemId leads back.
    const auto* element = static_cast<CLayerParticleSystemElement*>(Layer_FindElement(Run_CurrentRoom, s.elementId, nullptr));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->systemId, 0);
    EXPECT_EQ(element->x, 5.0f);
    // Not persistent: gone with the room.
    GoToRoom(1);
    EXPECT_FALSE(ParticleSystem_Exists(0));
}

TEST_F(ParticleRoom, ScriptSystemsArePersistentAndFollowTheirNamedLayer)
{
    LoadGame();
    StartGame();
    const double made = CallReal("part_system_create", {});
    ASSERT_GE(made, 0.0);
    const auto system = static_cast<int32_t>(made);
    // Without a layer argument the system lands at depth 0, which in this room is the depth of
    // "Ground".
    EXPECT_EQ(LayerOf(system)->depth, 0);
    EXPECT_EQ(CallReal("part_system_create", {Num(1)}), -1.0); // past the asset table

    // The lower-case name still finds "Effects", so layer names match without regard to case. The
    // second argument asks for persistence, which the room change below puts to the test.
    const auto onLayer = static_cast<int32_t>(CallReal("part_system_create_layer", {Str("effects"), Num(1)}));
    ASSERT_GE(onLayer, 0);
    EXPECT_STREQ(LayerOf(onLayer)->name, "Effects");
    EXPECT_EQ(ParticleSystem_Get(onLayer)->depth, 100.0f);
    EXPECT_EQ(CallReal("part_system_create_layer", {Str("Nowhere")}), -1.0);
    // With the persistence argument left out the system goes away with the room, just as it does
    // when 0 is passed on the next line.
    const auto transient = static_cast<int32_t>(CallReal("part_system_create_layer", {Str("Ground")}));
    // Here the layer is given by id rather than by name, and the third argument names asset 0,
    // which supplies the two emitters.
    const auto fromAsset = static_cast<int32_t>(CallReal("part_system_create_layer", {Num(11), Num(0), Num(0)}));
    EXPECT_EQ(ParticleSystem_Get(fromAsset)->emitters.size(), 2u);

    GoToRoom(1);
    EXPECT_TRUE(ParticleSystem_Exists(system));
    EXPECT_TRUE(ParticleSystem_Exists(onLayer));
    EXPECT_FALSE(ParticleSystem_Exists(transient));
    EXPECT_FALSE(ParticleSystem_Exists(fromAsset));
    // The second room was written with "Back" at depth 300 and nothing at depth 0, yet the
    // surviving system must still be given a layer there.
    EXPECT_NE(LayerOf(system), nullptr);
    // The new room had no "Effects": it is made at the system's depth.
    const CLayer* carried = LayerOf(onLayer);
    ASSERT_NE(carried, nullptr);
    EXPECT_STREQ(carried->name, "Effects");
    EXPECT_EQ(carried->depth, 100);
}

TEST_F(ParticleRoom, LayerAndDepthMovesPlaceTheElement)
{
    LoadGame();
    StartGame();
    const auto system = static_cast<int32_t>(CallReal("part_system_create", {}));
    // A layer name that isn't found returns -1 and leaves the system where it was, so its layer is
    // still the one at depth 0.
    EXPECT_EQ(CallReal("part_system_layer", {Num(system), Str("Missing")}), -1.0);
    EXPECT_EQ(LayerOf(system)->depth, 0);
    CallByName("part_system_layer", {Num(system), Str("EFFECTS")});
    EXPECT_EQ(CallReal("part_system_get_layer", {Num(system)}), 10.0);
    // Moving to a layer also takes over that layer's depth, so the system now reports 100 instead
    // of 0.
    EXPECT_EQ(ParticleSystem_Get(system)->depth, 100.0f);

    // A depth change waits for the pending-change pass.
    CallByName("part_system_depth", {Num(system), Num(77)});
    EXPECT_EQ(LayerOf(system)->depth, 100);
    Run_ProcessPendingChanges();
    // The room was written with layers at depths 100 and 0, so a depth of 77 shows that the pass
    // put the system on a layer matching its new depth.
    EXPECT_EQ(LayerOf(system)->depth, 77);
    // Clearing brings it back to depth 0.
    CallByName("part_system_clear", {Num(system)});
    // Unlike part_system_depth, the clear shows its effect on the layer without another
    // pending-change pass.
    EXPECT_EQ(LayerOf(system)->depth, 0);
    CallByName("part_system_destroy", {Num(system)});
    EXPECT_EQ(CallReal("part_system_exists", {Num(system)}), 0.0);
    // Asking for the layer of a destroyed system is answered with -1, not with the id of the layer
    // it last had.
    EXPECT_EQ(CallReal("part_system_get_layer", {Num(system)}), -1.0);
}

TEST_F(ParticleRoom, InfoDescribesTheAssetInItsListOrder)
{
    LoadGame();
    // No room is started, because the builtin reads the asset table and not a live system.
    // Everything below is reached through info, which stays in scope until the last read.
    TestValue info = CallByName("particle_get_info", {Num(0)});
    ASSERT_EQ(RValue_GetKind(info.get()), static_cast<uint32_t>(VALUE_OBJECT));
    ZqObjectBase* s = info->pObj;
    EXPECT_STREQ(RValue_GetStringText(s->FindMemberByName("name")), "pair");
    EXPECT_EQ(s->FindMemberByName("xorigin")->real, 3.0);
    // The kind is checked apart from the value, since a plain number 0 would pass the next check
    // just as well.
    EXPECT_EQ(RValue_GetKind(s->FindMemberByName("oldtonew")), static_cast<uint32_t>(VALUE_BOOL));
    EXPECT_EQ(s->FindMemberByName("oldtonew")->real, 0.0); // draw order 1: newest first
    const RValue* emitters = s->FindMemberByName("emitters");
    ASSERT_EQ(RValue_GetKind(emitters), static_cast<uint32_t>(VALUE_ARRAY));
    ASSERT_EQ(emitters->pArray->Length(), 2);
    ZqObjectBase* first = emitters->pArray->ElementAt(0)->pObj;
    EXPECT_STREQ(RValue_GetStringText(first->FindMemberByName("name")), "e3");
    ZqObjectBase* type = first->FindMemberByName("parttype")->pObj;
    // The type's ind equals the emitter's index in the game data, 3 for e3, and not its position 0
    // in this system's list.
    EXPECT_EQ(type->FindMemberByName("ind")->real, 3.0);
    EXPECT_EQ(type->FindMemberByName("life_max")->real, 1000.0);
    EXPECT_EQ(RValue_GetKind(type->FindMemberByName("additive")), static_cast<uint32_t>(VALUE_BOOL));

    // The game has a single system asset, so 1 is the first index past the table and gives
    // undefined instead of a struct.
    EXPECT_EQ(RValue_GetKind(CallByName("particle_get_info", {Num(1)}).get()), static_cast<uint32_t>(VALUE_UNDEFINED));
}

TEST_F(ParticleRoom, EffectParticlesAreClearedWhenARoomStarts)
{
    LoadGame();
    StartGame();
    CallByName("effect_create_above", {Num(EFFECT_FIREWORK), Num(10), Num(10), Num(0), Num(0xFFFFFF)});
    const int32_t above = Effect_System(true);
    // A firework with size argument 0 makes 75 particles at once. The count is taken before the
    // room change, so the later zero can't come from an effect that made nothing.
    EXPECT_EQ(ParticleSystem_ParticleCount(above), 75);
    GoToRoom(1);
    // The system itself outlives the room change and just its particles go, so the index in above
    // stays valid.
    EXPECT_TRUE(ParticleSystem_Exists(above));
    EXPECT_EQ(ParticleSystem_ParticleCount(above), 0);
}

TEST_F(ParticleRoom, RegistrationFollowsTheLayerMode)
{
    LoadGame();
    int32_t id = -1;
    EXPECT_TRUE(Function_Find("part_system_create_layer", id));
    const char* name = nullptr;
    TSLBuiltinFunction british = nullptr, american = nullptr;
    int32_t count = 0;
    // Both spellings must lead to the same function. id and name are reused between the lookups,
    // and the function pointers are kept apart for the comparison. The count of 7 belongs to the
    // American spelling, looked up last.
    Function_Find("part_type_colour_rgb", id);
    Function_GetEntry(id, name, british, count);
    Function_Find("part_type_color_rgb", id);
    Function_GetEntry(id, name, american, count);
    EXPECT_EQ(british, american);
    EXPECT_EQ(count, 7);
    // A missing type takes a setting silently.
    EXPECT_NO_THROW(CallByName("part_type_shape", {Num(40), Num(2)}));

    // The table is emptied before registering again, so the count covers the particle builtins
    // alone. Without layer mode there are 59, and with it 62: the difference is the three layer
    // functions looked up below.
    Function_Clear();
    g_fFormat2 = false;
    Builtins_RegisterParticles();
    EXPECT_EQ(g_BuiltinFunctionCount, 59);
    EXPECT_FALSE(Function_Find("part_system_create_layer", id));
    EXPECT_FALSE(Function_Find("part_system_get_layer", id));
    EXPECT_FALSE(Function_Find("part_system_layer", id));
    // The function stays registered without layer mode, but it gives -1 here, where no room has
    // been started.
    EXPECT_EQ(CallReal("part_system_create", {}), -1.0);
    Function_Clear();
    g_fFormat2 = true;
    Builtins_RegisterParticles();
    EXPECT_EQ(g_BuiltinFunctionCount, 62);
}
} // namespace
