/*
 * Passes the chunk to Object_Load and hands back its result.
 */
#include "world/objects/Object_LoadChunks.h"

#include "world/objects/ObjectTable.h"

bool Object_LoadChunk(const ChunkReader& chunk)
{
    return Object_Load(chunk);
}
