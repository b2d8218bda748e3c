// Small sample game data files for tests and fuzzing seeds.
#pragma once

#include "tools/gamedata/GameDataChunks.h"
#include "tools/gamedata/GameDataRooms.h"

namespace gamedata {

// Header, options, strings, two code entries, one variable with two
// occurrences (plus two without in the older layout), one function with code locals, three scripts (the second an
// empty slot) and a global-init list. currentLayout false writes format 14
// with the older variable, function and options layouts.
GameDataWriter SampleGame(bool currentLayout = true);
// A 64 x 64 room drawn from three texture pages: a grey background sprite
// tiled over it (layer depth 300), a row of five tiles of an 8 x 8 tile with
// red, green, blue and yellow quarters at y 16 (plain, mirrored, flipped,
// turned, mirrored and turned; depth 200), and instances of a red 8 x 8
// sprite at (40, 40) (depth 0) and of a white one at (44, 44) (depth 100).
GameDataWriter SampleRoomScene();
// The pixels (0xAABBGGRR) of the scene's 16 x 8 tile page: black on the
// left, the tile's red, green, blue and yellow quarters on the right.
uint32_t SampleQuarterTilePixel(int x, int y);
// The scene's tileset: one 8 x 8 tile (index 1) at column 1 of that page,
// with the chunk's own entry.
BackgroundDesc SampleQuarterTileset();
// A debug side file with a code-to-record map, two records, SCPT and INST.
GameDataWriter SampleDebugFile();

} // namespace gamedata
