/*
 * Script builtins that create, read, change and draw tilemaps, and that pack and unpack the data
 * word held in a cell. The word builtins work on plain numbers and touch no map; a script builds a
 * word with them and then stores it with the cell setters. The cell builtins share one path: check
 * the argument count, resolve argument 0 to a map, test its cell array for null, then index it.
 * The pixel builtins first turn a room point into a cell through PixelStart and CellAt. The two
 * single-cell setters run IndexFits against the tileset and the global mask before OwnCells and
 * the write. The handlers are reached through the static table at the end.
 */
#include "world/rooms/Builtins_Layer.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/MemoryManager.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Matrices.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "world/backgrounds/Background_Draw.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_BuiltinArgs.h"
#include "world/rooms/Layer_Elements.h"
#include "world/rooms/Layer_Manager.h"
#include "world/rooms/Layer_Pools.h"
#include "world/rooms/Room_Draw.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cmath>

namespace
{
using Tilemap = CLayerTilemapElement;

// Tile data words: signed results keep the word's bits as an int32.
void SignedWord(RValue& result, uint32_t word)
{
    // A word with its top bit set comes out negative: 0x80000000 gives -2147483648 and 0xFFFFFFFF
    // gives -1. The bits are unchanged, so Word can turn such a result back into the same word.
    RValue_FromReal(&result, static_cast<int32_t>(word));
}

uint32_t Word(const RValue* args, int i)
{
    // Converting int32 to uint32 wraps modulo 2^32, so -1 becomes 0xFFFFFFFF. This undoes the cast
    // in SignedWord and lets the bit operations work on unsigned values.
    return static_cast<uint32_t>(Arg_GetInt32(args, i));
}

// One body serves each flag bit. The comparison with zero makes the answer 1 or 0 whatever the
// position of the bit, where the bare AND would give the value of the bit itself.
template <uint32_t Bit>
void F_TileGetBit(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args, const char* name)
{
    if (Layer_CheckCount(result, argc, 1, name))
        RValue_FromReal(&result, (Word(args, 0) & Bit) != 0 ? 1.0 : 0.0);
}

// Builds a new word from argument 0 and returns it; no map changes until the script stores the
// result in a cell.
template <uint32_t Bit>
void F_TileSetBit(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args, const char* name)
{
    if (!Layer_CheckCount(result, argc, 2, name))
        return;
    const uint32_t word = Word(args, 0);
    // Just above 0.5 counts as true, so 1 sets the bit while 0, 0.5 and negative numbers clear it.
    // The other bits of the word pass through untouched in both cases.
    SignedWord(result, Arg_GetFloat(args, 1) > 0.5f ? (word | Bit) : (word & ~Bit));
}

// The templates take an extra name argument, so their signature does not fit the builtin table.
// These wrappers have the fitting signature and supply the name used by the count check. The
// pasted function names, such as F_Set_TILE_FLIP, are what the table rows refer to, so renaming a
// bit constant means changing its rows too.
#define TILE_BIT_BUILTINS(bit, getName, setName)                                                                       \
    void F_Get_##bit(RValue& r, ZqObjectBase* s, ZqObjectBase* o, int argc, RValue* args)                             \
    {                                                                                                                  \
        F_TileGetBit<bit>(r, s, o, argc, args, getName);                                                               \
    }                                                                                                                  \
    void F_Set_##bit(RValue& r, ZqObjectBase* s, ZqObjectBase* o, int argc, RValue* args)                             \
    {                                                                                                                  \
        F_TileSetBit<bit>(r, s, o, argc, args, setName);                                                               \
    }
TILE_BIT_BUILTINS(TILE_MIRROR, "tilemap_tile_get_mirror", "tile_set_mirror")
TILE_BIT_BUILTINS(TILE_FLIP, "tilemap_tile_get_flip", "tile_set_flip")
TILE_BIT_BUILTINS(TILE_ROTATE, "tilemap_tile_get_rotate", "tile_set_rotate")
#undef TILE_BIT_BUILTINS

void F_TileGetEmpty(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Emptiness depends on the index bits alone: a word with index 0 that still carries mirror,
    // flip or rotate bits counts as empty.
    if (Layer_CheckCount(result, argc, 1, "tilemap_tile_get_empty"))
        RValue_FromReal(&result, (Word(args, 0) & TILE_INDEX_MASK) == 0 ? 1.0 : 0.0);
}

void F_TileGetIndex(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Masking drops the flag bits, so a mirrored tile and its plain form report the same index.
    if (Layer_CheckCount(result, argc, 1, "tilemap_tile_get_index"))
        RValue_FromReal(&result, Word(args, 0) & TILE_INDEX_MASK);
}

// Index 0 is the empty tile, so clearing the index bits is enough. The flag bits stay in the word,
// and a tile index put in later would meet them again.
void F_TileSetEmpty(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Layer_CheckCount(result, argc, 1, "tile_set_empty"))
        SignedWord(result, Word(args, 0) & ~TILE_INDEX_MASK);
}

void F_TileSetIndex(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Layer_CheckCount(result, argc, 2, "tile_set_index"))
        SignedWord(result, (Word(args, 0) & ~TILE_INDEX_MASK) | Word(args, 1));
}

// The tilemap of argument 0 after the count check, or null.
Tilemap* TilemapArg(RValue& result, int argc, RValue* args, int expected, const char* name, double preset = -1.0)
{
    // Null stands for a wrong count or for an argument that is no tilemap, and in the second case
    // nothing is printed here. Callers return at once on null and leave the result as the count
    // check left it.
    if (!Layer_CheckCount(result, argc, expected, name, preset))
        return nullptr;
    return Layer_ElementArgOf<Tilemap>(args, 0);
}

// The tilemap of argument 0, or null after the builtin's console line.
Tilemap* FoundTilemap(const RValue* args, const char* name)
{
    // Reads argument 0 without looking at argc, so callers have to check the count first.
    Tilemap* map = Layer_ElementArgOf<Tilemap>(args, 0);
    if (map == nullptr)
        g_pDebugConsole->Output("%s() - couldn't find specified tilemap\n", name);
    return map;
}

// FoundTilemap after the count check.
Tilemap* ReportedTilemapArg(RValue& result, int argc, RValue* args, int expected, const char* name)
{
    // The count comes first because the lookup reads argument 0.
    if (!Layer_CheckCount(result, argc, expected, name))
        return nullptr;
    return FoundTilemap(args, name);
}

void F_LayerTilemapCreate(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 6, "layer_tilemap_create"))
        return;
    // Layers are looked up in the target room, which may differ from the room that is running.
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = Layer_FromArg(room, args, 0);
    if (layer == nullptr) {
        ReportError("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    // The element is made only once the layer is known, so the error return above leaves no
    // element behind without an owner.
    Tilemap* map = Layer_NewTilemapElement();
    map->x = Arg_GetFloat(args, 1);
    map->y = Arg_GetFloat(args, 2);
    map->tilesetIndex = Arg_GetInt32(args, 3);
    map->width = Arg_GetInt32(args, 4);
    map->height = Arg_GetInt32(args, 5);
    // Negative sizes count as 0, so -3 by 4 gives no cells. The product is taken in 64 bits
    // because two int32 sizes can exceed the int32 range: 70000 by 70000 is 4900000000 cells.
    const int64_t cells = static_cast<int64_t>(std::max(map->width, 0)) * std::max(map->height, 0);
    // An empty map gets no array, which is why the builtins that touch cells test tiles for null
    // before indexing.
    if (cells > 0) {
        map->tiles = static_cast<uint32_t*>(
            MemoryManager::Alloc(static_cast<size_t>(cells) * 4, __FILE__, __LINE__, true));
        // The array was made for this map, so it is marked as the map's own. OwnCells, called
        // before cell writes, deals with maps for which that does not hold yet.
        map->ownsTiles = true;
    }
    // The last argument is true only when the target room is also the running room. The value that
    // comes back from adding the element is the script's result.
    RValue_FromReal(&result, Layer_AddElement(room, layer, map, room == Run_CurrentRoom));
}

void F_LayerTilemapDestroy(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The element is looked for in the target room, the same room layer_tilemap_create adds to, so
    // the target must not change between the two calls.
    if (Layer_CheckCount(result, argc, 1, "layer_tilemap_destroy"))
        Layer_DeleteElement(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), true, false);
}

void F_LayerTilemapExists(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Uses 0.0 as the preset instead of the usual -1.0, because this builtin answers yes or no and
    // a failed lookup has to read as no.
    if (!Layer_CheckCount(result, argc, 2, "layer_tilemap_exists", 0.0))
        return;
    CLayer* layer = Layer_FromArg(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) {
        Layer_Console("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    const int32_t id = Arg_GetInt32(args, 1);
    // Walks this layer's own list, so a tilemap on another layer is not found. The first element
    // with the id decides: a tilemap gives 1, another element type gives 0. If the list ends
    // without a match, the result stays as the count check left it.
    for (const CLayerElement* e = layer->elements.head; e != nullptr; e = e->next)
        if (e->id == id) {
            RValue_FromReal(&result, e->type == LAYER_ELEMENT_TILEMAP ? 1.0 : 0.0);
            return;
        }
}

void F_LayerTilemapGetId(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 1, "layer_tilemap_get_id"))
        return;
    const CLayer* layer = Layer_FromArg(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) {
        Layer_Console("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    // The search uses the layer's own name as the element name, so it asks for the tilemap named
    // like its layer and not simply for the first one on it.
    RValue_FromReal(&result, Layer_FindNamedElement(layer, layer->name, LAYER_ELEMENT_TILEMAP));
}

bool InGrid(const Tilemap* map, int32_t cx, int32_t cy)
{
    // Valid columns run from 0 to width - 1, and rows likewise. Checking the column by itself
    // matters: in a map 10 wide, column 10 of row 0 would otherwise index cell 10, which is column
    // 0 of row 1. A zero or negative size rejects every cell.
    return cx >= 0 && cx < map->width && cy >= 0 && cy < map->height;
}

// The masked index against the tileset's tile count; a missing tileset
// accepts any word.
bool IndexFits(const Tilemap* map, const CBackground* tileset, uint32_t data)
{
    if (tileset == nullptr)
        return true;
    // The word passes through the map's mask and the global mask before the index is taken, so
    // bits that either mask removes cannot cause a rejection, and neither can the flag bits. The
    // masking serves this test alone; the callers store the word unmasked.
    const uint32_t index = data & map->tileMask & g_TileGlobalMask & TILE_INDEX_MASK;
    // Valid indices are 0 to tile_count - 1: with 64 tiles, 63 fits and 64 does not. Comparing in
    // 64 bits keeps a signed count from being converted to unsigned, where a negative one would
    // look huge.
    return static_cast<int64_t>(index) < tileset->tile_count;
}

void F_TilemapGet(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    const Tilemap* map = ReportedTilemapArg(result, argc, args, 3, "tilemap_get");
    if (map == nullptr)
        return;
    if (map->tiles == nullptr) {
        ReportError("tilemap_get() - tilemap element corrupted");
        return;
    }
    const int32_t cx = Arg_GetInt32(args, 1), cy = Arg_GetInt32(args, 2);
    // Cells lie row after row, so in a map 10 wide, column 3 of row 2 is cell 23. A position
    // outside the grid is no error and leaves the result as the count check set it.
    if (InGrid(map, cx, cy))
        RValue_FromReal(&result, map->tiles[cx + cy * map->width]);
}

void F_TilemapSet(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // False is stored first, so each early return below reports failure; only the last line, after
    // the write, turns it to true.
    RValue_FromBool(&result, false);
    if (argc != 4) {
        ReportError("tilemap_set() - wrong number of arguments\n");
        return;
    }
    Tilemap* map = FoundTilemap(args, "tilemap_set");
    if (map == nullptr)
        return;
    if (map->tiles == nullptr) {
        Layer_Console("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const uint32_t data = Word(args, 1);
    const int32_t cx = Arg_GetInt32(args, 2), cy = Arg_GetInt32(args, 3);
    // Writing outside the grid is refused without a message, and the script sees just the false
    // result.
    if (!InGrid(map, cx, cy))
        return;
    // Every refusal comes before OwnCells, so a rejected word leaves the map's cell storage alone.
    if (!IndexFits(map, Background_Data(map->tilesetIndex), data)) {
        Layer_Console("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    // Has to run before the write, so that the write lands in the array the map holds afterwards
    // and not in one it does not own.
    map->OwnCells();
    map->tiles[cx + cy * map->width] = data;
    RValue_FromBool(&result, true);
}

// The cell under a room point: column and row (unclamped); false when the
// point is outside the map.
bool CellAt(const Tilemap* map, const CBackground* tileset, float px, float py, int32_t& column, int32_t& row)
{
    // A map's position is relative to its layer. With the layer at 100 and the map at 20, the left
    // edge is at 120; a map without a layer uses its own position alone.
    const float left = map->x + (map->layer != nullptr ? map->layer->x : 0.0f);
    const float top = map->y + (map->layer != nullptr ? map->layer->y : 0.0f);
    const auto mapWidth = static_cast<float>(tileset->tile_width * map->width);
    const auto mapHeight = static_cast<float>(tileset->tile_height * map->height);
    const float dx = px - left, dy = py - top;
    // The left and top edges belong to the map, the right and bottom edges do not. Passing this
    // test also proves that width and height are at least 1, which callers rely on when they
    // clamp.
    if (dx < 0 || dx >= mapWidth || dy < 0 || dy >= mapHeight)
        return false;
    // With 32-pixel tiles, a point 70 pixels from the left edge gives 70 / 32 = 2.1875, so column
    // 2. Multiplying by a rounded reciprocal may land on the next whole number right at the far
    // edge, so callers clamp before they index. The tile size must not be 0, which PixelStart
    // makes sure of.
    column = static_cast<int32_t>(std::floor(dx * (1.0f / static_cast<float>(tileset->tile_width))));
    row = static_cast<int32_t>(std::floor(dy * (1.0f / static_cast<float>(tileset->tile_height))));
    return true;
}

// The shared start of the four pixel builtins: the tilemap with cells and
// its tileset, or null after the builtin's errors.
const CBackground* PixelStart(Tilemap*& map, RValue* args, const char* name, const char* suffix = "")
{
    // The map goes back through the reference even when a later test fails, so callers must go by
    // the returned tileset: only when it is not null are both the map and its cells present.
    map = FoundTilemap(args, name);
    if (map == nullptr)
        return nullptr;
    if (map->tiles == nullptr) {
        ReportError("%s() - tilemap element corrupted%s", name, suffix);
        return nullptr;
    }
    const CBackground* tileset = Background_Data(map->tilesetIndex);
    // The size test protects CellAt, which divides by both tile dimensions.
    if (tileset == nullptr || tileset->tile_width <= 0 || tileset->tile_height <= 0) {
        ReportError("%s() - could not find tileset for this map%s", name, suffix);
        return nullptr;
    }
    return tileset;
}

// 0: column, 1: row, 2: the word (clamped cell).
template <int What>
void PixelQuery(RValue& result, int argc, RValue* args, const char* name)
{
    if (!Layer_CheckCount(result, argc, 3, name))
        return;
    Tilemap* map = nullptr;
    const CBackground* tileset = PixelStart(map, args, name);
    int32_t column = 0, row = 0;
    // The null test must stand first, since CellAt reads the tileset at once. A point outside the
    // map leaves the result as the count check set it.
    if (tileset == nullptr || !CellAt(map, tileset, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), column, row))
        return;
    // The column and row go out as CellAt computed them, while the word is read from the clamped
    // cell. CellAt has shown both sizes to be at least 1, so the clamp bounds are in order and the
    // index stays inside the array.
    if (What == 0)
        RValue_FromReal(&result, column);
    else if (What == 1)
        RValue_FromReal(&result, row);
    else
        RValue_FromReal(&result, map->tiles[std::clamp(column, 0, map->width - 1) +
                                            std::clamp(row, 0, map->height - 1) * map->width]);
}

void F_TilemapGetAtPixel(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    PixelQuery<2>(result, argc, args, "tilemap_get_at_pixel");
}

void F_TilemapGetCellXAtPixel(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    PixelQuery<0>(result, argc, args, "tilemap_get_cell_x_at_pixel");
}

void F_TilemapGetCellYAtPixel(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    PixelQuery<1>(result, argc, args, "tilemap_get_cell_y_at_pixel");
}

void F_TilemapSetAtPixel(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // As in tilemap_set, the result is false until the write has been done.
    RValue_FromBool(&result, false);
    if (argc != 4) {
        ReportError("tilemap_set_at_pixel() - wrong number of arguments");
        return;
    }
    Tilemap* map = nullptr;
    const CBackground* tileset = PixelStart(map, args, "tilemap_set_at_pixel", "\n");
    int32_t column = 0, row = 0;
    // The word is argument 1 here, so the point sits in arguments 2 and 3, one place later than in
    // the pixel getters.
    if (tileset == nullptr || !CellAt(map, tileset, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), column, row))
        return;
    const uint32_t data = Word(args, 1);
    // PixelStart has already ruled out a missing tileset, so here the index is always measured
    // against a real tile count.
    if (!IndexFits(map, tileset, data)) {
        Layer_Console("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    map->OwnCells();
    // Clamps the same way as PixelQuery, so a word set at a point is read back from the same cell
    // by tilemap_get_at_pixel.
    map->tiles[std::clamp(column, 0, map->width - 1) + std::clamp(row, 0, map->height - 1) * map->width] = data;
    RValue_FromBool(&result, true);
}

void F_TilemapClear(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    Tilemap* map = TilemapArg(result, argc, args, 2, "tilemap_clear");
    if (map == nullptr)
        return;
    if (map->tiles == nullptr) {
        ReportError("tilemap_clear() - tilemap element corrupted");
        return;
    }
    // Filling writes to every cell, so as in the single-cell setters the storage has to be the
    // map's own first.
    map->OwnCells();
    // The sizes are widened before multiplying, so the cell count is not limited to the int32
    // range. The word is read once and copied to each cell, flag bits included.
    std::fill(map->tiles, map->tiles + static_cast<size_t>(map->width) * static_cast<size_t>(map->height),
              Word(args, 1));
}

// Getters of a tilemap field, and of its tileset's tile size.
#define TILEMAP_GETTER(fn, name, expr)                                                                                 \
    void fn(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)                                      \
    {                                                                                                                  \
        if (const Tilemap* map = TilemapArg(result, argc, args, 1, name))                                              \
            RValue_FromReal(&result, (expr));                                                                          \
    }
// The last macro argument is an expression on a variable called map, which the macro body
// declares, so that name has to match. When there is no such tilemap the result stays at the
// preset.
TILEMAP_GETTER(F_TilemapGetWidth, "tilemap_get_width", map->width)
TILEMAP_GETTER(F_TilemapGetHeight, "tilemap_get_height", map->height)
TILEMAP_GETTER(F_TilemapGetTileset, "tilemap_get_tileset", map->tilesetIndex)
TILEMAP_GETTER(F_TilemapGetX, "tilemap_get_x", map->x)
TILEMAP_GETTER(F_TilemapGetY, "tilemap_get_y", map->y)
TILEMAP_GETTER(F_TilemapGetMask, "tilemap_get_mask", map->tileMask)
#undef TILEMAP_GETTER

void F_TilemapGetFrame(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Unlike the getters above, this one prints a console line when the tilemap is not found.
    if (const Tilemap* map = ReportedTilemapArg(result, argc, args, 1, "tilemap_get_frame"))
        RValue_FromReal(&result, map->frame);
}

template <bool Width>
void TileSize(RValue& result, int argc, RValue* args, const char* name)
{
    const Tilemap* map = TilemapArg(result, argc, args, 1, name);
    if (map == nullptr)
        return;
    // The tile size belongs to the tileset, not to the map, so it follows a change made by
    // tilemap_tileset and cannot be given when the tileset is missing.
    if (const CBackground* tileset = Background_Data(map->tilesetIndex))
        RValue_FromReal(&result, Width ? tileset->tile_width : tileset->tile_height);
    else
        ReportError("%s() - could not find tileset for this map", name);
}

void F_TilemapGetTileWidth(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    TileSize<true>(result, argc, args, "tilemap_get_tile_width");
}

void F_TilemapGetTileHeight(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    TileSize<false>(result, argc, args, "tilemap_get_tile_height");
}

void F_TilemapSetWidth(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Tilemap* map = TilemapArg(result, argc, args, 2, "tilemap_set_width"))
        map->Resize(Arg_GetInt32(args, 1), map->height);
}

void F_TilemapSetHeight(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Tilemap* map = TilemapArg(result, argc, args, 2, "tilemap_set_height"))
        map->Resize(map->width, Arg_GetInt32(args, 1));
}

void F_TilemapTileset(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Only the index changes. The cells keep their words, which from now on refer to tiles of the
    // new tileset.
    if (Tilemap* map = TilemapArg(result, argc, args, 2, "tilemap_tileset"))
        map->tilesetIndex = Arg_GetInt32(args, 1);
}

void F_TilemapX(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Sets the map's own offset; CellAt adds the layer's position on top of it.
    if (Tilemap* map = TilemapArg(result, argc, args, 2, "tilemap_x"))
        map->x = Arg_GetFloat(args, 1);
}

void F_TilemapY(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    if (Tilemap* map = TilemapArg(result, argc, args, 2, "tilemap_y"))
        map->y = Arg_GetFloat(args, 1);
}

void F_TilemapSetMask(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Stored words are not rewritten. In this group the mask takes effect in IndexFits, when a
    // later write is checked.
    if (Tilemap* map = ReportedTilemapArg(result, argc, args, 2, "tilemap_set_mask"))
        map->tileMask = Arg_GetUInt32(args, 1);
}

void F_TilemapGetGlobalMask(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&result, g_TileGlobalMask);
}

void F_TilemapSetGlobalMask(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // One value shared by all maps: IndexFits combines it with the mask of whichever map is being
    // written.
    if (Layer_CheckCount(result, argc, 1, "tilemap_set_global_mask"))
        g_TileGlobalMask = Arg_GetUInt32(args, 0);
}

// The depth of on-demand tile drawing: the forced layer depth, else self's.
float OnDemandDepth(ZqObjectBase* self)
{
    // A forced depth wins over the caller's own and is returned as it is, without the clamp below.
    if (g_LayerForcedDepth.forced)
        return g_LayerForcedDepth.depth;
    // Self need not be an instance. The cast gives null for other objects and for a null self, and
    // the depth is then 0. An instance depth of 20000 is cut to 16000.
    const auto* instance = dynamic_cast<const CInstance*>(self);
    return std::clamp(instance != nullptr ? instance->m_depth : 0.0f, -16000.0f, 16000.0f);
}

void F_DrawTilemap(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 3, "draw_tilemap"))
        return;
    const Tilemap* map = FoundTilemap(args, "draw_tilemap");
    if (map == nullptr)
        return;
    // Tested before drawing, so a map without cells is reported and Tilemap_Draw is not called.
    if (map->tiles == nullptr) {
        ReportError("draw_tilemap() - tilemap element corrupted");
        return;
    }
    Tilemap_Draw(Graphics_GetCullingRect(), nullptr, map, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                 OnDemandDepth(self));
}

void F_DrawTile(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    if (!Layer_CheckCount(result, argc, 5, "draw_tile"))
        return;
    // Argument 0 is a tileset index here, not a tilemap, so a tile can be drawn without any map.
    const int32_t index = Arg_GetInt32(args, 0);
    const CBackground* tileset = Background_Data(index);
    if (tileset == nullptr) {
        Layer_Console("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t data = Word(args, 1);
    // With no map involved, neither a map's mask nor the global mask is applied, unlike in
    // IndexFits. The flag bits are left out of the comparison but still reach Tile_Draw in the
    // full word.
    if (static_cast<int64_t>(data & TILE_INDEX_MASK) >= tileset->tile_count) {
        Layer_Console("draw_tile() - tile index outside tile set count\n");
        return;
    }
    Tile_Draw(index, data, Arg_GetInt32(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), OnDemandDepth(self));
}
} // namespace

const LayerBuiltinRow* Layer_TilemapBuiltins(int32_t* count)
{
    // Static, so the rows outlive the call and the caller can keep the pointer without freeing it.
    // The count is worked out from the array size, so adding a row needs no second edit.
    static const LayerBuiltinRow rows[] = {
        {"layer_tilemap_get_id", F_LayerTilemapGetId, 1},
        {"layer_tilemap_exists", F_LayerTilemapExists, 2},
        {"layer_tilemap_create", F_LayerTilemapCreate, 6},
        {"layer_tilemap_destroy", F_LayerTilemapDestroy, 1},
        {"tilemap_tileset", F_TilemapTileset, 2},
        {"tilemap_x", F_TilemapX, 2},
        {"tilemap_y", F_TilemapY, 2},
        {"tilemap_set", F_TilemapSet, 4},
        {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4},
        {"tilemap_get_tileset", F_TilemapGetTileset, 1},
        {"tilemap_get_tile_width", F_TilemapGetTileWidth, 1},
        {"tilemap_get_tile_height", F_TilemapGetTileHeight, 1},
        {"tilemap_get_width", F_TilemapGetWidth, 1},
        {"tilemap_get_height", F_TilemapGetHeight, 1},
        {"tilemap_set_width", F_TilemapSetWidth, 1},
        {"tilemap_set_height", F_TilemapSetHeight, 1},
        {"tilemap_get_x", F_TilemapGetX, 1},
        {"tilemap_get_y", F_TilemapGetY, 1},
        {"tilemap_get", F_TilemapGet, 3},
        {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3},
        {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel, 3},
        {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel, 3},
        {"tilemap_clear", F_TilemapClear, 2},
        {"draw_tilemap", F_DrawTilemap, 3},
        {"draw_tile", F_DrawTile, 5},
        {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1},
        {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0},
        {"tilemap_set_mask", F_TilemapSetMask, 2},
        {"tilemap_get_mask", F_TilemapGetMask, 1},
        {"tilemap_get_frame", F_TilemapGetFrame, 1},
        {"tile_set_empty", F_TileSetEmpty, 1},
        {"tile_set_index", F_TileSetIndex, 2},
        {"tile_set_flip", F_Set_TILE_FLIP, 2},
        {"tile_set_mirror", F_Set_TILE_MIRROR, 2},
        {"tile_set_rotate", F_Set_TILE_ROTATE, 2},
        {"tile_get_empty", F_TileGetEmpty, 1},
        {"tile_get_index", F_TileGetIndex, 1},
        {"tile_get_flip", F_Get_TILE_FLIP, 1},
        {"tile_get_mirror", F_Get_TILE_MIRROR, 1},
        {"tile_get_rotate", F_Get_TILE_ROTATE, 1},
    };
    *count = static_cast<int32_t>(sizeof rows / sizeof rows[0]);
    return rows;
}
