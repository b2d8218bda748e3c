// The sprite table as the collision code's mask source: instances read
// their sprites' boxes and masks through it once sprites are loaded.
#pragma once

class IMaskSpriteSource;

IMaskSpriteSource* SpriteMasks_Source();
// True when the game's options ask for whole-pixel bounding boxes.
bool BoundingBox_InclusiveMode();
