// A sprite record may carry the sequence that plays its frames; the
// animation layer reads it and installs its reader here. Until then sprites
// load without one.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>

class ChunkReader;
class CSequence;

struct SpriteSequence
{
    // Owned by the collector; null when none was read.
    CSequence* sequence = nullptr;
    float xorigin = 0.0f;
    float yorigin = 0.0f;
};

// Installed by LayerHooks_Assets() (runner/layerhooks/LayerHooks_Assets.cpp).
struct SpriteSequenceReader
{
    // The sequence is held by the collector's root container until released.
    SpriteSequence (*readSpriteSequence)(const ChunkReader& chunk, uint32_t imageOffset) =
        [](const ChunkReader&, uint32_t) { return SpriteSequence{}; };
    void (*releaseSpriteSequence)(CSequence* sequence) = [](CSequence*) {};
    // The playback speed and speed type of a sprite's sequence, which win
    // over the sprite's own while it has one.
    void (*sequenceSpeed)(const CSequence* sequence, float& speed, int32_t& type) = [](const CSequence*, float&,
                                                                                       int32_t&) {};
    void (*setSequenceSpeed)(CSequence* sequence, float speed, int32_t type) = [](CSequence*, float, int32_t) {};
};
