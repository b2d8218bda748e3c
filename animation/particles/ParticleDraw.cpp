/*
 * Draws particles from live systems and owns the textures of the built-in shapes. A system draw
 * walks its emitter slots and hands each one to the particle loop, which resolves the look of a
 * type, works out angle, size and tint, then draws a sprite, a replacement image or a textured
 * quad. Quads are written straight into reserved batch space, so that space must be given back
 * before other drawing or a blend change. The texture and replacement tables are shared state,
 * filled by the create and bind functions before drawing can use them.
 */
#include "animation/particles/ParticleDraw.h"

#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/Textures.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/ColourConversions.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/EmbeddedImages.h"
#include "graphics/textures/QuadEmitters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The order is the shape number: it picks the name searched for among embedded images and, offset
// by one, the built-in image, so shape 3 uses entry 4.
constexpr const char* kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel",  "pt_shape_disk",  "pt_shape_square",    "pt_shape_line",  "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring",  "pt_shape_sphere",    "pt_shape_flare", "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow",
};
// The runner's image table holds the shapes from entry 1 on.
constexpr int32_t kFirstShapeImage = 1;
constexpr float kShapeHalfSide = 32.0f;
constexpr float kRadians = 0.0174532924f;
// Quads reserved at once: what one 16384-vertex block holds.
constexpr int32_t kQuadsPerBlock = 16384 / 6;
constexpr int kBlendStates[4] = {RS_SRCBLEND, RS_DESTBLEND, RS_SRCBLENDALPHA, RS_DESTBLENDALPHA};
constexpr int kAdditiveBlend = 1;

// Owned here and released by Particle_FreeTextures, unlike the replacements below, which point
// into the embedded images and are only forgotten.
TextureRecord* s_textures[kParticleShapeCount] = {};
const TexturePageEntry* s_replacements[kParticleShapeCount] = {};

// Six four-byte fields make the 24-byte stride passed to AllocVerts; the layout and that number
// must change together.
struct ShapeVertex
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

bool IsShape(int32_t shape)
{
    return shape >= 0 && shape < kParticleShapeCount;
}

// Batch space for consecutive shape quads of one texture, reserved a block
// at a time; what is left over is handed back before anything else draws.
class QuadBlock
{
public:
    // Returns room for one quad. A new block is sized by the particles still to come, capped at
    // 2730 quads, so a run of 5000 takes two blocks. Skipped particles make that count an upper
    // bound, which is why Release has to return a remainder.
    ShapeVertex* Next(TextureRecord* texture, int32_t remaining)
    {
        if (m_free == 0 || texture != m_texture) {
            Release();
            m_texture = texture;
            m_free = std::clamp(remaining, 1, kQuadsPerBlock);
            m_next = static_cast<ShapeVertex*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, texture, 24, m_free * 6));
        }
        ShapeVertex* quad = m_next;
        m_next += 6;
        --m_free;
        return quad;
    }

    void Release()
    {
        // Only the unwritten tail goes back: with 10 quads reserved and 7 used, 18 vertices are
        // returned. Clearing the texture makes the following Next reserve afresh.
        if (m_free > 0)
            Graphics::UnallocVerts(m_free * 6);
        m_free = 0;
        m_texture = nullptr;
    }

private:
    TextureRecord* m_texture = nullptr;
    ShapeVertex* m_next = nullptr;
    int32_t m_free = 0;
};

// The blend states as the draw found them, switched to additive only where
// consecutive particles change between additive and normal types.
class BlendSwitch
{
public:
    BlendSwitch()
    {
        for (int i = 0; i < 4; ++i)
            m_saved[i] = RenderStateManager::GetRenderState(kBlendStates[i]);
    }

    // Reserved space is released before the states change, so no quad of the new blend mode lands
    // in a block reserved under the old one.
    void Use(bool additive, QuadBlock& quads)
    {
        if (additive == m_additive)
            return;
        quads.Release();
        if (additive)
            RenderStateManager::SetBlendMode(kAdditiveBlend);
        else
            Restore();
        m_additive = additive;
    }

    void End()
    {
        if (m_additive)
            Restore();
        m_additive = false;
    }

private:
    void Restore()
    {
        for (int i = 0; i < 4; ++i)
            RenderStateManager::SetRenderState(kBlendStates[i], m_saved[i]);
    }

    uint32_t m_saved[4] = {};
    bool m_additive = false;
};

// How a type draws, looked up once for a run of particles of that type.
struct TypeLook
{
    // A start value meant to match no type id, so the first particle triggers Resolve.
    int32_t id = std::numeric_limits<int32_t>::min();
    const CParticleType* type = nullptr;
    const CSprite* sprite = nullptr;            // drawn when the sprite exists
    const TexturePageEntry* replacement = nullptr; // else this, else texture
    TextureRecord* texture = nullptr;

    bool Drawable() const { return sprite != nullptr || replacement != nullptr || texture != nullptr; }

    // Starts from an empty look so nothing of the previous type survives. An existing sprite wins
    // over the shape, and a bound replacement wins over the built-in texture.
    void Resolve(int32_t typeId)
    {
        *this = TypeLook{};
        id = typeId;
        type = ParticleType_Get(typeId);
        if (type == nullptr)
            return;
        if (Sprite_Exists(type->sprite)) {
            sprite = Sprite_Data(type->sprite);
            // A sprite without frames draws nothing, not the shape.
            if (sprite->frameCount <= 0)
                type = nullptr;
        } else if (IsShape(type->shape)) {
            replacement = s_replacements[type->shape];
            texture = s_textures[type->shape];
        }
    }
};

// A wiggle phase from 0 up to 2 and back over 16 steps.
float DrawWiggle(int64_t phase)
{
    // Phase 4 gives 1, phase 8 gives 2 and phase 12 gives 3, folded back to 1. Callers subtract 1
    // to swing between -1 and 1.
    const float w = static_cast<float>(phase % 16) * 0.25f;
    return w > 2.0f ? 4.0f - w : w;
}

// Multiplies the three colour channels and drops the top byte, leaving it free for alpha.
// Fractions are cut off: 128 by 128 gives 64. White returns early with the same result the loop
// would reach.
uint32_t Tint(uint32_t colour, uint32_t by)
{
    if ((by & 0xFFFFFF) == 0xFFFFFF)
        return colour & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t c = (colour >> shift) & 0xFF, d = (by >> shift) & 0xFF;
        out |= static_cast<uint32_t>(static_cast<double>(c) * static_cast<double>(d) / 255.0) << shift;
    }
    return out;
}

uint32_t AlphaByte(float alpha)
{
    const float a = alpha * 255.0f;
    // Written as a negated comparison so that NaN also ends as 0 rather than reaching the cast. An
    // alpha of 0.5 becomes 127.
    if (!(a > 0.0f))
        return 0;
    return a > 255.0f ? 255u : static_cast<uint32_t>(a);
}

// The frame: the starting image, advanced by the age (or over the whole
// life when stretched), wrapped into the sprite's frames.
float SpriteImage(const CParticle& p, const CParticleType& t, const CSprite& sprite)
{
    int64_t image = p.image;
    // With 8 frames, age 15 and lifetime 30 this adds 4 frames. The 64-bit product cannot
    // overflow, and the caller has already skipped lifetimes of 0 or less.
    if (t.animate && t.stretch)
        image += static_cast<int64_t>(sprite.frameCount) * p.age / p.lifetime;
    else if (t.animate)
        image += p.age;
    const int64_t frames = sprite.frameCount;
    // The second remainder brings negative images into range: -1 with 4 frames becomes 3. Resolve
    // has ruled out a frame count of 0.
    return static_cast<float>((image % frames + frames) % frames);
}

// Six vertices of two triangles: the shape's 64 x 64 image around the
// particle's whole-pixel position, scaled and turned.
void WriteQuad(ShapeVertex* v, float x, float y, float z, float sx, float sy, float angle, uint32_t colour)
{
    const float cx = std::trunc(x), cy = std::trunc(y);
    const float hx = kShapeHalfSide * sx, hy = kShapeHalfSide * sy;
    float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    if (std::abs(angle) >= 0.0001f) {
        const float a = angle * kRadians, c = std::cos(a), s = std::sin(a);
        for (auto& corner : corners) {
            const float dx = corner[0], dy = corner[1];
            // The angle is in degrees and turns counter-clockwise on a screen whose y grows
            // downwards: at 90 degrees a point to the right moves to the top.
            corner[0] = dx * c + dy * s;
            corner[1] = dy * c - dx * s;
        }
    }
    const auto vertex = [&](int corner, float u, float tv) {
        return ShapeVertex{u, tv, colour, cx + corners[corner][0], cy + corners[corner][1], z};
    };
    v[0] = vertex(0, 0.0f, 0.0f);
    v[1] = vertex(1, 1.0f, 0.0f);
    v[2] = vertex(2, 1.0f, 1.0f);
    // The triangles share the diagonal from corner 0 to corner 2, so those two vertices are
    // repeated.
    v[3] = v[2];
    v[4] = vertex(3, 0.0f, 1.0f);
    v[5] = v[0];
}
} // namespace

const char* Particle_ShapeName(int32_t shape)
{
    return IsShape(shape) ? kShapeNames[shape] : nullptr;
}

void Particle_CreateTextures()
{
    // Frees the earlier set first, so a repeated call does not leak textures.
    Particle_FreeTextures();
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape)
        s_textures[shape] = EmbeddedImage_CreateTexture(kFirstShapeImage + shape);
}

void Particle_FreeTextures()
{
    for (TextureRecord*& texture : s_textures) {
        if (texture != nullptr)
            Graphics::FreeTexture(texture);
        texture = nullptr;
    }
}

TextureRecord* Particle_ShapeTexture(int32_t shape)
{
    return IsShape(shape) ? s_textures[shape] : nullptr;
}

void Particle_BindShapeImages()
{
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        const EmbeddedImage* image = EmbeddedImage_Find(kShapeNames[shape], true);
        // Every slot is overwritten, so a shape without a matching image loses any earlier
        // replacement and falls back to its texture.
        s_replacements[shape] = image != nullptr ? image->entry : nullptr;
    }
}

void Particle_ForgetShapeImages()
{
    std::fill(std::begin(s_replacements), std::end(s_replacements), nullptr);
}

const TexturePageEntry* Particle_ShapeReplacement(int32_t shape)
{
    return IsShape(shape) ? s_replacements[shape] : nullptr;
}

void ParticleSystem_Draw(int32_t system, uint32_t colour, float alpha)
{
    const CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr)
        return;
    for (size_t i = 0; i < s->emitters.size(); ++i) {
        const auto n = static_cast<int32_t>(s->emitters[i].particles.size());
        const auto slot = static_cast<int32_t>(i);
        // Particles are appended at birth: the list runs oldest first.
        if (s->oldToNew)
            ParticleSystem_DrawParticles(system, slot, 0, n, 1, colour, alpha);
        else
            ParticleSystem_DrawParticles(system, slot, n - 1, -1, -1, colour, alpha);
    }
}

void ParticleSystem_DrawParticles(int32_t system, int32_t emitter, int32_t first, int32_t end, int32_t step,
                                  uint32_t colour, float alpha)
{
    // A missing system, a slot out of range or a step of 0, which would never finish, draws
    // nothing.
    const CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr || emitter < 0 || static_cast<size_t>(emitter) >= s->emitters.size() || step == 0)
        return;
    const std::vector<CParticle>& list = s->emitters[static_cast<size_t>(emitter)].particles;
    const auto count = static_cast<int32_t>(list.size());
    // Both ends may rest one place outside the list, since -1 is the end of a backward walk; the
    // check inside the loop skips those positions.
    first = std::clamp(first, -1, count);
    end = std::clamp(end, -1, count);
    const float z = GR_GetDepth();
    BlendSwitch blend;
    QuadBlock quads;
    TypeLook look;
    for (int32_t i = first; step > 0 ? i < end : i > end; i += step) {
        if (i < 0 || i >= count)
            continue;
        const CParticle& p = list[static_cast<size_t>(i)];
        if (p.type != look.id)
            look.Resolve(p.type);
        if (look.type == nullptr || p.lifetime <= 0 || !look.Drawable())
            continue;
        const CParticleType& t = *look.type;
        // The seed shifts the phase per particle, doubled for the angle and single for the size,
        // so particles born together do not wiggle alike.
        const float angle = p.angle + (t.angRelative ? p.direction : 0.0f) +
                            (DrawWiggle(p.age + 2 * static_cast<int64_t>(p.seed)) - 1.0f) * t.angWiggle;
        const float size = p.size + (DrawWiggle(static_cast<int64_t>(p.age) + p.seed) - 1.0f) * t.sizeWiggle;
        const float sx = size * t.xscale, sy = size * t.yscale;
        blend.Use(t.additive, quads);
        const uint32_t tint = Tint(p.colour, colour);
        const float a = alpha * p.alpha;
        const float x = s->x + p.x, y = s->y + p.y;
        if (look.sprite != nullptr) {
            // The sprite and the replacement image do their own drawing, so the unused quads must
            // go back first.
            quads.Release();
            look.sprite->Draw(SpriteImage(p, t, *look.sprite), x, y, sx, sy, angle, tint, a);
        } else if (look.replacement != nullptr) {
            quads.Release();
            // The origin of 32, 32 is the middle of a 64 x 64 image. This call takes radians,
            // while the sprite draw above is given degrees.
            TexturePageEntry_Draw(const_cast<TexturePageEntry*>(look.replacement), kShapeHalfSide, kShapeHalfSide, x,
                                  y, sx, sy, angle * kRadians, tint, a);
        } else {
            // Counts the positions left including this one, rounding up: from 0 to 5 in steps of 2
            // gives 3, and from 4 down to -1 in steps of -1 gives 5.
            const int32_t remaining = step > 0 ? (end - i + step - 1) / step : (i - end - step - 1) / -step;
            WriteQuad(quads.Next(look.texture, remaining), x, y, z, sx, sy, angle, tint | AlphaByte(a) << 24);
        }
    }
    // Leftover space is returned before the blend states are restored, the same order as in
    // BlendSwitch::Use.
    quads.Release();
    blend.End();
}
