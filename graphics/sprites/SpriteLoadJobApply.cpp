// A finished sprite-load job becomes the sprite's frames: one run-time page
// made from the image bytes, with one trimmed page entry per frame; or, for
// a skeleton's files, the skeleton with its page textures.
#include "base/memory/MemoryManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/SpriteLoadJob.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>

bool CSprite::ApplyLoadJob(SpriteLoadJob& job)
{
    if (job.skeleton != nullptr)
    {
        if (!SkeletonLoad_CreatePageTextures(job))
            return false;
        SkeletonSprite_Attach(*this, std::unique_ptr<CSkeletonSprite>(job.skeleton));
        job.skeleton = nullptr;
        Sprite_MarkInstancesDirty(job.sprite);
        return true;
    }
    // The page decodes the image bytes again on the device and owns them. A
    // job without an image leaves the sprite as it was.
    const int page = Texture_CreateFromImage(job.data, job.length);
    if (page < 0)
        return false;
    job.data = nullptr;
    job.length = 0;
    Clear();
    // A stored frame count of 0 counts as 1, as when the frames were cut.
    const int32_t frames = std::max(job.frameCount, 1);
    transparent = smooth = 0;
    frameCount = frames;
    width = job.width / frames;
    height = job.height;
    bboxMode = SPRITE_BBOX_AUTOMATIC;
    preload = 1;
    precise = 0;
    originX = job.xOrigin;
    originY = job.yOrigin;
    textures = {page};
    if (job.prefetch && job.pixels != nullptr)
    {
        const TexturePage* slot = Texture_Get(page, false, false, false, false);
        if (slot != nullptr && slot->texture != nullptr)
            Graphics::PrepareTextureWithData(slot->texture, job.pixels, job.width, job.height);
        MemoryManager::Free(job.pixels);
        job.pixels = nullptr;
    }
    TakePageEntries(job.frameEntries, page);
    ComputeCullingRadius();
    bboxLeft = job.bbox[0];
    bboxRight = job.bbox[1];
    bboxTop = job.bbox[2];
    bboxBottom = job.bbox[3];
    Sprite_MarkInstancesDirty(job.sprite);
    return true;
}
