#include "animation/Animation_LoadChunks.h"

bool Timeline_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Timeline_FreeAll()
{
}

bool Sequence_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

bool AnimCurve_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}
