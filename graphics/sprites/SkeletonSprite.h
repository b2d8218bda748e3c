// Skeleton sprites made from a ".json" skeleton file and the atlas beside
// it. The skeleton kit builds no skeleton yet, so neither form makes one.
#pragma once

#include <cstdint>

class CSprite;

// Makes the sprite a skeleton sprite from the file at once; false, with the
// sprite untouched, when no complete skeleton could be read.
bool SkeletonSprite_LoadFile(CSprite& sprite, const char* path);
// Reads the skeleton's files for the sprite-load job in the background; the
// job's state reports how that went.
void SkeletonSprite_LoadFileAsync(const char* path, int32_t jobId);
