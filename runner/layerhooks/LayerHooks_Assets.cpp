/*
 * Fills four hook tables so that buffers, HTTP requests and sprites can use services of other
 * layers. The small adapters open up CSequence, so the sprite side can work with a pointer and
 * plain numbers. Entries are matched by position, so their order must follow the fields of each
 * hook struct.
 */
#include "runner/layerhooks/LayerHooks_Assets.h"

#include "animation/sequences/CSequence.h"
#include "animation/sequences/Sequence_Load.h"
#include "animation/sequences/SpriteSequence.h"
#include "graphics/backend/Buffer_Vertex.h"
#include "graphics/backend/SurfaceReadBack.h"
#include "graphics/backend/SurfaceTable.h"
#include "graphics/sprites/SpriteSequenceReader.h"
#include "net/http/Http_Starters.h"
#include "runtime/async/HttpFetch.h"
#include "runtime/buffers/BufferVertexRows.h"
#include "runtime/buffers/SurfaceAccess.h"
#include "runtime/objects/GCObjectContainer.h"

namespace
{
SpriteSequence ReadSpriteSequence(const ChunkReader& chunk, uint32_t imageOffset)
{
    CSequence* sequence = Sequence_ReadSpriteSequence(chunk, imageOffset);
    // The origin is copied out beside the pointer, so the caller gets it without needing the
    // CSequence definition.
    return {sequence, sequence->xorigin, sequence->yorigin};
}

// Nothing is deleted here: the sequence is taken out of the collector's root container, and its
// memory stays the collector's concern.
void ReleaseSpriteSequence(CSequence* sequence) { GC_RemoveFromRootContainer(sequence); }

void SequenceSpeed(const CSequence* sequence, float& speed, int32_t& type)
{
    speed = sequence->playbackSpeed;
    type = sequence->playbackSpeedType;
}

// Writes the same two fields that SequenceSpeed reads, so a pair read there can be put back
// unchanged.
void SetSequenceSpeed(CSequence* sequence, float speed, int32_t type)
{
    sequence->playbackSpeed = speed;
    sequence->playbackSpeedType = type;
}
} // namespace

void LayerHooks_Assets()
{
    HookTable<SurfaceAccess>::Install({GR_Surface_Exists, GR_Surface_GetWidth, GR_Surface_GetHeight,
                                       GR_Surface_GetFormat, GR_Surface_GetTextureRecord, GR_Surface_Read,
                                       GR_Surface_WriteRect});
    // The count goes along with the table, since the rows alone do not tell the receiver where
    // they end.
    HookTable<BufferVertexRows>::Install({g_BufferVertexBuiltins, g_BufferVertexBuiltinCount});
    HookTable<HttpFetch>::Install({Http_StartGet, Http_StartPost, Http_StartRequest});
    HookTable<SpriteSequenceReader>::Install({ReadSpriteSequence, ReleaseSpriteSequence, SequenceSpeed,
                                              SetSequenceSpeed, SpriteSequence_Messages, SpriteSequence_FrameKeys,
                                              SpriteSequence_FirstFrameKeyStart});
}
