#include "world/Object/Object_LoadChunks.h"

#include "world/Object/ObjectTable.h"

bool Path_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Path_FreeAll()
{
}

bool Object_LoadChunk(const ChunkReader& chunk)
{
    return Object_Load(chunk);
}
