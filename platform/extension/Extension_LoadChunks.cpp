#include "platform/extension/Extension_LoadChunks.h"

bool Extension_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Extension_SetupAll()
{
}
