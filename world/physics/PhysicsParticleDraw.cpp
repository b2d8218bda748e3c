/*
 * Draws each matching particle as a textured quad placed around its position. The corner offsets
 * are worked out once from the frame's crop, the sprite origin and the style, then added to each
 * drawn particle's position in pixels. Size and rotation are therefore common to the whole call,
 * while colour and alpha can differ per particle.
 */
#include "world/physics/PhysicsParticleDraw.h"

#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/textures/QuadEmitters.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the quads are left unrotated.
constexpr float kNoAngle = 0.001f;

bool Drawn(uint32_t flags, int64_t userData, uint32_t kinds, int32_t category)
{
    return (flags == 0 || (flags & kinds) != 0) && (category == 0 || static_cast<int32_t>(userData) == category);
}

} // namespace

void PhysicsParticle_Draw(const PhysicsParticles& particles, float scale, uint32_t kinds, int32_t category,
                          int32_t sprite, int32_t frame, const ParticleDrawStyle& style)
{
    const CSprite* s = Sprite_Data(sprite);
    const TexturePageEntry* entry = s != nullptr ? s->GetFrameEntry(frame) : nullptr;
    if (entry == nullptr)
        return;
    auto* drawable = const_cast<TexturePageEntry*>(entry);
    // The minimum of 1 keeps an empty crop from collapsing the quad.
    const float width = static_cast<float>(std::max<int16_t>(entry->cropWidth, 1)) * style.xscale;
    const float height = static_cast<float>(std::max<int16_t>(entry->cropHeight, 1)) * style.yscale;
    // With origin 16, crop offset 4, crop width 24 and xscale 0.5, the quad runs from -6 to 6
    // about the particle.
    const float ox = static_cast<float>(entry->xOffset - s->originX) * style.xscale;
    const float oy = static_cast<float>(entry->yOffset - s->originY) * style.yscale;
    QuadPoint offsets[4] = {{ox, oy}, {ox + width, oy}, {ox + width, oy + height}, {ox, oy + height}};
    if (!style.ownColours && std::fabs(style.angle) >= kNoAngle) {
        const float c = std::cos(style.angle);
        const float n = std::sin(style.angle);
        // With y pointing down, a quarter turn takes (10, 0) to (0, -10). The offsets are relative
        // to the sprite origin, so that is the pivot.
        for (QuadPoint& q : offsets)
            q = {c * q.x + n * q.y, -n * q.x + c * q.y};
    }
    const float alpha = std::clamp(style.alpha, 0.0f, 1.0f);
    const float* x = particles.X();
    const float* y = particles.Y();
    const ParticleColour* colours = particles.Colours();
    const int64_t* userData = particles.UserData();
    for (int32_t i = 0; i < particles.Count(); ++i) {
        if (!Drawn(particles.FlagsAt(i), userData[i], kinds, category))
            continue;
        const float px = x[i] / scale;
        const float py = y[i] / scale;
        const QuadPoint corners[4] = {{px + offsets[0].x, py + offsets[0].y},
                                      {px + offsets[1].x, py + offsets[1].y},
                                      {px + offsets[2].x, py + offsets[2].y},
                                      {px + offsets[3].x, py + offsets[3].y}};
        bool drawn;
        if (style.ownColours) {
            const ParticleColour& c = colours[i];
            // Red goes in the low byte; alpha travels separately as a fraction, a byte of 127
            // becoming about 0.498.
            const uint32_t colour = c.r | c.g << 8 | c.b << 16;
            drawn = TexturePageEntry_DrawPos(drawable, corners, colour, static_cast<float>(c.a) / 255.0f);
        } else {
            drawn = TexturePageEntry_DrawPos(drawable, corners, style.colour & 0xFFFFFF, alpha);
        }
        // One refused quad ends the whole draw; the rest would use the same texture page entry.
        if (!drawn)
            return;
    }
}
