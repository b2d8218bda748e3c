/*
 * Forwards each chunk to the module that reads it and returns that module's result unchanged.
 */
#include "graphics/d3d11/Graphics_LoadChunks.h"

#include "graphics/d3d11/EffectsManager.h"
#include "graphics/d3d11/Shaders.h"

bool Shader_LoadChunk(const ChunkReader& chunk)
{
    return Shader_Load(chunk);
}

bool Effects_LoadChunk(const ChunkReader& chunk)
{
    return EffectsManager::LoadChunk(chunk);
}
