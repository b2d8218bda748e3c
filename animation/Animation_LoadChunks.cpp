/*
 * Returning true counts a chunk as accepted, whatever its bytes hold.
 */
#include "animation/Animation_LoadChunks.h"

bool ParticleEmitter_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

bool ParticleSystem_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void ParticleShapes_Create()
{
}
