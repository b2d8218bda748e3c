#include "graphics/sprites/SkeletonSprite.h"

#include "graphics/textures/TextureLoadManager.h"

bool SkeletonSprite_LoadFile(CSprite&, const char*)
{
    return false;
}

// Without a kit that reads skeletons the job ends as one whose skeleton data
// could not be read, instead of waiting for files that are never read.
void SkeletonSprite_LoadFileAsync(const char*, int32_t jobId)
{
    SpriteLoadJob_With(jobId, [](SpriteLoadJob& job) { job.state = SPRITEJOB_NO_DATA; });
}
