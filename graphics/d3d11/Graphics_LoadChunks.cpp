#include "graphics/d3d11/Graphics_LoadChunks.h"

bool Shader_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

bool Effects_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}
