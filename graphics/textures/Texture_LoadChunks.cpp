#include "graphics/textures/Texture_LoadChunks.h"

bool Sprite_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Sprite_FreeAll()
{
}

bool Font_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Font_FreeAll()
{
}

bool TXTR_Load(const ChunkReader& /*chunk*/)
{
    return true;
}

bool TPAG_Load(const ChunkReader& /*chunk*/)
{
    return true;
}

bool TextureGroup_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

bool EmbeddedImage_LoadChunk(const ChunkReader& /*chunk*/)
{
    return true;
}

void Texture_CreateFallback()
{
}

void Font_CreateDistanceFieldShader()
{
}
