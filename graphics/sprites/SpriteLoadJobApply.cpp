#include "graphics/sprites/Sprite.h"

// Frames from image files and downloads loaded in the background are not
// built yet: the job ends as a sprite that could not take its frames.
bool CSprite::ApplyLoadJob(SpriteLoadJob&)
{
    return false;
}
