// Small sample game data files for tests and fuzzing seeds.
#pragma once

#include "tools/gamedata/GameDataChunks.h"

namespace gamedata {

// Header, options, strings, two code entries, one variable with two
// occurrences (plus two without in the older layout), one function with code locals, three scripts (the second an
// empty slot) and a global-init list. currentLayout false writes format 14
// with the older variable, function and options layouts.
GameDataWriter SampleGame(bool currentLayout = true);
// A debug side file with a code-to-record map, two records, SCPT and INST.
GameDataWriter SampleDebugFile();

} // namespace gamedata
