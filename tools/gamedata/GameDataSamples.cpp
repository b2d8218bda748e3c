/*
 * Builds three small data files in memory by filling descriptors and passing them to the chunk
 * writers. The descriptors refer to one another by index or id, so the order of the lists matters:
 * a sprite names a page entry, an object a sprite, an instance an object, and a layer an instance
 * id. Results of earlier writers feed later ones, as the code chunk does for variables and
 * functions and the page entries do for sprites and backgrounds. Changing a list therefore means
 * checking the indices that point into it.
 */
#include "tools/gamedata/GameDataSamples.h"

#include "tools/gamedata/GameDataObjects.h"
#include "tools/gamedata/GameDataRooms.h"
#include "tools/gamedata/GameDataSprites.h"

#include <cstring>

namespace gamedata {

namespace {

// Lays the words out with the lowest byte first whatever the host's byte order: 0xC0020000 becomes
// 00 00 02 C0.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
    return bytes;
}

} // namespace

// WriteCode has to come before WriteVariables and WriteFunctions, which both take the CodeChunk it
// returns. The flag must reach all three alike, so that the bytecode, the occurrences and the
// record layouts agree.
GameDataWriter SampleGame(bool currentLayout)
{
    GameDataWriter w;
    HeaderDesc h;
    h.version = currentLayout ? 15 : 14;
    h.projectName = "Brawl";
    h.displayName = "Brawl Window";
    // In the current layout these index the three rooms written at the end, so the order is
    // rm_first, rm_third, rm_second.
    h.roomOrder = {0, 2, 1};
    WriteHeader(w, h);
    if (currentLayout) {
        WriteOptions(w, OptionsDesc{});
    } else {
        OldOptionsDesc o;
        o.Set(0x10, 1);
        o.constants = {{"VersionMajor", "1"}};
        WriteOldOptions(w, o);
    }
    w.AddStringTable();
    // Two instructions with an operand each per entry. In the current layout
    // they are bytecode that runs: "walk" pushes hp's id and calls the
    // function, the global-init entry pushes and drops an int32 and pushes
    // hp's id; the older layout keeps zero words, which only load.
    std::vector<uint8_t> walk(16, 0);
    std::vector<uint8_t> create(16, 0);
    if (currentLayout) {
        walk = Words({0xC0020000u, 0, 0xD9020000u, 0});
        create = Words({0x84020007u, 0x9E020000u, 0xC0020000u, 0});
    }
    CodeChunk c = WriteCode(w, {{"tsl_Script_walk", walk, 2, 1, 0}, {"tsl_Object_o_go_Create_0", create, 0, 0, 0}},
                            currentLayout);
    // The occurrences of hp are pairs of code entry and byte offset: byte 0 of walk and byte 8 of
    // create, where the 0xC0020000 words lie. Moving an instruction means changing its pair here.
    VariablesDesc vars{3, 5, 2, {{"hp", -1, 100000, {{0, 0}, {1, 8}}}}};
    // Older records are 12 bytes: two more reach the chunk's 32-byte minimum.
    if (!currentLayout)
        vars.variables.insert(vars.variables.end(), {{"spd", -1, 0, {}}, {"dir", -1, 0, {}}});
    WriteVariables(w, c, vars, currentLayout);
    // A call's occurrence is its operand word in the current layout, the
    // instruction in the older one.
    const Occurrence call{0, currentLayout ? 12u : 8u};
    WriteFunctions(w, c, {{"show_debug_message", {call}}}, {{std::string("tsl_Script_walk"), {"a", "b"}}},
                   currentLayout);
    WriteScripts(w, {{std::string("tsl_Script_walk"), 0}, {}, {std::string("jump"), 1}});
    // Entry 1 is tsl_Object_o_go_Create_0, the second one given to WriteCode.
    WriteCodeList(w, "GLOB", {1});
    // The room order's three rooms, so that a runner started on the sample has
    // a first room to enter.
    if (currentLayout) {
        RoomDesc first, second, third;
        first.name = "rm_first";
        second.name = "rm_second";
        third.name = "rm_third";
        WriteRooms(w, {first, second, third});
    }
    return w;
}

namespace {

// A page of width x height pixels of 0xAABBGGRR colours.
template <typename Colour>
TexturePageDesc PixelPage(int width, int height, Colour colour)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            // Copies the colour in host byte order, so on a little-endian machine 0xAABBGGRR lands
            // as red, green, blue, alpha.
            std::memcpy(&rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], &c, 4);
        }
    return TexturePageFromPixels(rgba, width, height);
}

// Source, target and bounding sizes are all the full page, so nothing is cropped or shifted.
TexturePageEntryDesc WholePage(int16_t page, int16_t width, int16_t height)
{
    return TexturePageEntryDesc{0, 0, width, height, 0, 0, width, height, width, height, page};
}

RoomLayerDesc SceneLayer(const char* name, int32_t id, int32_t type, int32_t depth)
{
    RoomLayerDesc l;
    l.name = name;
    l.id = id;
    l.type = type;
    l.depth = depth;
    return l;
}

} // namespace

// Column 8 starts the coloured tile, and 12 and 4 are its middle lines. The pixel (9, 5) is left
// and bottom, giving 0xFFFF0000, which is blue in this byte order.
uint32_t SampleQuarterTilePixel(int x, int y)
{
    if (x < 8)
        return 0xFF000000u;
    const bool right = x >= 12, bottom = y >= 4;
    return bottom ? (right ? 0xFF00FFFFu : 0xFFFF0000u) : (right ? 0xFF00FF00u : 0xFF0000FFu);
}

BackgroundDesc SampleQuarterTileset()
{
    BackgroundDesc tiles;
    tiles.name = "ts_quarters";
    tiles.width = 16;
    tiles.height = 8;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.tileColumns = 2;
    tiles.frameCount = 1;
    tiles.tileCount = 2;
    // One frame for each of the two tiles, showing tile 0 and tile 1 as themselves.
    tiles.frames = {0, 1};
    return tiles;
}

GameDataWriter SampleRoomScene()
{
    GameDataWriter w;
    HeaderDesc h;
    h.projectName = "Scene";
    h.windowWidth = h.windowHeight = 64;
    h.roomOrder = {0};
    h.lastInstanceId = 100010;
    WriteHeader(w, h);
    WriteOptions(w, OptionsDesc{});
    w.AddStringTable();
    WriteTexturePages(w, {PixelPage(16, 8, SampleQuarterTilePixel),
                          PixelPage(8, 8, [](int, int) { return 0xFF0000FFu; }),
                          PixelPage(4, 4, [](int, int) { return 0xFF404040u; }),
                          PixelPage(8, 8, [](int, int) { return 0xFFFFFFFFu; })});
    // The position in this list is the index used below: entry 0 for the tileset, 1 for red, 2 for
    // grey and 3 for white.
    const TexturePageEntries entries =
        WriteTexturePageEntries(w, {WholePage(0, 16, 8), WholePage(1, 8, 8), WholePage(2, 4, 4), WholePage(3, 8, 8)});
    SpriteDesc grey, red, white;
    grey.name = "spr_grey";
    grey.width = grey.height = 4;
    grey.frames = {2};
    red.name = "spr_red";
    red.width = red.height = 8;
    red.frames = {1};
    white.name = "spr_white";
    white.width = white.height = 8;
    white.frames = {3};
    WriteSprites(w, entries, {grey, red, white});
    BackgroundDesc tiles = SampleQuarterTileset();
    // Points the tileset at the 16 x 8 page, so WriteBackgrounds makes no entry of its own.
    tiles.pageEntry = 0;
    WriteBackgrounds(w, {tiles}, &entries);
    ObjectDesc front, back;
    front.name = "o_front";
    // Counts in the order given to WriteSprites: 0 is grey, 1 red and 2 white.
    front.spriteField = 1;
    back.name = "o_back";
    back.spriteField = 2;
    WriteObjects(w, {front, back});
    RoomDesc room;
    room.name = "rm_scene";
    room.width = room.height = 64;
    RoomLayerDesc near = SceneLayer("near", 1, 2, 0);
    near.instanceIds = {100001};
    RoomLayerDesc far = SceneLayer("far", 2, 2, 100);
    far.instanceIds = {100002};
    RoomLayerDesc tilemap = SceneLayer("tiles", 3, 4, 200);
    tilemap.y = 16;
    tilemap.tileset = 0;
    tilemap.tilemapWidth = 5;
    tilemap.tilemapHeight = 1;
    // The low bits hold tile index 1 and the high bits its orientation: 0x10000000 mirrors,
    // 0x20000000 flips and 0x40000000 turns. The last word, 0x50000000, joins mirror and turn.
    tilemap.tileData = {1, 1 | 0x10000000u, 1 | 0x20000000u, 1 | 0x40000000u, 1 | 0x50000000u};
    RoomLayerDesc bg = SceneLayer("bg", 4, 1, 300);
    bg.backgroundSprite = 0;
    room.layers = {near, far, tilemap, bg};
    // The ids must equal those in the layers' instanceIds, which is what ties an instance to a
    // depth. The two 8 x 8 sprites overlap in a 4 x 4 square, so the picture shows which layer is
    // in front.
    room.instances = {RoomInstanceDesc{40, 40, 0, 100001}, RoomInstanceDesc{44, 44, 1, 100002}};
    WriteRooms(w, {room});
    return w;
}

GameDataWriter SampleDebugFile()
{
    GameDataWriter side;
    // Code entries 0 and 2 map to records 1 and 0, while entry 1 holds -1.
    WriteDebugInfo(side, {1, -1, 0}, {{1, 2, 3, 4}, {9, 9}});
    side.AddChunk("SCPT").U32(0).U32(42);
    side.AddChunk("INST").U32(3);
    return side;
}

} // namespace gamedata
