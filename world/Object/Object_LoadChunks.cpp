#include "world/Object/Object_LoadChunks.h"

bool Path_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Path_FreeAll()
{
}

bool Object_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Object_FreeAll()
{
}

void Physics_SetAssertHandler()
{
}
