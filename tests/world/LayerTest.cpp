// Layers, layer elements and instances on layers, in rooms built by hand and
// in rooms read from writer-made game data files.
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceTable.h"
#include "base/memory/MemoryManager.h"
#include "tests/runner/GameDataFixture.h"
#include "tools/gamedata/GameDataRooms.h"
#include "runner/variables/Variable_BuiltIn_Init.h"
#include "runtime/registry/Variable_BuiltIn.h"
#include "world/backgrounds/Background_Table.h"
#include "world/instances/InstanceObject.h"
#include "world/rooms/LayerMoveList.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Instances.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_PendingChanges.h"
#include "world/rooms/Room_ReadLayers.h"
#include "world/rooms/Room_Table.h"

#include <memory>
#include <vector>

using namespace gamedata;

namespace {

// Object index for the hand-made instances; these tests define no object under it.
constexpr int32_t kNoObject = 9999;

// Follows the linked list from its head, so a comparison checks the order of the layers as well as
// which ones exist.
std::vector<int32_t> Depths(const CRoom& room)
{
    std::vector<int32_t> out;
    for (const CLayer* l = room.m_layers.head; l != nullptr; l = l->next)
        out.push_back(l->depth);
    return out;
}

// Same walk as Depths, but by id, which tells apart layers of equal depth.
std::vector<int32_t> Ids(const CRoom& room)
{
    std::vector<int32_t> out;
    for (const CLayer* l = room.m_layers.head; l != nullptr; l = l->next)
        out.push_back(l->id);
    return out;
}

// The layer system is on for these tests; instances are registered in the
// id table while they live.
class LayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
    }
    // The room goes first, while the instances its elements point to are still alive. The
    // instances then leave the id table before m_instances frees them, so the table keeps no
    // dangling pointer.
    void TearDown() override
    {
        m_room.reset();
        for (auto& instance : m_instances)
            Instance_IdTable().Delete(instance->m_id, instance.get());
        g_fFormat2 = m_savedFormat2;
    }

    // Makes an instance with the next id (200000, 200001 and so on) and registers it, but places
    // it on no layer. The fixture owns it, and the returned pointer stays valid when the vector
    // grows because only the unique_ptr moves.
    CInstance* Make(float depth, int32_t layerId = -1)
    {
        auto instance = std::make_unique<CInstance>(0.0f, 0.0f, 200000 + static_cast<int32_t>(m_instances.size()),
                                                    kNoObject, false);
        instance->m_depth = depth;
        instance->m_layerId = layerId;
        Instance_IdTable().Insert(instance->m_id, instance.get());
        m_instances.push_back(std::move(instance));
        return m_instances.back().get();
    }

    // Resolves the stored layer id through the room, so the result is null when that id names no
    // layer there.
    CLayer* LayerOf(const CInstance* instance) { return Layer_FindById(m_room.get(), instance->m_layerId); }

    std::unique_ptr<CRoom> m_room = std::make_unique<CRoom>();
    std::vector<std::unique_ptr<CInstance>> m_instances;
    bool m_savedFormat2 = false;
};

TEST_F(LayerTest, LayersStaySortedByDepthWithNewOnesAfterEqualDepths)
{
    CLayer* a = Layer_Create(m_room.get(), 100, "A");
    CLayer* b = Layer_Create(m_room.get(), 0, "B");
    CLayer* c = Layer_Create(m_room.get(), 100, "C");
    // B at 0 goes ahead of A at 100, and C, also at 100, goes behind A.
    EXPECT_EQ(Ids(*m_room), (std::vector<int32_t>{b->id, a->id, c->id}));
    EXPECT_GT(c->id, a->id);
    EXPECT_EQ(Layer_FindByName(m_room.get(), "c"), c);
    EXPECT_EQ(Layer_FindByName(m_room.get(), "none"), nullptr);

    // Smaller depth: before equal depths; greater: after them.
    CLayer* d = Layer_Create(m_room.get(), 50, "D");
    Layer_SetDepth(m_room.get(), d, 0, false);
    EXPECT_EQ(Ids(*m_room), (std::vector<int32_t>{d->id, b->id, a->id, c->id}));
    Layer_SetDepth(m_room.get(), d, 100, false);
    EXPECT_EQ(Ids(*m_room), (std::vector<int32_t>{b->id, a->id, c->id, d->id}));
    // A leaves the group at depth 100 for the end of the list; C and D keep their order.
    Layer_SetDepth(m_room.get(), a, 200, false);
    EXPECT_EQ(Ids(*m_room), (std::vector<int32_t>{b->id, c->id, d->id, a->id}));
}

TEST_F(LayerTest, InstanceByDepthGoesOnADynamicLayer)
{
    // This layer has the same whole depth as the first two instances. Placement that matched on
    // depth alone would wrongly choose it.
    CLayer* named = Layer_Create(m_room.get(), 10, "named");
    CInstance* first = Make(10.7f);
    CInstance* second = Make(10.2f);
    // Fractions are cut towards zero: 10.7 and 10.2 both give 10, and -0.5 gives 0, where rounding
    // down would give -1.
    CInstance* third = Make(-0.5f);
    for (CInstance* i : {first, second, third})
        Layer_AddInstance(m_room.get(), i);

    CLayer* layer = LayerOf(first);
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(layer, named);
    EXPECT_TRUE(layer->dynamic);
    EXPECT_EQ(layer->name, nullptr);
    EXPECT_EQ(layer->depth, 10);
    // Placement writes the layer's whole depth back to the instance, so the fraction of 10.7 is
    // lost.
    EXPECT_FLOAT_EQ(first->m_depth, 10.0f);
    EXPECT_EQ(LayerOf(second), layer);
    EXPECT_EQ(layer->elements.count, 2);
    EXPECT_EQ(LayerOf(third)->depth, 0);
    EXPECT_NE(first->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
    EXPECT_EQ(Room_GetInstanceLayerId(m_room.get(), first->m_id), layer->id);
    // The two layers at 10 are the named one and the dynamic one; the layer at 0 was made for the
    // third instance.
    EXPECT_EQ(Depths(*m_room), (std::vector<int32_t>{0, 10, 10}));

    // Placing an instance whose layer id names a layer ignores its depth.
    CInstance* onNamed = Make(77.0f, named->id);
    Layer_AddInstance(m_room.get(), onNamed);
    EXPECT_EQ(LayerOf(onNamed), named);
    EXPECT_FLOAT_EQ(onNamed->m_depth, 10.0f);

    // A second placement is refused.
    Layer_AddInstanceToLayer(m_room.get(), named, first);
    // The instance still belongs to its dynamic layer. Accepting the second placement would leave
    // two elements for one instance.
    EXPECT_EQ(LayerOf(first), layer);
}

TEST_F(LayerTest, DepthChangesReplaceInstances)
{
    CInstance* lone = Make(10.0f);
    Layer_AddInstance(m_room.get(), lone);
    CLayer* layer = LayerOf(lone);
    // The id is kept because the layer may be deleted later; after that only a lookup by id is
    // valid, not the pointer.
    const int32_t id = layer->id;

    // A small move of a lone instance moves its whole layer.
    lone->m_depth = 25.0f;
    Layer_ProcessInstanceMove(m_room.get(), lone);
    // From 10 to 25 the id stays the same while the layer's depth changes, so the layer was moved
    // and not replaced.
    EXPECT_EQ(lone->m_layerId, id);
    EXPECT_EQ(layer->depth, 25);

    // A far move leaves the layer, which disappears.
    lone->m_depth = 60.0f;
    Layer_ProcessInstanceMove(m_room.get(), lone);
    EXPECT_EQ(Layer_FindById(m_room.get(), id), nullptr);
    EXPECT_EQ(LayerOf(lone)->depth, 60);
    // The old layer at 25 is gone and only the one at 60 is left; emptied dynamic layers do not
    // pile up.
    EXPECT_EQ(m_room->m_layers.count, 1);

    // A small move onto an existing dynamic layer merges into it.
    CInstance* other = Make(70.0f);
    Layer_AddInstance(m_room.get(), other);
    CLayer* target = LayerOf(other);
    lone->m_depth = 70.0f;
    Layer_ProcessInstanceMove(m_room.get(), lone);
    // From 60 to 70 is a short move, but the layer at 70 already exists. The instance joins it
    // instead of bringing its own layer to the same depth, which leaves one layer with two
    // elements.
    EXPECT_EQ(LayerOf(lone), target);
    EXPECT_EQ(target->elements.count, 2);
    EXPECT_EQ(m_room->m_layers.count, 1);
}

TEST_F(LayerTest, InstancesOnNamedLayersMoveOnlyForAnotherWholeDepth)
{
    CLayer* named = Layer_Create(m_room.get(), 0, "Instances");
    CInstance* instance = Make(0.0f);
    Layer_AddInstanceToLayer(m_room.get(), named, instance);
    // 0.5 cuts to 0, the depth of the named layer, so the instance stays where it is.
    instance->m_depth = 0.5f;
    Layer_ProcessInstanceMove(m_room.get(), instance);
    EXPECT_EQ(LayerOf(instance), named);

    instance->m_depth = 5.0f;
    Layer_ProcessInstanceMove(m_room.get(), instance);
    EXPECT_TRUE(LayerOf(instance)->dynamic);
    EXPECT_EQ(LayerOf(instance)->depth, 5);
    // Unlike a dynamic layer, a named layer survives losing its last element.
    EXPECT_EQ(Layer_FindById(m_room.get(), named->id), named);
    EXPECT_EQ(named->elements.count, 0);
}

TEST_F(LayerTest, ElementGroupsAndDeactivation)
{
    CLayer* layer = Layer_Create(m_room.get(), 0, "L");
    CInstance* a = Make(0.0f);
    CInstance* b = Make(0.0f);
    Layer_AddInstanceToLayer(m_room.get(), layer, a);
    const int32_t sprite = Layer_AddElement(m_room.get(), layer, Layer_NewSpriteElement(), false);
    Layer_AddInstanceToLayer(m_room.get(), layer, b);
    // Active instances first, then the other elements.
    EXPECT_EQ(layer->elements.tail->id, sprite);
    a->m_instanceFlags |= INSTANCE_DEACTIVATED;
    // Setting the flag moves nothing by itself; the reposition call puts the element in the group
    // its flag now asks for. A deactivated instance goes behind even the sprite.
    Layer_RepositionInstance(m_room.get(), a);
    EXPECT_EQ(static_cast<CLayerInstanceElement*>(layer->elements.tail)->instance, a);
    a->m_instanceFlags &= ~INSTANCE_DEACTIVATED;
    Layer_RepositionInstance(m_room.get(), a);
    // On its return the instance goes to the front of the active group, ahead of the other
    // instance that never left.
    EXPECT_EQ(static_cast<CLayerInstanceElement*>(layer->elements.head)->instance, a);
}

TEST_F(LayerTest, FindAndDeleteElements)
{
    CLayer* layer = Layer_Create(m_room.get(), 0, "L");
    const int32_t id = Layer_AddElement(m_room.get(), layer, Layer_NewSpriteElement(), false);
    CLayer* found = nullptr;
    EXPECT_NE(Layer_FindElement(m_room.get(), id, &found), nullptr);
    // The lookup also hands back the layer that holds the element. Callers that don't need it pass
    // null, as below.
    EXPECT_EQ(found, layer);
    Layer_DeleteElement(m_room.get(), id, true, false);
    EXPECT_EQ(Layer_FindElement(m_room.get(), id, nullptr), nullptr);

    // At a depth with only a named layer, dynamic-only makes a dynamic layer.
    EXPECT_EQ(Layer_AddElementAtDepth(m_room.get(), 5, Layer_NewSpriteElement(), false, false), -1);
    const int32_t dyn = Layer_AddElementAtDepth(m_room.get(), 0, Layer_NewSpriteElement(), false, true);
    CLayer* dynamicLayer = nullptr;
    Layer_FindElement(m_room.get(), dyn, &dynamicLayer);
    ASSERT_NE(dynamicLayer, nullptr);
    EXPECT_TRUE(dynamicLayer->dynamic);
    // Deleting the only element also removes its dynamic layer, so the id has to be saved first.
    const int32_t dynamicId = dynamicLayer->id;
    Layer_DeleteElement(m_room.get(), dyn, true, false);
    EXPECT_EQ(Layer_FindById(m_room.get(), dynamicId), nullptr);
}

TEST_F(LayerTest, DestroyingALayerDestroysOnlyItsBoundInstances)
{
    CLayer* layer = Layer_Create(m_room.get(), 0, "L");
    CInstance* bound = Make(0.0f);
    CInstance* bystander = Make(0.0f);
    Layer_AddInstanceToLayer(m_room.get(), layer, bound);
    // An element that only names the bystander's id, without holding it.
    CLayerInstanceElement* stray = Layer_NewInstanceElement();
    // The element refers to the bystander by id alone. Destroying the layer must act on bound
    // instances, not on every id it finds.
    stray->instanceId = bystander->m_id;
    Layer_AddElement(m_room.get(), layer, stray, false);

    const int32_t id = layer->id;
    m_room->DestroyLayer(id);
    EXPECT_EQ(Layer_FindById(m_room.get(), id), nullptr);
    // The instance is marked as deleted, not freed: m_instances still owns it, so its flags can be
    // read here.
    EXPECT_NE(bound->m_instanceFlags & INSTANCE_DELETED, 0u);
    EXPECT_EQ(bound->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
    EXPECT_EQ(bystander->m_instanceFlags & INSTANCE_DELETED, 0u);
    m_room->DestroyLayer(id); // a second destroy does nothing
}

// The script variables `layer` and `depth` of an instance in the current
// room: the instance's element follows it, so that no layer keeps an element
// holding it.
class ScriptLayerTest : public LayerTest
{
protected:
    // The base runs first. The variable table is shared, so it is filled only if "layer" is not in
    // it yet. The script variables work on the current room, so the test's room has to take that
    // place.
    void SetUp() override
    {
        LayerTest::SetUp();
        if (Variable_BuiltIn_Find("layer") < 0)
            Variable_BuiltIn_Init();
        m_previousRoom = Run_CurrentRoom;
        Run_CurrentRoom = m_room.get();
    }
    // The move list is emptied and the old room restored before the base frees this room and its
    // instances; otherwise both could point at freed objects.
    void TearDown() override
    {
        g_LayerMoves.Clear();
        Run_CurrentRoom = m_previousRoom;
        LayerTest::TearDown();
    }

    // Reads the variable by name through the built-in table, as a real, so the getter runs and not
    // just a field read.
    static double Get(CInstance* instance, const char* name)
    {
        RValue out{};
        Variable_BuiltIn_Get(instance, Variable_BuiltIn_Find(name), 0, &out);
        return out.real;
    }
    // Writes through the built-in setter, so its side effects happen: the move to another layer
    // for "layer", the entry in the move list for "depth".
    static void Set(CInstance* instance, const char* name, double value)
    {
        RValue v;
        RValue_FromReal(&v, value);
        Variable_BuiltIn_Set(instance, Variable_BuiltIn_Find(name), 0, &v);
    }
    // Counts the elements on all layers of the room that point to this instance. A placed instance
    // should give 1 and an unplaced one 0; a 2 would mean a move left an old element behind.
    int32_t ElementsHolding(const CInstance* instance) const
    {
        int32_t n = 0;
        for (const CLayer* l = m_room->m_layers.head; l != nullptr; l = l->next) {
            for (const CLayerElement* e = l->elements.head; e != nullptr; e = e->next) {
                // The type is tested before the cast, because only instance elements have an
                // instance pointer.
                if (e->type == LAYER_ELEMENT_INSTANCE && static_cast<const CLayerInstanceElement*>(e)->instance == instance)
                    ++n;
            }
        }
        return n;
    }

    CRoom* m_previousRoom = nullptr;
};

TEST_F(ScriptLayerTest, SettingLayerMovesTheElementAndLeavesNoneBehind)
{
    CLayer* named = Layer_Create(m_room.get(), 0, "named");
    CLayer* other = Layer_Create(m_room.get(), 50, "other");
    CInstance* i = Make(0.0f);
    Layer_AddInstanceToLayer(m_room.get(), named, i);
    EXPECT_EQ(Get(i, "layer"), named->id);

    Set(i, "layer", other->id);
    EXPECT_EQ(LayerOf(i), other);
    EXPECT_EQ(named->elements.count, 0);
    EXPECT_EQ(ElementsHolding(i), 1);
    EXPECT_EQ(Get(i, "layer"), other->id);
    // Moving to the layer also takes over its depth, from 0 to 50.
    EXPECT_FLOAT_EQ(i->m_depth, 50.0f);

    // Leaving the room's layers (as destruction does) leaves no element.
    m_room->RemoveInstanceFromLayer(i);
    EXPECT_EQ(ElementsHolding(i), 0);
    // The map from instance ids to elements must lose its entry too, or a later lookup would
    // return an element that is gone.
    EXPECT_EQ(m_room->m_instanceElementMap.FindValue(i->m_id), nullptr);

    // An id without a layer: on no layer, the id kept, read as -1.
    Set(i, "layer", 999);
    // The instance keeps 999 as its stored id, while the script variable reports -1 because no
    // layer has that id.
    EXPECT_EQ(i->m_layerId, 999);
    EXPECT_EQ(Get(i, "layer"), -1);
    EXPECT_EQ(ElementsHolding(i), 0);
}

TEST_F(ScriptLayerTest, SettingDepthMovesTheInstanceInThePendingChangePass)
{
    CInstance* i = Make(10.0f);
    Layer_AddInstance(m_room.get(), i);
    CLayer* first = LayerOf(i);
    ASSERT_TRUE(first->dynamic);
    const int32_t firstId = first->id;
    // Layers made at run time read as no layer.
    EXPECT_EQ(Get(i, "layer"), -1);

    Set(i, "depth", 10.0);
    // Writing the depth it already has lists nothing.
    EXPECT_EQ(g_LayerMoves.Count(), 0);
    Set(i, "depth", 40.0);
    Set(i, "depth", 45.0);
    // Two writes before the pass make one entry. The pass then uses the latest depth, 45, and 40
    // never gets a layer.
    EXPECT_EQ(g_LayerMoves.Count(), 1);
    EXPECT_EQ(i->m_layerId, firstId); // nothing moves before the pass
    Run_ProcessPendingChanges();
    EXPECT_EQ(g_LayerMoves.Count(), 0);
    ASSERT_NE(LayerOf(i), nullptr);
    EXPECT_EQ(LayerOf(i)->depth, 45);
    EXPECT_EQ(Layer_FindById(m_room.get(), firstId), nullptr); // the emptied dynamic layer is gone
    EXPECT_EQ(ElementsHolding(i), 1);

    // An instance freed while listed leaves the list.
    Set(i, "depth", 80.0);
    // The list refers to instances that its pass will visit, so unlinking one has to take it off,
    // or the pass would reach a freed instance.
    Instance_Unlink(i);
    EXPECT_EQ(g_LayerMoves.Count(), 0);
}

// Rooms here go through the real loader: a test describes them, GameDataWriter turns them into a
// data file, and Load reads it back.
class RoomLayerLoadTest : public GameDataTest
{
protected:
    // Rooms and backgrounds are freed before the base tears down the loaded data. The layer flag
    // is set back to false so that later tests do not inherit it.
    void TearDown() override
    {
        Room_FreeAll();
        Background_FreeAll();
        GameDataTest::TearDown();
        g_fFormat2 = false;
    }
};

TEST_F(RoomLayerLoadTest, LayersFromRoomDataAndTheirCopy)
{
    GameDataWriter w;
    HeaderDesc h;
    h.roomOrder = {0};
    WriteHeader(w, h);
    RoomDesc r;
    r.name = "stage";
    r.instances = {RoomInstanceDesc{10, 20, 0, 100001, 0xFFFFFFFFu}};
    RoomLayerDesc back;
    back.name = "Background";
    back.id = 40;
    back.type = 1;
    back.depth = 100;
    back.backgroundSprite = 3;
    // The top byte is the alpha and the lower three bytes the blend colour: 0x80 becomes 128/255
    // and 0xFF0000 remains.
    back.backgroundColour = 0x80FF0000u;
    RoomLayerDesc instances;
    instances.name = "Instances";
    instances.id = 7;
    instances.type = 2;
    instances.depth = 0;
    // Only 100001 has an instance record in this room; 100002 is named by the layer alone.
    instances.instanceIds = {100001, 100002};
    RoomLayerDesc assets;
    assets.name = "Assets";
    assets.id = 12;
    assets.type = 3;
    assets.depth = 100;
    assets.tiles = {LayerTileDesc{}, LayerTileDesc{}};
    // Different x values let the test recognise each tile when it reads the order back.
    assets.tiles[0].x = 1;
    assets.tiles[1].x = 2;
    assets.sprites = {LayerSpriteDesc{}, LayerSpriteDesc{}};
    assets.sprites[0].name = "S1";
    assets.sprites[1].name = "S2";
    RoomLayerDesc tiles;
    tiles.name = "Tiles";
    tiles.id = 13;
    tiles.type = 4;
    tiles.depth = -50;
    tiles.tileset = 0;
    tiles.tilemapWidth = 2;
    tiles.tilemapHeight = 2;
    tiles.tileData = {1, 2, 3, 4};
    RoomLayerDesc empty = tiles;
    empty.name = "NoTileset";
    empty.id = 14;
    // Apart from its name and id this layer equals the one before it, so the missing tileset is
    // what leaves it without a tilemap element.
    empty.tileset = -1;
    r.layers = {back, instances, assets, tiles, empty};
    WriteRooms(w, {r});
    ASSERT_TRUE(Load(w.Build())) << m_output;

    CRoom* room = Room_Data(0);
    ASSERT_NE(room, nullptr);
    // Loaded layers are sorted by depth, and equal depths keep file order: 13 before 14 at -50,
    // and 40 before 12 at 100.
    EXPECT_EQ(Ids(*room), (std::vector<int32_t>{13, 14, 7, 40, 12}));
    EXPECT_EQ(Depths(*room), (std::vector<int32_t>{-50, -50, 0, 100, 100}));
    // The next id has to lie above the largest loaded one, 40, or a layer made at run time could
    // take an id already in use.
    EXPECT_GT(Layer_NextId(), 40);
    EXPECT_EQ(room->m_instanceRecords.size(), 1u);

    CLayer* background = Layer_FindById(room, 40);
    ASSERT_EQ(background->elements.count, 1);
    auto* settings = static_cast<CLayerBackgroundElement*>(background->elements.head)->settings;
    EXPECT_EQ(settings->spriteIndex, 3);
    EXPECT_EQ(settings->blend, 0xFF0000);
    EXPECT_NEAR(settings->alpha, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(Layer_FindById(room, 14)->elements.count, 0);

    // The template holds the records reversed; a copy holds them in order.
    auto order = [](const CLayer* layer) {
        std::vector<std::string> out;
        for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
            if (e->type == LAYER_ELEMENT_TILE)
                out.push_back("T" + std::to_string(static_cast<int>(static_cast<const CLayerTileElement*>(e)->x)));
            else
                out.push_back(e->name);
        }
        return out;
    };
    EXPECT_EQ(order(Layer_FindById(room, 12)), (std::vector<std::string>{"S2", "S1", "T2", "T1"}));
    CRoom running;
    Layer_CopyRoomLayers(&running, room);
    EXPECT_EQ(Ids(running), Ids(*room));
    EXPECT_EQ(order(Layer_FindById(&running, 12)), (std::vector<std::string>{"T1", "T2", "S1", "S2"}));

    // The running room's tile data is its own copy.
    auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_FindById(&running, 13)->elements.head);
    auto* source = static_cast<CLayerTilemapElement*>(Layer_FindById(room, 13)->elements.head);
    ASSERT_NE(tilemap->tiles, nullptr);
    EXPECT_NE(tilemap->tiles, source->tiles);
    EXPECT_EQ(tilemap->tiles[3], 4u);
    // The changed cell is the last of the 2 x 2 map. A buffer shared with the template would show
    // the 9 there as well, and a fresh copy of the room would start with it.
    tilemap->tiles[3] = 9;
    EXPECT_EQ(source->tiles[3], 4u);
}

} // namespace

namespace {

TEST_F(RoomLayerLoadTest, EffectDescriptionsAndTheirParameters)
{
    GameDataWriter w;
    HeaderDesc h;
    WriteHeader(w, h);
    RoomDesc r;
    r.name = "fx";
    RoomLayerDesc tinted;
    tinted.name = "Tinted";
    tinted.id = 1;
    tinted.type = 2;
    tinted.effectType = "_filter_tint";
    // Six entries give three parameters. The two g_Strength values join into one parameter with
    // two numbers, while g_Texture and the entry without a value produce none.
    tinted.effectParams = {{1, "g_TintCol", "#FF000080"}, {0, "g_Strength", "0.25"}, {0, "g_Strength", "2"},
                           {2, "g_Texture", "noise.png"}, {2, "g_Mode", "soft"}, {0, "g_None", std::nullopt}};
    RoomLayerDesc below;
    below.name = "Below";
    below.id = 2;
    // The layer type decides the reach of the effect: this one gives affectsSingleLayer 0, while
    // the type 2 layer above gives 1.
    below.type = 6;
    below.effectType = "_filter_blur";
    r.layers = {tinted, below};
    WriteRooms(w, {r});
    ASSERT_TRUE(Load(w.Build())) << m_output;

    const LayerEffectInfo* info = Layer_FindById(Room_Data(0), 1)->effectInfo;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->type, "_filter_tint");
    EXPECT_EQ(info->affectsSingleLayer, 1);
    ASSERT_EQ(info->params.size(), 3u);
    EXPECT_EQ(info->params[0].name, "g_TintCol");
    ASSERT_EQ(info->params[0].reals.size(), 4u);
    // The colour text is read with its last pair first: in #FF000080 the 80 gives 128/255 at index
    // 0, and the leading FF gives 1.0 at index 3.
    EXPECT_FLOAT_EQ(info->params[0].reals[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(info->params[0].reals[1], 0.0f);
    EXPECT_FLOAT_EQ(info->params[0].reals[3], 1.0f);
    EXPECT_EQ(info->params[1].reals, (std::vector<float>{0.25f, 2.0f}));
    EXPECT_EQ(info->params[2].type, 4);
    EXPECT_EQ(info->params[2].texts, (std::vector<std::string>{"soft"}));
    EXPECT_EQ(Layer_FindById(Room_Data(0), 2)->effectInfo->affectsSingleLayer, 0);

    // The copy is deep.
    CRoom running;
    Layer_CopyRoomLayers(&running, Room_Data(0));
    const LayerEffectInfo* copied = Layer_FindById(&running, 1)->effectInfo;
    ASSERT_NE(copied, nullptr);
    // The copy has its own description, so freeing or changing one room's effect does not reach
    // the other's.
    EXPECT_NE(copied, info);
    EXPECT_EQ(copied->params.size(), 3u);
}

TEST_F(LayerTest, AnUnboundElementOnAnotherLayerFollowsItsInstance)
{
    CLayer* earlier = Layer_Create(m_room.get(), 0, "earlier");
    CLayer* given = Layer_Create(m_room.get(), 5, "given");
    CInstance* instance = Make(0.0f);
    CLayerInstanceElement* element = Layer_NewInstanceElement();
    // The element knows its instance by id only; the instance pointer is filled in when the
    // instance is placed.
    element->instanceId = instance->m_id;
    Layer_AddElement(m_room.get(), earlier, element, false);

    // Placement finds the waiting element by instance id, moves it to the given layer and binds
    // it, instead of making a second element.
    Layer_AddInstanceToLayer(m_room.get(), given, instance);
    EXPECT_EQ(element->layer, given);
    EXPECT_EQ(element->instance, instance);
    EXPECT_EQ(instance->m_layerId, given->id);
    EXPECT_EQ(earlier->elements.count, 0);
    EXPECT_EQ(given->elements.head, element);

    // Leaving its layer leaves no element holding the instance.
    const int32_t elementId = element->id;
    m_room->RemoveInstanceFromLayer(instance);
    EXPECT_EQ(given->elements.count + earlier->elements.count, 0);
    EXPECT_EQ(Layer_FindElement(m_room.get(), elementId, nullptr), nullptr);
    EXPECT_EQ(instance->m_instanceFlags & INSTANCE_ON_LAYER, 0u);
}

TEST_F(LayerTest, ACopiedLayerKeepsItsScriptsAndIsNeverDynamic)
{
    // The source layer is dynamic on purpose, to show that the copy keeps its id and scripts but
    // not that flag.
    CLayer* scripted = Layer_CreateDynamic(m_room.get(), 10);
    RValue begin{}, end{};
    RValue_FromReal(&begin, 4.0);
    RValue_FromReal(&end, 6.0);
    scripted->SetBeginScript(&begin);
    scripted->SetEndScript(&end);
    CLayer* plain = Layer_Create(m_room.get(), 20, "plain");
    // Freed after the scripts are set, so the instance found after the copy must have been made by
    // the copying.
    Layer_FreeScriptInstance();

    CRoom copy;
    Layer_CopyRoomLayers(&copy, m_room.get());
    const CLayer* copied = Layer_FindById(&copy, scripted->id);
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->dynamic);
    EXPECT_EQ(RValue_GetKind(&copied->beginScript), static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(copied->beginScript.real, 4.0);
    EXPECT_EQ(copied->endScript.real, 6.0);
    // The copy's scripts need the instance they run as.
    EXPECT_NE(Layer_ScriptInstance(), nullptr);
    // A layer without scripts must not gain any from the copy.
    EXPECT_FALSE(Layer_FindById(&copy, plain->id)->HasBeginScript());
    Layer_FreeScriptInstance();
}

TEST(LayerTilemap, ResizeKeepsSharedCells)
{
    CLayerTilemapElement tilemap;
    uint32_t image[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // 4 x 3, not owned
    tilemap.tiles = image;
    tilemap.width = 4;
    tilemap.height = 3;
    // Each row keeps its first two cells: 1 2, 5 6 and 9 10. The two added rows are filled with
    // zeros.
    tilemap.Resize(2, 5);
    ASSERT_TRUE(tilemap.ownsTiles);
    EXPECT_EQ(std::vector<uint32_t>(tilemap.tiles, tilemap.tiles + 10),
              (std::vector<uint32_t>{1, 2, 5, 6, 9, 10, 0, 0, 0, 0}));
    // The cells were copied to a new buffer and the caller's array is untouched. The array lives
    // on the stack, so Resize must not free it.
    EXPECT_EQ(image[0], 1u);
    // A width of 0 is raised to 1, so a map keeps at least one column, and cell 0 still holds its
    // value.
    tilemap.Resize(0, 1);
    EXPECT_EQ(tilemap.width, 1);
    EXPECT_EQ(tilemap.tiles[0], 1u);
    // After Resize the tiles come from the memory manager, so they are released through it.
    MemoryManager::Free(tilemap.tiles);
}

} // namespace
