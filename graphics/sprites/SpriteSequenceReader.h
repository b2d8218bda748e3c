// A sprite record may carry the sequence that plays its frames; the
// animation layer reads it and installs its reader here, with the one query
// of it that the layers below make. Until then sprites load without one.
#pragma once

#include "base/support/HookTable.h"

#include <cstdint>
#include <vector>

class ChunkReader;
class CSequence;

// One message of a key of a sequence's message track.
struct SpriteSequenceMessage
{
    float frame = 0.0f;
    const char* message = nullptr; // owned by the key
};

// One key of the frames track that plays a sprite's frames.
struct SpriteSequenceFrame
{
    float frame = 0.0f;
    float duration = 0.0f;
    int32_t imageIndex = 0;
};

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
    // The messages of the message track in key order; false when there are
    // none.
    bool (*messages)(const CSequence* sequence, std::vector<SpriteSequenceMessage>& out) =
        [](const CSequence*, std::vector<SpriteSequenceMessage>&) { return false; };
    // The keys of the frames track; false without that track.
    bool (*frames)(const CSequence* sequence, std::vector<SpriteSequenceFrame>& out) =
        [](const CSequence*, std::vector<SpriteSequenceFrame>&) { return false; };
    // Where the first key of the sequence's frames track starts; -1 without one.
    float (*firstFrameKeyStart)(const CSequence* sequence) = [](const CSequence*) { return -1.0f; };
};
