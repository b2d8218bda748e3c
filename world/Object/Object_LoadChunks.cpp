/*
 * Passes the chunk to the object table's loader and returns its result.
 */
#include "world/Object/Object_LoadChunks.h"

#include "world/Object/ObjectTable.h"

bool Object_LoadChunk(const ChunkReader& chunk)
{
    return Object_Load(chunk);
}
