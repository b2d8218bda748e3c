#include "audio/Audio_LoadChunks.h"

bool Audio_Load(const ChunkReader& /*chunk*/)
{
    return true;
}

bool AudioGroup_Load(const ChunkReader& /*chunk*/)
{
    return true;
}

bool Audio_WAVs(const ChunkReader& /*chunk*/)
{
    return true;
}
