/*
 * Advances the room's layers by one step: every layer moves by its speed, then its background,
 * sprite and tilemap elements move on in their animation. CRoom::UpdateLayers reads the clock's
 * rate once and passes it to the helper picked by the element's type. The helpers turn a speed
 * into an increment per step, dividing by the rate where the speed is per second, and wrap the
 * result into the frame range. A sprite with a sequence goes to the hook table instead and leaves
 * its image index alone.
 */
#include "base/gamedata/GameData_Header.h"
#include "base/support/HookTable.h"
#include "base/time/FrameClock.h"
#include "graphics/sprites/MaskSprite.h"
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/SkeletonSprite.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"
#include "world/backgrounds/Background_Table.h"
#include "world/backgrounds/CBackground.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Layer_ElementKinds.h"
#include "world/rooms/Layer_Elements.h"

#include <cmath>

namespace
{

constexpr int32_t kSpeedTypeFrames = 1;

// Frames of a sprite; 0 when it does not exist. A skeleton sprite has the
// frames of the animation its skeleton plays first, or 1 without skeleton
// data.
int32_t Sprite_GetFrameCount(int32_t sprite)
{
    const MaskSprite* data = MaskSprite_Find(sprite);
    if (data == nullptr || data->kind != SPRITE_KIND_SKELETON)
        return data != nullptr ? data->frameCount : 0;
    const CSprite* skeletal = Sprite_Data(sprite);
    const SkelData* skeleton =
        skeletal != nullptr && skeletal->skeleton != nullptr ? skeletal->skeleton->data.get() : nullptr;
    if (skeleton == nullptr)
        return 1;
    if (skeleton->animations.empty())
        return 0;
    // The product is cut to a whole number: 30 frames a second over 1.25 seconds is 37.5 and
    // counts as 37.
    return static_cast<int32_t>(CSkeletonInstance::FramesPerSecond(skeletal) * skeleton->animations.front().duration);
}

// One wrap per step into [0, n).
float WrapOnce(float index, int32_t n)
{
    // With n = 4, 4.5 becomes 0.5 and -0.5 becomes 3.5. A count of 0 changes nothing, so an
    // element without frames keeps its index as it is.
    if (index >= static_cast<float>(n))
        return index - static_cast<float>(n);
    if (index < 0.0f)
        return index + static_cast<float>(n);
    return index;
}

void AnimateBackground(CLayerBackgroundElement* element, double fps)
{
    LayerBackgroundSettings* s = element->settings;
    if (s == nullptr)
        return;
    // A speed of 15 per second at 60 fps adds 0.25. A rate of 0 skips the division, and only a
    // speed per frame still moves the image.
    if (s->speedType == kSpeedTypeFrames)
        s->imageIndex += s->imageSpeed;
    else if (fps != 0.0)
        s->imageIndex += static_cast<float>(s->imageSpeed / fps);
    s->imageIndex = WrapOnce(s->imageIndex, Sprite_GetFrameCount(s->spriteIndex));
}

// Images (or sequence frames) a step at the sprite's playback speed: per
// game frame, or per second of the game clock.
double SpriteSpeedPerStep(const CSprite& sprite, double fps)
{
    if (sprite.playbackSpeedType == kSpeedTypeFrames)
        return sprite.playbackSpeed;
    return fps != 0.0 ? sprite.playbackSpeed / fps : 0.0;
}

void AnimateSprite(CLayerSpriteElement* element, double fps)
{
    const CSprite* sprite = Sprite_Data(element->spriteIndex);
    if (sprite == nullptr)
        return;
    if (sprite->sequence != nullptr) {
        // The element keeps its own head and direction on the sprite's sequence.
        const float step =
            static_cast<float>(SpriteSpeedPerStep(*sprite, fps)) * element->sequenceHeadDirection * element->imageSpeed;
        // The direction is a factor of the step, so a negative one makes the step negative. This
        // call comes before the test for a zero rate, so the hook runs at a rate of 0 too.
        HookTable<LayerElementKinds>::Current().sequence.stepSprite(element, sprite->sequence, step, fps);
        return;
    }
    if (fps == 0.0)
        return;
    element->imageIndex += static_cast<float>(SpriteSpeedPerStep(*sprite, fps) * element->imageSpeed);
    element->imageIndex = WrapOnce(element->imageIndex, Sprite_GetFrameCount(element->spriteIndex));
}

void AnimateTilemap(CLayerTilemapElement* element, double fps)
{
    const CBackground* tileset = Background_Data(element->tilesetIndex);
    // The frame length and the rate are divisors below and the frame count is the modulus, so a
    // zero in any of them would put an infinity or a NaN into the stored frame.
    if (tileset == nullptr || tileset->m_frameLength <= 0 || fps == 0.0 || tileset->frame_count <= 0)
        return;
    // The frame length is in microseconds: 100000 gives 10 frames a second, or about 0.167 frames
    // a step at 60 fps. Unlike WrapOnce, fmod takes off any number of rounds, so with 4 frames 9.5
    // becomes 1.5.
    const double frame = element->frame + 1000000.0 / static_cast<double>(tileset->m_frameLength) / fps;
    element->frame = static_cast<float>(std::fmod(frame, static_cast<double>(tileset->frame_count)));
}

} // namespace

void CRoom::UpdateLayers()
{
    if (!g_fFormat2)
        return;
    const double fps = FrameClock_GetFPS(&g_GameClock);
    for (CLayer* layer = m_layers.head; layer != nullptr; layer = layer->next) {
        // The speed is added once per step without regard to the rate, and before the elements are
        // walked, so leaving that walk early does not hold the layer back.
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        for (CLayerElement* e = layer->elements.head; e != nullptr; e = e->next) {
            if (e->type == LAYER_ELEMENT_BACKGROUND) {
                AnimateBackground(static_cast<CLayerBackgroundElement*>(e), fps);
            } else if (e->type == LAYER_ELEMENT_SPRITE) {
                AnimateSprite(static_cast<CLayerSpriteElement*>(e), fps);
            } else if (e->type == LAYER_ELEMENT_TILEMAP) {
                AnimateTilemap(static_cast<CLayerTilemapElement*>(e), fps);
            } else if (e->type == LAYER_ELEMENT_INSTANCE) {
                // Deactivated instances close the list: nothing after them animates.
                const CInstance* instance = static_cast<CLayerInstanceElement*>(e)->instance;
                // The break leaves this layer's element list only; the outer loop goes on with the
                // next layer. An element without an instance is passed over and does not close the
                // list.
                if (instance != nullptr && (instance->m_instanceFlags & INSTANCE_DEACTIVATED) != 0)
                    break;
            }
        }
    }
}
