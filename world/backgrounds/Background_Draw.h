// Drawing of background elements (a sprite tiled or stretched over the
// view, or a plain colour filling it), tilemaps (grids of tile data words
// drawn from a tileset, culled by cell) and single tiles.
#pragma once

#include <cstdint>

struct CLayer;
struct CLayerBackgroundElement;
struct CLayerTilemapElement;
struct CullingRect;

// Tile data word: index, mirror, flip and rotate.
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFFu;
constexpr uint32_t TILE_MIRROR = 0x10000000u;
constexpr uint32_t TILE_FLIP = 0x20000000u;
constexpr uint32_t TILE_ROTATE = 0x40000000u;
constexpr uint32_t TILE_DEFAULT_MASK = 0x7FFFFFFFu;

// The mask every tilemap draws through (tilemap_set_global_mask).
extern uint32_t g_TileGlobalMask;

void Layer_DrawBackgroundElement(const CullingRect& rect, const CLayer* layer, const CLayerBackgroundElement* element);
// With a layer: at the element's position plus the layer offset and the
// current drawing depth; without one, at (x, y, depth).
void Tilemap_Draw(const CullingRect& rect, const CLayer* layer, const CLayerTilemapElement* element, float x, float y,
                  float depth);
void Tile_Draw(int32_t tileset, uint32_t data, int32_t frame, float x, float y, float depth);
