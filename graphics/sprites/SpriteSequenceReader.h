// A sprite record may carry the sequence that plays its frames; the
// animation layer reads it and installs its reader here, with the one query
// of it that the layers below make. Until then sprites load without one.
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
    // Where the first key of the sequence's frames track starts; -1 without one.
    float (*firstFrameKeyStart)(const CSequence* sequence) = [](const CSequence*) { return -1.0f; };
};
