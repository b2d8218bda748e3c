/*
 * Hands each chunk to the loader that owns its data and returns that loader's result unchanged.
 */
#include "graphics/backend/Graphics_LoadChunks.h"

#include "graphics/backend/EffectsManager.h"
#include "graphics/backend/Shaders.h"

bool Shader_LoadChunk(const ChunkReader& chunk)
{
    return Shader_Load(chunk);
}

bool Effects_LoadChunk(const ChunkReader& chunk)
{
    return EffectsManager::LoadChunk(chunk);
}
