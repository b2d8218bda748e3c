// The layer, tilemap, tile data and element builtins called by name on a
// room built from writer-made chunks, and their registration order.
#include "animation/sequences/Sequence_Load.h"
#include "base/gamedata/GameData_Container.h"
#include "base/gamedata/GameData_Header.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/code/CScriptRef.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/ZqTSLException.h"
#include "runtime/registry/Code_Function.h"
#include "tests/animation/SequenceBuild.h"
#include "tests/support/CapturingConsole.h"
#include "tests/support/ValueTestSupport.h"
#include "tools/gamedata/GameDataRooms.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_LoadChunks.h"
#include "world/rooms/Room_Table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace gamedata;

namespace
{
// The tests call the layer builtins through the function table, as a script would, and check
// return values, console lines and raised errors. SetUp loads a ten-tile tileset from a game data
// image built in memory and makes the fixture's room, with one layer named ground, the current
// room. The helpers find a builtin by name and differ in how they read the outcome: a number, an
// array or an error text. Room, registry, consoles and masks are shared through globals, so
// whatever a test sets beyond TearDown's reach it has to reset itself.
class LayerBuiltinsTest : public ::testing::Test
{
protected:
    // Prepares globals first, then the tileset, then the room. The debug console is swapped last,
    // so the captured text starts empty for the test.
    void SetUp() override
    {
        m_savedFormat2 = g_fFormat2;
        g_fFormat2 = true;
        // The variable map is process-wide. The fixture creates it just when it is missing, and
        // remembers that so TearDown does not free a map that existed before.
        m_ownsVariables = !Code_Variable_MapExists();
        if (m_ownsVariables)
            Code_Variable_Init(0, 0, 0);
        Function_Clear();
        Builtins_RegisterLayers();
        // A tileset of 10 tiles of 16 x 16.
        GameDataWriter w;
        // Four columns of 16-pixel tiles in a 64 x 64 image leave room for 16, but the tile count
        // is 10. Tile indices 0 to 9 are therefore inside the set, which the tilemap_set checks
        // rely on.
        BackgroundDesc tiles;
        tiles.name = "ts";
        tiles.width = tiles.height = 64;
        tiles.tileWidth = tiles.tileHeight = 16;
        tiles.tileColumns = 4;
        tiles.frameCount = 1;
        tiles.tileCount = 10;
        // One frame per tile, with each tile showing itself.
        tiles.frames = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        WriteBackgrounds(w, {tiles});
        // Kept in a member because the view and the cursor below point into these bytes. The
        // buffer stays in place until after TearDown has freed the backgrounds.
        m_image = w.Build();
        const GameDataImage view{m_image.data(), static_cast<uint32_t>(m_image.size())};
        ChunkCursor cursor(m_image.data(), static_cast<uint32_t>(m_image.size()));
        // Walks the chunks of the image and loads just the backgrounds chunk, the one these tests
        // need.
        for (ChunkStep step = cursor.Next(); step == ChunkStep::Chunk; step = cursor.Next()) {
            if (cursor.Tag() == GameData_Tag("BGND")) {
                ASSERT_TRUE(Background_LoadChunk(ChunkReader(view, cursor.Tag(), cursor.Data(), cursor.Length())));
            }
        }
        // The layer builtins look up layers in the current room, so this has to be set before a
        // test calls them.
        Run_CurrentRoom = &m_room;
        m_layer = Layer_Create(&m_room, 100, "ground");
        // The offset shifts the tilemaps on this layer, so the pixel tests can tell whether it is
        // taken into account.
        m_layer->x = 8;
        m_savedDebug = g_pDebugConsole;
        g_pDebugConsole = &m_console;
    }

    // Detaches the globals from the fixture's members first. The console and the room are members
    // and end with the fixture, so a pointer left behind would dangle.
    void TearDown() override
    {
        g_pDebugConsole = m_savedDebug;
        Run_CurrentRoom = nullptr;
        Layer_FreeRoomLayers(&m_room);
        Background_FreeAll();
        Function_Clear();
        if (m_ownsVariables)
            Code_Variable_Free();
        // The forced depth is global and is left switched on by the test that sets it.
        g_LayerForcedDepth = LayerForcedDepth{};
        g_fFormat2 = m_savedFormat2;
    }

    // Finds the builtin by name and calls it with null for the two pointers after the result. The
    // arguments are copied into one contiguous array, the form a builtin takes. The result is a
    // TestValue, so strings and arrays can be read after the call.
    TestValue Call(const char* name, std::initializer_list<TestValue> args)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, index)) << name;
        std::vector<RValue> raw;
        for (const TestValue& a : args)
            raw.push_back(*a.get());
        TestValue result;
        g_pBuiltinFunctions[index].function(*result.get(), nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        return result;
    }

    // Reads the number without checking the kind of the result, so it suits builtins that answer
    // with a real. Use Reals for arrays.
    double Real(const char* name, std::initializer_list<TestValue> args) { return Call(name, args)->real; }

    // A result of another kind is reported and gives an empty vector, so the array pointer is not
    // read from a value that holds none.
    std::vector<double> Reals(const char* name, std::initializer_list<TestValue> args)
    {
        TestValue value = Call(name, args);
        std::vector<double> out;
        EXPECT_EQ(RValue_GetKind(value.get()), static_cast<uint32_t>(VALUE_ARRAY)) << name;
        if (RValue_GetKind(value.get()) == VALUE_ARRAY)
            for (int32_t i = 0; i < value->pArray->Length(); ++i)
                out.push_back(value->pArray->ElementAt(i)->real);
        return out;
    }

    // Gives the message of the exception the builtin raises, or an empty string when it returns
    // normally. Comparing with an empty string therefore checks that no error was raised.
    std::string Error(const char* name, std::initializer_list<TestValue> args)
    {
        try {
            Call(name, args);
        } catch (const ZqTSLException& e) {
            return e.Message();
        }
        return "";
    }

    CRoom m_room;
    CLayer* m_layer = nullptr;
    // Bytes of the game data image that the tileset was loaded from.
    std::vector<uint8_t> m_image;
    CapturingConsole m_console;
    // The debug console that was set before the test, put back by TearDown.
    tagIConsole* m_savedDebug = nullptr;
    // True if SetUp created the variable map and TearDown has to free it.
    bool m_ownsVariables = false;
    bool m_savedFormat2 = false;
};

TEST_F(LayerBuiltinsTest, RegistrationKeepsTheFixedOrder)
{
    // The position in this list is the expected index in the registry. An entry moved or added
    // here needs its digit moved or added at the same place in the counts below.
    const std::vector<std::string> expected = {
        "layer_get_id", "layer_get_id_at_depth", "layer_get_depth", "layer_create", "layer_destroy",
        "layer_destroy_instances", "layer_add_instance", "layer_has_instance", "layer_set_visible",
        "layer_get_visible", "layer_exists", "layer_x", "layer_y", "layer_get_x", "layer_get_y", "layer_hspeed",
        "layer_vspeed", "layer_get_hspeed", "layer_get_vspeed", "layer_script_begin", "layer_script_end",
        "layer_shader", "layer_get_script_begin", "layer_get_script_end", "layer_get_shader",
        "layer_set_target_room", "layer_get_target_room", "layer_reset_target_room", "layer_get_all",
        "layer_get_all_elements", "layer_get_name", "layer_depth", "layer_get_element_layer",
        "layer_get_element_type", "layer_element_move", "layer_force_draw_depth", "layer_is_draw_depth_forced",
        "layer_get_forced_depth", "layer_background_get_id", "layer_background_exists", "layer_background_create",
        "layer_background_destroy", "layer_background_visible", "layer_background_htiled", "layer_background_vtiled",
        "layer_background_xscale", "layer_background_yscale", "layer_background_stretch", "layer_background_blend",
        "layer_background_alpha", "layer_background_index", "layer_background_speed", "layer_background_sprite",
        "layer_background_change", "layer_background_get_visible", "layer_background_get_sprite",
        "layer_background_get_htiled", "layer_background_get_vtiled", "layer_background_get_xscale",
        "layer_background_get_yscale", "layer_background_get_stretch", "layer_background_get_blend",
        "layer_background_get_alpha", "layer_background_get_index", "layer_background_get_speed",
        "layer_sprite_get_id", "layer_sprite_exists", "layer_sprite_create", "layer_sprite_destroy",
        "layer_sprite_change", "layer_sprite_index", "layer_sprite_speed", "layer_sprite_xscale",
        "layer_sprite_yscale", "layer_sprite_angle", "layer_sprite_blend", "layer_sprite_alpha", "layer_sprite_x",
        "layer_sprite_y", "layer_sprite_get_sprite", "layer_sprite_get_index", "layer_sprite_get_speed",
        "layer_sprite_get_xscale", "layer_sprite_get_yscale", "layer_sprite_get_angle", "layer_sprite_get_blend",
        "layer_sprite_get_alpha", "layer_sprite_get_x", "layer_sprite_get_y", "instance_activate_layer",
        "instance_deactivate_layer", "layer_tilemap_get_id", "layer_tilemap_exists", "layer_tilemap_create",
        "layer_tilemap_destroy", "tilemap_tileset", "tilemap_x", "tilemap_y", "tilemap_set", "tilemap_set_at_pixel",
        "tileset_get_texture", "tileset_get_uvs", "tileset_get_name", "tileset_get_info", "tilemap_get_tileset",
        "tilemap_get_tile_width", "tilemap_get_tile_height", "tilemap_get_width", "tilemap_get_height",
        "tilemap_set_width", "tilemap_set_height", "tilemap_get_x", "tilemap_get_y", "tilemap_get",
        "tilemap_get_at_pixel", "tilemap_get_cell_x_at_pixel", "tilemap_get_cell_y_at_pixel", "tilemap_clear",
        "draw_tilemap", "draw_tile", "tilemap_set_global_mask", "tilemap_get_global_mask", "tilemap_set_mask",
        "tilemap_get_mask", "tilemap_get_frame", "tile_set_empty", "tile_set_index", "tile_set_flip",
        "tile_set_mirror", "tile_set_rotate", "tile_get_empty", "tile_get_index", "tile_get_flip", "tile_get_mirror",
        "tile_get_rotate", "layer_tile_exists", "layer_tile_create", "layer_tile_destroy", "layer_tile_change",
        "layer_tile_xscale", "layer_tile_yscale", "layer_tile_blend", "layer_tile_alpha", "layer_tile_x",
        "layer_tile_y", "layer_tile_region", "layer_tile_visible", "layer_tile_get_sprite", "layer_tile_get_xscale",
        "layer_tile_get_yscale", "layer_tile_get_blend", "layer_tile_get_alpha", "layer_tile_get_x",
        "layer_tile_get_y", "layer_tile_get_region", "layer_tile_get_visible", "layer_instance_get_instance",
        "layer_sequence_create", "layer_sequence_destroy", "layer_sequence_exists", "layer_sequence_x",
        "layer_sequence_y", "layer_sequence_angle", "layer_sequence_xscale", "layer_sequence_yscale",
        "layer_sequence_headpos", "layer_sequence_headdir", "layer_sequence_pause", "layer_sequence_play",
        "layer_sequence_speedscale", "layer_sequence_get_x", "layer_sequence_get_y", "layer_sequence_get_angle",
        "layer_sequence_get_xscale", "layer_sequence_get_yscale", "layer_sequence_get_headpos",
        "layer_sequence_get_headdir", "layer_sequence_get_sequence", "layer_sequence_get_instance",
        "layer_sequence_is_paused", "layer_sequence_is_finished", "layer_sequence_get_speedscale",
        "layer_sequence_get_length", "sequence_instance_exists",
    };
    // The registered argument count of each entry, one digit per entry in
    // the same order.
    const std::string counts =
        "1112112221122112211222111100011211220012212222222222221111111111122412222222222111111111111126122244111111111111133332351021112222111112812222222521111111111412222222211211111111111111";
    // Both sizes are checked fatally because the loop indexes the names and the digits by the
    // registry's count. A digit left out of the long string stops the test here instead of
    // shifting the later comparisons.
    ASSERT_EQ(counts.size(), expected.size());
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i) {
        EXPECT_EQ(g_pBuiltinFunctions[i].name, expected[static_cast<size_t>(i)]) << i;
        // Turns a digit into its number. The string begins 1112, so layer_get_id,
        // layer_get_id_at_depth and layer_get_depth take one argument and layer_create two. A
        // builtin with more than nine would not fit this form.
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, counts[static_cast<size_t>(i)] - '0')
            << expected[static_cast<size_t>(i)];
    }
}

TEST_F(LayerBuiltinsTest, TileDataWords)
{
    struct Case
    {
        const char* name;
        std::vector<double> args;
        double result;
    };
    // The low 19 bits hold the tile index (524287 is 0x7FFFF), 0x10000000 is mirror, 0x20000000
    // flip and 0x40000000 rotate. Empty means index 0 whatever the flags, so 0x70000000 is empty.
    // Setting empty clears just the index bits: -1 becomes -524288. A flag value has to be above
    // 0.5 to set the bit: 0.6 sets mirror, 0.5 clears flip. Results are signed: clearing rotate in
    // 0xFFFFFFFF leaves 0xBFFFFFFF, which reads as a negative number.
    const Case cases[] = {
        {"tile_get_index", {-1}, 524287},
        {"tile_get_empty", {-1}, 0},
        {"tile_get_empty", {double(0x70000000)}, 1},
        {"tile_get_mirror", {double(0x10000000)}, 1},
        {"tile_get_flip", {double(0x10000000)}, 0},
        {"tile_get_rotate", {double(0xC0000000u)}, 1},
        {"tile_set_empty", {-1}, -524288},
        {"tile_set_index", {double(0x10000003), 7}, double(0x10000007)},
        {"tile_set_index", {0, 600000}, 600000}, // the index is not masked
        {"tile_set_mirror", {5, 0.6}, double(0x10000005)},
        {"tile_set_flip", {double(0x20000005), 0.5}, 5},
        {"tile_set_rotate", {double(0xFFFFFFFFu), 0}, double(int32_t(0xBFFFFFFFu))},
    };
    for (const Case& c : cases) {
        // The argument lists vary in length at run time, while Call takes an initializer list, so
        // the array is built by hand. The values are plain reals, so copying them from temporaries
        // is enough.
        std::vector<RValue> raw;
        for (double a : c.args)
            raw.push_back(*Num(a).get());
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(c.name, index));
        TestValue result;
        g_pBuiltinFunctions[index].function(*result.get(), nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        EXPECT_EQ(result->real, c.result) << c.name << " " << c.args[0];
    }
    // The raised text carries a name other than the registered one. Scripts see this text, so the
    // test pins it as it is.
    EXPECT_EQ(Error("tile_get_index", {}), "tilemap_tile_get_index() - wrong number of arguments");
}

TEST_F(LayerBuiltinsTest, TilemapCellsThroughTheMasks)
{
    // The arguments are the layer, x, y, the tileset, and the width and height in cells: 4 columns
    // and 3 rows.
    const double tm = Real("layer_tilemap_create", {Str("ground"), Num(0), Num(0), Num(0), Num(4), Num(3)});
    ASSERT_GE(tm, 0);
    // Cell (3, 2) is the last one and starts at 0. Column 4 is just outside and gives -1, which
    // tells a missing cell from an empty one.
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(3), Num(2)}), 0);
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(4), Num(0)}), -1);

    // Index 12 is beyond the ten tiles until the tilemap's mask hides it.
    EXPECT_EQ(Real("tilemap_set", {Num(tm), Num(12), Num(1), Num(1)}), 0);
    EXPECT_EQ(m_console.text, "tilemap_set() - tile index outside tile set size\n");
    // The range check uses the masked value. With mask 0 the index 12 counts as 0 and passes, but
    // the cell stores 12, and tilemap_get returns it without applying the mask.
    Call("tilemap_set_mask", {Num(tm), Num(0)});
    EXPECT_EQ(Real("tilemap_set", {Num(tm), Num(12), Num(1), Num(1)}), 1);
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(1), Num(1)}), 12);
    // Opens the tilemap's own mask again, so that the next step depends on the global mask alone.
    Call("tilemap_set_mask", {Num(tm), Num(0x7FFFFFFF)});
    Call("tilemap_set_global_mask", {Num(0x7FFF0)});
    // The global mask removes the low four bits and the flags from the checked value, yet the
    // stored word keeps them all. It comes back as a positive number although its top bit is set,
    // unlike the signed results of the tile data builtins.
    EXPECT_EQ(Real("tilemap_set", {Num(tm), Num(double(0x90000003u)), Num(0), Num(0)}), 1);
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(0), Num(0)}), double(0x90000003u)); // kept unmasked
    // The global mask belongs to no tilemap and TearDown does not reset it, so the test has to.
    Call("tilemap_set_global_mask", {Num(0x7FFFFFFF)});

    // The layer's offset of 8 places the map; cells are 16 pixels.
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {Num(tm), Num(8 + 40), Num(5)}), 2);
    EXPECT_EQ(Real("tilemap_get_cell_y_at_pixel", {Num(tm), Num(8 + 40), Num(47.5)}), 2);
    // Pixel 7 lies left of the map, which starts at 8. The answer is -1 and not column 0, so a
    // negative position is not truncated toward zero.
    EXPECT_EQ(Real("tilemap_get_cell_x_at_pixel", {Num(tm), Num(7), Num(5)}), -1);
    // The tile data comes before the pixel position. 63.9 / 16 lands in column 3, the last one,
    // and 16 / 16 in row 1, which the next line reads back by cell.
    EXPECT_EQ(Real("tilemap_set_at_pixel", {Num(tm), Num(5), Num(8 + 63.9), Num(16)}), 1);
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(3), Num(1)}), 5);
    EXPECT_EQ(Real("tilemap_get_at_pixel", {Num(tm), Num(8 + 60), Num(20)}), 5);

    // Narrowing from 4 to 2 columns keeps a cell at its column and row: (1, 1) still holds 12.
    // Reading the old cells row after row at the new width would put other data there.
    Call("tilemap_set_width", {Num(tm), Num(2)});
    EXPECT_EQ(Real("tilemap_get_width", {Num(tm)}), 2);
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(1), Num(1)}), 12);
    Call("tilemap_clear", {Num(tm), Num(7)});
    // Cell (1, 2) is the last one after the narrowing, so the clear has reached the end of the
    // map.
    EXPECT_EQ(Real("tilemap_get", {Num(tm), Num(1), Num(2)}), 7);
    EXPECT_EQ(Real("tilemap_get_tile_width", {Num(tm)}), 16);

    // A tilemap of 0 x 0 can be created and is found on its layer, but clearing it raises an error
    // because it has no cells.
    const double empty = Real("layer_tilemap_create", {Str("ground"), Num(0), Num(0), Num(0), Num(0), Num(0)});
    EXPECT_EQ(Error("tilemap_clear", {Num(empty), Num(1)}), "tilemap_clear() - tilemap element corrupted");
    EXPECT_EQ(Real("layer_tilemap_exists", {Str("ground"), Num(empty)}), 1);
    // Only tilemaps named like their layer are found by the layer.
    EXPECT_EQ(Real("layer_tilemap_get_id", {Str("ground")}), -1);
}

TEST_F(LayerBuiltinsTest, TilemapLookupsThatFailSayWhichBuiltinFoundNothing)
{
    // A live element of the wrong kind. Its id has to fail in the same way as an id that names
    // nothing.
    const double sprite = Real("layer_sprite_create", {Str("ground"), Num(0), Num(0), Num(0)});
    struct Case
    {
        const char* name;
        int argc;
        const char* line; // null: the failed lookup reports nothing
    };
    // Failed lookups fall into two groups: those that write a line naming the builtin, and those
    // that just return. The null entries check that the second group stays silent.
    const Case cases[] = {
        {"tilemap_get", 3, "tilemap_get() - couldn't find specified tilemap\n"},
        {"tilemap_set", 4, "tilemap_set() - couldn't find specified tilemap\n"},
        {"tilemap_get_at_pixel", 3, "tilemap_get_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_set_at_pixel", 4, "tilemap_set_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_get_cell_x_at_pixel", 3, "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_get_cell_y_at_pixel", 3, "tilemap_get_cell_y_at_pixel() - couldn't find specified tilemap\n"},
        {"tilemap_get_frame", 1, "tilemap_get_frame() - couldn't find specified tilemap\n"},
        {"tilemap_set_mask", 2, "tilemap_set_mask() - couldn't find specified tilemap\n"},
        {"draw_tilemap", 3, "draw_tilemap() - couldn't find specified tilemap\n"},
        {"tilemap_clear", 2, nullptr},
        {"tilemap_get_width", 1, nullptr},
        {"tilemap_get_mask", 1, nullptr},
        {"tilemap_x", 2, nullptr},
    };
    for (const double id : {999.0, sprite}) { // no element; an element of another kind
        for (const Case& c : cases) {
            // The captured text grows with each line written, so it is emptied to compare the
            // output of a single call.
            m_console.text.clear();
            // All arguments start as 0 and the first is then replaced by the id. The call gets the
            // full argument count, so the lookup is what fails and not the count.
            std::vector<RValue> raw(static_cast<size_t>(c.argc), *Num(0).get());
            raw[0] = *Num(id).get();
            int32_t index = -1;
            ASSERT_TRUE(Function_Find(c.name, index));
            TestValue result;
            g_pBuiltinFunctions[index].function(*result.get(), nullptr, nullptr, c.argc, raw.data());
            EXPECT_EQ(m_console.text, c.line != nullptr ? c.line : "") << c.name << " " << id;
            // The two setters answer 0, their value for nothing set, and the other builtins listed
            // answer -1.
            EXPECT_EQ(result->real,
                      std::string(c.name) == "tilemap_set" || std::string(c.name) == "tilemap_set_at_pixel" ? 0 : -1)
                << c.name;
        }
    }
}

TEST_F(LayerBuiltinsTest, LayersCreatedFoundMovedAndForcedDepth)
{
    const double ground = m_layer->id;
    // Both are made at the depth of the ground layer, so the order of layers at equal depth can be
    // checked below.
    const double a = Real("layer_create", {Num(100)});
    const double b = Real("layer_create", {Num(100)});
    char name[32];
    // A layer created without a name gets one from its id in hexadecimal, so id 26 would give
    // _layer_1a.
    std::snprintf(name, sizeof name, "_layer_%x", static_cast<unsigned>(a));
    EXPECT_EQ(std::string(Call("layer_get_name", {Num(a)})->pRefString->m_pText), name);
    EXPECT_EQ(Reals("layer_get_all", {}), (std::vector<double>{ground, a, b}));
    // Layers at one depth are listed in the order of their creation. A depth without layers gives
    // an array holding -1, not an empty array.
    EXPECT_EQ(Reals("layer_get_id_at_depth", {Num(100)}), (std::vector<double>{ground, a, b}));
    EXPECT_EQ(Reals("layer_get_id_at_depth", {Num(5)}), (std::vector<double>{-1}));
    // Layer names are matched without regard to case.
    EXPECT_EQ(Real("layer_get_id", {Str("GROUND")}), ground);

    // The list runs from the lowest depth to the highest. Moving b from 100 to 50 puts it first,
    // and the other two keep their order.
    Call("layer_depth", {Num(b), Num(50)});
    EXPECT_EQ(Reals("layer_get_all", {}), (std::vector<double>{b, ground, a}));
    EXPECT_EQ(Real("layer_get_depth", {Num(b)}), 50);

    // The requested 20000 is limited to 16000, and the getter reports the limited value.
    Call("layer_force_draw_depth", {Num(1), Num(20000)});
    EXPECT_EQ(Real("layer_is_draw_depth_forced", {}), 1);
    EXPECT_EQ(Real("layer_get_forced_depth", {}), 16000);

    Call("layer_set_target_room", {Num(55)});
    EXPECT_EQ(Real("layer_get_target_room", {}), 55);
    EXPECT_EQ(Real("layer_exists", {Str("ground")}), 1); // no room 55: the current room
    // The target room outlives the fixture and TearDown does not reset it, so later tests would
    // look in room 55 first.
    Call("layer_reset_target_room", {});

    EXPECT_EQ(Real("layer_get_depth", {Str("none")}), -1);
    // Compares the whole captured text, so it also shows that the calls above wrote nothing to the
    // debug console.
    EXPECT_EQ(m_console.text, "layer_get_depth() - layer not found in current room\n");
    EXPECT_EQ(Error("layer_x", {Num(a)}), "layer_x() - wrong number of arguments");
}

TEST_F(LayerBuiltinsTest, LayerScriptsAreScriptIndicesOrMethods)
{
    auto* method = new CScriptRef();
    struct Case
    {
        TestValue value;
        bool valid;
    };
    // Numbers of each listed kind and a bool count as script indices, and a method is accepted as
    // an object. The last entry holds the same method as a bare pointer and is refused, so the
    // kind of the value decides and not what it points to.
    const Case cases[] = {
        {Num(3), true},         {Int32(4), true},  {Int64(5), true},     {Bool(true), true},
        {Object(method), true}, {Str("s"), false}, {Undefined(), false}, {Ptr(method), false},
    };
    for (const char* which : {"begin", "end"}) {
        const std::string setter = std::string("layer_script_") + which;
        const std::string getter = std::string("layer_get_script_") + which;
        for (const Case& c : cases) {
            SCOPED_TRACE(setter + " of kind " + std::to_string(RValue_GetKind(c.value.get())));
            // Puts a known real into the slot first. A refused value has to leave it alone, which
            // is why the stored kind is VALUE_REAL for the invalid cases below.
            Call(setter.c_str(), {Str("ground"), Num(-1)});
            EXPECT_EQ(Error(setter.c_str(), {Str("ground"), c.value}),
                      c.valid ? "" : setter + " :: invalid script reference");
            TestValue stored = Call(getter.c_str(), {Str("ground")});
            // An accepted value is stored in the kind it came in: a bool stays a bool and is not
            // turned into a real.
            EXPECT_EQ(RValue_GetKind(stored.get()), c.valid ? RValue_GetKind(c.value.get()) : VALUE_REAL);
        }
    }
    // A method value gives the layer the proxy that keeps it alive.
    EXPECT_NE(m_layer->gcProxy, nullptr);
    // Both slots have to let go of the method before it is deleted, or the layer would keep a
    // pointer to a freed object.
    Call("layer_script_begin", {Str("ground"), Num(-1)});
    Call("layer_script_end", {Str("ground"), Num(-1)});
    delete method;
}

TEST_F(LayerBuiltinsTest, WrongArgumentCountsRaiseEachBuiltinsOwnText)
{
    struct Case
    {
        const char* name;
        int argc;
        const char* error;
    };
    // The texts differ in wording from builtin to builtin, so each is written out in full and no
    // common pattern is assumed. The counts cover both too few and too many arguments.
    const Case cases[] = {
        {"layer_get_id", 0, "layer_get_id() - wrong number of arguments"},
        {"layer_get_id_at_depth", 2, "layer_get_id_at_depth() - takes a single argument"},
        {"layer_get_depth", 2, "layer_get_depth() - wrong number of arguments"},
        {"layer_create", 0, "layer_create() - must have at least 1 argument"},
        {"layer_destroy", 0, "layer_destroy() - wrong number of arguments"},
        {"layer_destroy_instances", 2, "layer_destroy_instances() - takes one argument"},
        {"layer_exists", 0, "layer_exists() - wrong number of arguments"},
        {"layer_get_all", 1, "layer_get_all() - doesn't take any arguments"},
        {"layer_get_name", 0, "layer_get_name() - takes a layer name or ID"},
        {"layer_depth", 1, "layer_depth() - wrong number of parameters"},
        {"layer_get_all_elements", 0, "layer_get_all_elements() - takes one argument"},
        {"layer_get_element_layer", 0, "layer_get_element_layer() - takes a single parameter"},
        {"layer_get_element_type", 2, "layer_get_element_type() - takes a single parameter"},
        {"layer_element_move", 1, "layer_element_move() - takes two parameters"},
        {"layer_instance_get_instance", 0, "layer_instance_get_instance() - wrong number of arguments"},
        {"layer_has_instance", 1, "layer_has_instance() - wrong number of arguments"},
        {"layer_force_draw_depth", 1, "layer_force_draw_depth() - takes two parameters"},
        {"layer_set_visible", 1, "layer_set_visible() - wrong number of arguments"},
        {"layer_get_visible", 0, "layer_get_visible() - wrong number of arguments"},
        {"layer_script_begin", 1, "layer_script_begin() - wrong number of arguments"},
        {"layer_get_script_end", 2, "layer_get_script_end() - wrong number of arguments"},
        {"layer_get_shader", 0, "layer_get_shader() - wrong number of arguments"},
        {"layer_get_vspeed", 2, "layer_get_vspeed() - wrong number of arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestValue a = Str("ground"), b = Num(1);
        // The lists are named because an initializer_list merely refers to its array. Named, each
        // array lives until the end of the loop body and so through the call.
        const std::initializer_list<TestValue> none = {}, one = {a}, two = {a, b};
        EXPECT_EQ(Error(c.name, c.argc == 0 ? none : c.argc == 1 ? one : two), c.error);
    }
}

TEST_F(LayerBuiltinsTest, OnlyARealLayerScriptMakesTheScriptInstance)
{
    struct Case
    {
        TestValue value;
        bool makes;
    };
    // Any negative number means no script, not just -1. False converts to 0, which is a valid
    // script index, so it makes the instance as 0 and 7 do.
    const Case cases[] = {{Num(-1), false}, {Num(-5), false}, {Bool(false), true}, {Num(0), true}, {Int64(7), true}};
    for (const char* setter : {"layer_script_begin", "layer_script_end"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(setter) + " " + std::to_string(RValue_GetKind(c.value.get())));
            // The script instance is shared and not tied to a layer. Freeing it before each case
            // shows whether this very call made it.
            Layer_FreeScriptInstance();
            Call(setter, {Str("ground"), c.value});
            EXPECT_EQ(Layer_ScriptInstance() != nullptr, c.makes);
            EXPECT_EQ(
                (std::string(setter) == "layer_script_begin" ? m_layer->HasBeginScript() : m_layer->HasEndScript()),
                c.makes);
            // Takes the script off the layer again, so the next case does not find a script left
            // from this one.
            Call(setter, {Str("ground"), Num(-1)});
        }
    }
    // TearDown does not free the instance, so the one made by the last case is released here.
    Layer_FreeScriptInstance();
}

TEST_F(LayerBuiltinsTest, ElementsCreatedWithTheirDefaults)
{
    const double bg = Real("layer_background_create", {Str("ground"), Num(3)});
    EXPECT_EQ(Real("layer_background_get_visible", {Num(bg)}), 1);
    // The default blend is white with all 32 bits set. It is returned as the unsigned 4294967295,
    // not as -1, which other getters use for not found.
    EXPECT_EQ(Real("layer_background_get_blend", {Num(bg)}), 4294967295.0);
    EXPECT_EQ(Real("layer_background_get_alpha", {Num(bg)}), 1);
    EXPECT_EQ(Real("layer_background_get_speed", {Num(bg)}), 1);
    EXPECT_EQ(Real("layer_background_get_sprite", {Num(bg)}), 3);
    EXPECT_EQ(Real("layer_background_get_id", {Str("ground")}), -1); // it has no name
    // Lookups of an id that names no background.
    EXPECT_EQ(Real("layer_background_get_xscale", {Num(999)}), 1);
    EXPECT_EQ(Real("layer_background_get_index", {Num(999)}), -1);
    EXPECT_EQ(Real("layer_background_get_htiled", {Num(999)}), 0);

    // The arguments after the layer are x, y and the sprite.
    const double sp = Real("layer_sprite_create", {Str("ground"), Num(4), Num(5), Num(2)});
    EXPECT_EQ(Real("layer_sprite_get_x", {Num(sp)}), 4);
    EXPECT_EQ(Real("layer_sprite_get_blend", {Num(sp)}), 4294967295.0);
    EXPECT_EQ(Real("layer_sprite_get_speed", {Num(sp)}), 1);

    // After the layer come x, y, the sprite, and then left, top, width and height, which
    // layer_tile_get_region returns in that order.
    const double tile = Real("layer_tile_create", {Str("ground"), Num(1), Num(2), Num(0), Num(3), Num(4), Num(5), Num(6)});
    EXPECT_EQ(Reals("layer_tile_get_region", {Num(tile)}), (std::vector<double>{3, 4, 5, 6}));
    EXPECT_EQ(Real("layer_tile_get_visible", {Num(tile)}), 1);
    Call("layer_tile_visible", {Num(tile), Num(0)});
    EXPECT_EQ(Real("layer_tile_get_visible", {Num(tile)}), 0);
    // Visibility is on for any value other than 0 tried here, even 0.001. The tile data flags need
    // more than 0.5.
    Call("layer_tile_visible", {Num(tile), Num(0.001)});
    EXPECT_EQ(Real("layer_tile_get_visible", {Num(tile)}), 1);
    // With an id alone, the builtin accepts an element of another kind, here a sprite. Given the
    // layer as well, it looks for a tile and refuses the sprite.
    EXPECT_EQ(Real("layer_tile_exists", {Num(sp)}), 1);
    EXPECT_EQ(Real("layer_tile_exists", {Str("ground"), Num(sp)}), 0);
    // The raised text has quotation marks around the name, unlike the other texts checked here.
    EXPECT_EQ(Error("layer_tile_x", {Num(tile)}), "\"layer_tile_x\"() - wrong number of arguments");

    // Each new element goes ahead of the layer's other non-instance elements.
    EXPECT_EQ(Reals("layer_get_all_elements", {Str("ground")}), (std::vector<double>{tile, sp, bg}));
    // The type number reported for a tile element.
    EXPECT_EQ(Real("layer_get_element_type", {Num(tile)}), 7);
    // A sprite destroy given a tile id destroys the tile.
    Call("layer_sprite_destroy", {Num(tile)});
    EXPECT_EQ(Real("layer_tile_exists", {Num(tile)}), 0);
}
// Setting the image index of a sprite that plays a sequence has to move the head too. The whole
// part of the index picks a keyframe, and the fraction says how far into that keyframe the head
// goes, so keyframes of unequal length stretch the index differently.
TEST_F(LayerBuiltinsTest, SpriteIndexOfASequenceSpriteMovesTheHeadIntoItsKeyframe)
{
    // Frames keyed at 0, 2 and 5 for 2, 3 and 1 frames.
    CSequence* sequence = seqbuild::NewSequence(6.0f, SEQUENCE_LOOP);
    CSequenceBaseTrack* frames = SequenceTrack_Create(SEQUENCE_TRACK_SPRITE_FRAMES);
    // Start and length of each keyframe. They follow one another without a gap and fill the
    // sequence's length of 6.
    const float keys[3][2] = {{0, 2}, {2, 3}, {5, 1}};
    for (int32_t i = 0; i < 3; ++i) {
        auto* key = new CSpriteFramesTrackKey();
        key->imageIndex = i;
        seqbuild::AddKey(frames, keys[i][0], keys[i][1], key);
    }
    sequence->AddTrack(frames);
    const int32_t played = Sprite_AddEmpty();
    Sprite_Data(played)->sequence = sequence;

    struct Case
    {
        double index;
        float stored;
        float head;
    };
    // Index 1.5 is half of the keyframe that starts at 2 and lasts 3: 2 + 0.5 * 3 = 3.5. Index 4
    // wraps to 4 - 3 = 1, the start of that keyframe. Index -0.5 wraps to 2.5, so the head is at 5
    // + 0.5 * 1 = 5.5. Index 0.25 gives 0.25 * 2 = 0.5.
    const Case cases[] = {
        {1.5, 1.5f, 3.5f},   // half way through the second keyframe
        {4, 1, 2},           // wrapped by the three keyframes
        {-0.5, 2.5f, 5.5f},  // wrapped from below
        {0.25, 0.25f, 0.5f}, // a quarter of the first
    };
    const double sp = Real("layer_sprite_create", {Str("ground"), Num(0), Num(0), Num(played)});
    // The element itself is needed because the head position is checked on the object. The cast
    // holds since layer_sprite_create made the element under this id.
    auto* element = static_cast<CLayerSpriteElement*>(Layer_FindElement(&m_room, static_cast<int32_t>(sp), nullptr));
    ASSERT_NE(element, nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(Real("layer_sprite_index", {Num(sp), Num(c.index)}), 0);
        EXPECT_EQ(element->imageIndex, c.stored) << c.index;
        EXPECT_EQ(element->sequenceHeadPosition, c.head) << c.index;
    }
    // A sprite without a sequence keeps the index as given and the head.
    Call("layer_sprite_change", {Num(sp), Num(-1)});
    // With no sprite there is no keyframe count to wrap by, so 7 is kept. The head still has the
    // 0.5 of the last case.
    EXPECT_EQ(Real("layer_sprite_index", {Num(sp), Num(7)}), 0);
    EXPECT_EQ(element->imageIndex, 7);
    EXPECT_EQ(element->sequenceHeadPosition, 0.5f);

    // This fixture's TearDown frees neither sprites nor sequences, so the test does. The sprite
    // lets go of the sequence first, and dropping the last sprite removes the one added above.
    Sprite_Data(played)->sequence = nullptr;
    Sprite_DropLast();
    Sequence_FreeAll();
}
} // namespace
