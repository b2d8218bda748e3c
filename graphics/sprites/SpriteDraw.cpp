// Sprite drawing: picks the frame, culls against the view and hands the
// frame to the quad emitters, the nine-slice drawer or the vector and
// skeleton drawers.
#include "graphics/sprites/SpriteDraw.h"

#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/Matrices.h"
#include "graphics/backend/ViewCulling.h"
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/SkeletonDraw.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/QuadEmitters.h"
#include "runtime/debug/Profiler.h"
#include "runtime/objects/CInstance.h"
#include "graphics/sprites/InstanceImageIndex.h"

#include <algorithm>
#include <cmath>

// Sprite draw calls are turned here into calls on the emitters and specialised drawers. A call
// first gives up on sprites without frames, then wraps the requested frame into the frame count
// and branches on the sprite's kind and nine-slice setting; what remains goes through EmitFrame,
// which chooses between page entry and plain page. Draw, the instance and simple forms and
// DrawGeneral also cull against the view, while the stretched, part, corner and tiled forms do
// not. The pointer below is the state shared with the skeleton drawer: DrawInstance sets it just
// for the length of a skeleton draw and then puts it back to null.
CInstance* g_pCurrentDrawingInstance = nullptr;

namespace
{
// Only the entry and page emitters take radians; the vector, skeleton and nine-slice drawers are
// handed the angle in degrees, so convert on the emitter path alone.
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr const char* kNineSliceRefused = "This function can't be used to draw sprites that have nine-slice drawing enabled";

// A real frame number wrapped into n frames after rounding it: down for
// Draw, toward zero for the simple and instance forms.
template <double (*Round)(double)>
int32_t WrapReal(double frame, int32_t n)
{
    // Infinity and NaN have no remainder, and converting NaN to an integer is undefined, so such
    // frames fall back to frame 0.
    if (!std::isfinite(frame))
        return 0;
    // n must be above zero, which callers ensure by testing frameCount first. Rounding comes
    // before the remainder, so the rounding mode decides the frame for negative fractions: with 4
    // frames, -0.5 floors to -1 and wraps to 3, but truncates to 0.
    double m = std::fmod(Round(frame), n);
    // fmod keeps the sign of its first operand, so a negative remainder is moved up by one period:
    // -1 of 4 becomes 3.
    if (m < 0.0)
        m += n;
    return static_cast<int32_t>(m);
}

int32_t WrapFloor(double frame, int32_t n)
{
    return WrapReal<static_cast<double (*)(double)>(std::floor)>(frame, n);
}

int32_t WrapTruncated(double frame, int32_t n)
{
    return WrapReal<static_cast<double (*)(double)>(std::trunc)>(frame, n);
}

int32_t WrapInt(int32_t frame, int32_t n)
{
    // The % operator keeps the sign of the frame, so -1 % 4 is -1 and the next line lifts it to 3.
    // A count of 0 would divide by zero; callers return before this when there are no frames.
    const int32_t m = frame % n;
    return m < 0 ? m + n : m;
}

const char* NameOf(const CSprite& sprite)
{
    // Passing a null pointer for %s is undefined, so an unnamed sprite prints as an empty name.
    return sprite.name != nullptr ? sprite.name : "";
}

// Draws the frame through the entry emitter, or the page emitter for
// sprites without entries; a failure prints the operation's number.
template <typename EntryDraw, typename PageDraw>
void EmitFrame(const CSprite& sprite, int32_t frame, int entryCode, int pageCode, EntryDraw entryDraw,
               PageDraw pageDraw)
{
    const SpriteFrameTexture image = sprite.GetFrameTexture(frame);
    // This one test decides which member of the image is read, which callback runs and which code
    // is reported, so the three cannot disagree. The callbacks return true on success.
    const bool byEntry = sprite.pageEntries != nullptr;
    // The emitters write a zero target size back as 1; entries live in
    // writable memory (the loaded file image or the sprite's own).
    if (byEntry ? entryDraw(const_cast<TexturePageEntry*>(image.entry)) : pageDraw(image.page))
        return;
    // A code of 0 selects the message without a number, as Draw asks for; the other callers pass a
    // different number for each path.
    const int code = byEntry ? entryCode : pageCode;
    if (code == 0)
        g_pDebugConsole->Output("Error attempting to draw sprite %s\n", NameOf(sprite));
    else
        g_pDebugConsole->Output("Error attempting to draw sprite (%d) %s\n", code, NameOf(sprite));
}

bool Culled(const CSprite& sprite, float x, float y, float radius)
{
    // Skeletons are exempt from the radius test, and the global no-cull switch turns it off for
    // every kind. The sprite has no depth of its own here, so the current drawing depth serves as
    // z.
    return !Graphics_GetNoCull() && sprite.kind != SPRITE_KIND_SKELETON && !Sprite_IsInView(x, y, GR_GetDepth(), radius);
}

float ScaledRadius(const CSprite& sprite, float xscale, float yscale)
{
    // Taking absolute values keeps the radius positive for mirrored sprites; the larger axis wins,
    // so radius 10 at scales -3 and 2 gives 30.
    const auto r = static_cast<float>(sprite.cullingRadius);
    return std::max(std::fabs(r * xscale), std::fabs(r * yscale));
}

void ClampedWrap(float& c, float period)
{
    // A period of zero or less cannot be wrapped into, and a value already in [0, period) is kept
    // exactly as it is.
    if (period <= 0.0f || (c >= 0.0f && c < period))
        return;
    // The inner fmod may be negative, adding the period makes it non-negative, and the outer fmod
    // brings it back below the period: -5 with period 32 goes to 27, and 40 goes to 8, 40 and 8
    // again.
    c = std::fmod(std::fmod(c, period) + period, period);
}

// Start and count of a vector tiling axis.
void VectorTileAxis(bool tiled, float position, float scale, int32_t size, int32_t origin, float low, float extent,
                    float& start, int& count)
{
    // An axis that does not tile gets one copy at the given position, without reference to the
    // area.
    if (!tiled)
    {
        start = position;
        count = 1;
        return;
    }
    const float span = std::fabs(scale) * static_cast<float>(size);
    // The scaled origin is measured from the low edge of a tile. Mirroring makes it negative, and
    // adding a span measures it from the other edge: size 32, origin 8 and scale -1 give -8, then
    // 24.
    float o = static_cast<float>(origin) * scale;
    if (o < 0.0f)
        o += span;
    // The phase of the tile grid relative to the low edge of the area, reduced to less than one
    // tile by the wrap.
    float c = position - low - o;
    ClampedWrap(c, span);
    // With a positive phase the first tile is moved back one span so that it straddles the low
    // edge instead of leaving a gap. Adding o turns the tile's edge back into the position of its
    // origin.
    start = o + low + (c > 0.0f ? c - span : c);
    // The extra tile makes up for that shift. With span 32, extent 100, origin 0 and position 1
    // past the low edge, the start is -31 and the count is 5; four tiles would end at 97. An empty
    // span yields one tile and avoids the division.
    count = span > 0.0f ? static_cast<int>(std::ceil(extent / span)) + 1 : 1;
}
} // namespace

bool Sprite_IsInView(float x, float y, float z, float radius)
{
    // The centre is given in the space of the current world matrix, so both it and the radius go
    // through that matrix before they meet the planes.
    float m[16];
    Graphics::GetMatrix(MATRIX_WORLD, m);
    // The largest axis length of the matrix: one root of the largest square.
    const float s = std::sqrt(std::max({m[0] * m[0] + m[4] * m[4] + m[8] * m[8], m[1] * m[1] + m[5] * m[5] + m[9] * m[9],
                                        m[2] * m[2] + m[6] * m[6] + m[10] * m[10]}));
    // The point is multiplied as a row vector, with the translation in elements 12 to 14.
    const float px = x * m[0] + y * m[4] + z * m[8] + m[12];
    const float py = x * m[1] + y * m[5] + z * m[9] + m[13];
    const float pz = x * m[2] + y * m[6] + z * m[10] + m[14];
    const CullingPlanes& planes = Graphics_GetCullingPlanes();
    // The sphere is rejected only when it lies wholly behind a single plane. One that just touches
    // a plane counts as visible, and one near a corner may pass although it is outside.
    for (const auto& p : planes.planes)
        if (p[0] * px + p[1] * py + p[2] * pz + p[3] < -(s * radius))
            return false;
    return true;
}

CNineSliceData* CSprite::EnabledNineSlice() const
{
    // Null means nine-slice drawing is off, so callers can test for it and fetch the settings in
    // one step.
    return NineSliceOn() ? nineSlice : nullptr;
}

bool CSprite::RefusesFrame(float frame) const
{
    // Without a sequence, negative frames are legal and wrap from the end; with one, they draw
    // nothing.
    return sequence != nullptr && frame < 0.0f;
}

void CSprite::Draw(float frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                   float alpha) const
{
    // This has to come before the wrap, which needs a positive count and would turn a refused
    // negative frame into a valid one.
    if (frameCount <= 0 || RefusesFrame(frame))
        return;
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_SPRITE_DRAW);
    // The wrapped index serves the vector, nine-slice and emitter paths; the skeleton drawer
    // receives the original frame with its fraction.
    const int32_t index = WrapFloor(frame, frameCount);
    if (Culled(*this, x, y, ScaledRadius(*this, xscale, yscale)))
        return;
    if (kind == SPRITE_KIND_VECTOR)
        DrawVector(index, float(originX), float(originY), x, y, xscale, yscale, angle, colour, alpha);
    else if (kind == SPRITE_KIND_SKELETON)
        SkeletonSprite_Draw(this, frame, x, y, xscale, yscale, angle, colour, alpha);
    else if (CNineSliceData* nine = EnabledNineSlice())
        nine->Draw(x, y, float(width) * xscale, float(height) * yscale, angle, colour, alpha, index, this, false);
    else
    {
        const float radians = angle * kDegreesToRadians;
        EmitFrame(
            *this, index, 0, 0,
            [&](TexturePageEntry* e) {
                return TexturePageEntry_Draw(e, float(originX), float(originY), x, y, xscale, yscale, radians, colour,
                                             alpha);
            },
            [&](int page) {
                return Texture_Draw(page, float(originX), float(originY), x, y, xscale, yscale, radians, colour, alpha);
            });
    }
}

void CSprite::DrawInstance(CInstance* instance) const
{
    // The profiler scope opens after this test, so a sprite without frames costs no marker.
    if (frameCount <= 0)
        return;
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_SPRITE_DRAW);
    const CInstance& i = *instance;
    if (Culled(*this, i.m_x, i.m_y, ScaledRadius(*this, i.m_imageXScale, i.m_imageYScale)))
        return;
    const float imageIndex = Instance_GetImageIndex(instance);
    const int32_t index = WrapTruncated(imageIndex, frameCount);
    if (kind == SPRITE_KIND_VECTOR)
        DrawVector(index, float(originX), float(originY), i.m_x, i.m_y, i.m_imageXScale, i.m_imageYScale,
                   i.m_imageAngle, i.m_imageBlend, i.m_imageAlpha);
    else if (kind == SPRITE_KIND_SKELETON)
    {
        // SkeletonSprite_Draw has no instance parameter, so the instance travels through this
        // global. It must be cleared right after the call, or a later skeleton draw without an
        // instance would still find this one.
        g_pCurrentDrawingInstance = instance;
        SkeletonSprite_Draw(this, imageIndex, i.m_x, i.m_y, i.m_imageXScale, i.m_imageYScale, i.m_imageAngle,
                            i.m_imageBlend, i.m_imageAlpha);
        g_pCurrentDrawingInstance = nullptr;
    }
    else if (CNineSliceData* nine = EnabledNineSlice())
        nine->Draw(i.m_x, i.m_y, float(width) * i.m_imageXScale, float(height) * i.m_imageYScale, i.m_imageAngle,
                   i.m_imageBlend, i.m_imageAlpha, index, this, false);
    else
    {
        const float radians = i.m_imageAngle * kDegreesToRadians;
        EmitFrame(
            *this, index, 3, 4,
            [&](TexturePageEntry* e) {
                return TexturePageEntry_Draw(e, float(originX), float(originY), i.m_x, i.m_y, i.m_imageXScale,
                                             i.m_imageYScale, radians, i.m_imageBlend, i.m_imageAlpha);
            },
            [&](int page) {
                return Texture_Draw(page, float(originX), float(originY), i.m_x, i.m_y, i.m_imageXScale,
                                    i.m_imageYScale, radians, i.m_imageBlend, i.m_imageAlpha);
            });
    }
}

namespace
{
// The body shared by DrawSimple and DrawInstanceSimple once the frame and
// the culling are settled: unscaled, unturned, white and opaque.
void DrawSimpleFrame(const CSprite& sprite, float frame, int32_t index, float x, float y, int entryCode, int pageCode)
{
    if (sprite.kind == SPRITE_KIND_VECTOR)
        sprite.DrawVector(index, float(sprite.originX), float(sprite.originY), x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFF,
                          1.0f);
    else if (sprite.kind == SPRITE_KIND_SKELETON)
        SkeletonSprite_Draw(&sprite, frame, x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFF, 1.0f);
    else if (CNineSliceData* nine = sprite.EnabledNineSlice())
        nine->Draw(x, y, float(sprite.width), float(sprite.height), 0.0f, 0xFFFFFFFF, 1.0f, index, &sprite, false);
    else
    {
        // The simple emitters take the top-left corner and no origin, so the origin is subtracted
        // first: x 100 with originX 16 gives left 84.
        const float left = x - float(sprite.originX), top = y - float(sprite.originY);
        EmitFrame(
            sprite, index, entryCode, pageCode,
            [&](TexturePageEntry* e) { return TexturePageEntry_DrawSimple(e, left, top); },
            [&](int page) { return Texture_DrawSimple(page, left, top); });
    }
}
} // namespace

void CSprite::DrawSimple(float frame, float x, float y) const
{
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_SPRITE_DRAW_SIMPLE);
    if (frameCount <= 0 || RefusesFrame(frame))
        return;
    // The -1 is never used as a frame: DrawSimpleFrame gives skeletons the original frame and
    // reads the index only for the other kinds.
    const int32_t index = kind == SPRITE_KIND_SKELETON ? -1 : WrapTruncated(frame, frameCount);
    if (Culled(*this, x, y, float(cullingRadius)))
        return;
    DrawSimpleFrame(*this, frame, index, x, y, 7, 6);
}

void CSprite::DrawInstanceSimple(CInstance* instance) const
{
    // A skeleton is posed on the instance's own skeleton, at the sprite's
    // speed, as draw_self poses it; only the full draw passes the instance.
    if (kind == SPRITE_KIND_SKELETON)
        return DrawInstance(instance);
    // Opened after the skeleton branch because DrawInstance opens a scope of its own.
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_SPRITE_DRAW_SIMPLE);
    if (frameCount <= 0 || Culled(*this, instance->m_x, instance->m_y, float(cullingRadius)))
        return;
    const float imageIndex = Instance_GetImageIndex(instance);
    DrawSimpleFrame(*this, imageIndex, WrapTruncated(imageIndex, frameCount), instance->m_x, instance->m_y, 9, 8);
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha) const
{
    // Width and height are divisors below, so they must be positive. Target sizes of zero or less
    // draw nothing, which means a negative size does not mirror the sprite.
    if (frameCount <= 0 || w <= 0.0f || h <= 0.0f || width <= 0 || height <= 0 || RefusesFrame(float(frame)))
        return;
    const int32_t index = WrapInt(frame, frameCount);
    // The target size becomes a scale, so 96 pixels from a 32-pixel sprite is 3. The vector and
    // emitter calls pass origin 0, which places the top-left corner at (x, y) whatever the
    // sprite's origin.
    const float xscale = w / float(width), yscale = h / float(height);
    if (kind == SPRITE_KIND_VECTOR)
        DrawVector(index, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
    else if (CNineSliceData* nine = EnabledNineSlice())
        nine->Draw(x, y, w, h, 0.0f, colour, alpha, index, this, true);
    else
        EmitFrame(
            *this, index, 10, 11,
            [&](TexturePageEntry* e) { return TexturePageEntry_Draw(e, 0, 0, x, y, xscale, yscale, 0, colour, alpha); },
            [&](int page) { return Texture_Draw(page, 0, 0, x, y, xscale, yscale, 0, colour, alpha); });
}

void CSprite::DrawPart(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha) const
{
    if (kind != SPRITE_KIND_BITMAP)
        return;
    // Tiles advance by the absolute scaled size, the same span VectorTileAxis used, so they meet
    // edge to edge and run right and down even when mirrored. An axis without tiling has a count
    // of 1 and stays at its start.
    if (EnabledNineSlice() != nullptr)
    {
        // Reported before the frame checks, so the caller hears of it even when the sprite has no
        // frames.
        ReportError("%s", kNineSliceRefused);
        return;
    }
    if (frameCount <= 0 || RefusesFrame(float(frame)))
        return;
    EmitFrame(
        *this, WrapInt(frame, frameCount), 12, 13,
        [&](TexturePageEntry* e) {
            return TexturePageEntry_DrawPart(e, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha);
        },
        [&](int page) { return Texture_DrawPart(page, left, top, w, h, x, y, xscale, yscale, 0, colour, alpha); });
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                          float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          float alpha) const
{
    if (kind != SPRITE_KIND_BITMAP || frameCount <= 0 || RefusesFrame(float(frame)))
        return;
    const double theta = double(angle) * 3.141592653589793 / 180.0;
    // Culling uses the whole scaled sprite, not the w by h part being drawn.
    const double F = double(width) * xscale, G = double(height) * yscale;
    if (!Graphics_GetNoCull())
    {
        const double c = std::cos(theta), s = std::sin(theta);
        // The frame turns about its corner at (x, y), not about its origin, so the centre swings
        // with the angle. A 64 by 32 sprite at 90 degrees has its centre at (x + 16, y - 32), and
        // half the diagonal, about 35.8, is the radius.
        const auto cx = static_cast<float>(x + (F * c + G * s) / 2), cy = static_cast<float>(y + (G * c - F * s) / 2);
        if (!Sprite_IsInView(cx, cy, GR_GetDepth(), static_cast<float>(std::sqrt(F * F + G * G) / 2)))
            return;
    }
    // Checked after culling, so a nine-slice sprite out of view returns silently and reports
    // nothing.
    if (EnabledNineSlice() != nullptr)
    {
        ReportError("%s", kNineSliceRefused);
        return;
    }
    const auto radians = static_cast<float>(theta);
    const uint32_t colours[4] = {c1, c2, c3, c4};
    EmitFrame(
        *this, WrapInt(frame, frameCount), 14, 15,
        [&](TexturePageEntry* e) {
            return TexturePageEntry_DrawGeneral(e, left, top, w, h, x, y, xscale, yscale, radians, colours, alpha);
        },
        [&](int page) {
            return Texture_DrawGeneral(page, left, top, w, h, x, y, xscale, yscale, radians, colours, alpha);
        });
}

void CSprite::DrawPos(int32_t frame, const QuadPoint (&corners)[4], uint32_t colour, float alpha) const
{
    if (EnabledNineSlice() != nullptr)
    {
        ReportError("%s", kNineSliceRefused);
        return;
    }
    // Only frames on page entries have corners to place.
    if (frameCount <= 0 || pageEntries == nullptr || RefusesFrame(float(frame)))
        return;
    // There is no page variant of this operation, so it bypasses EmitFrame and prints its own
    // failure message.
    if (!TexturePageEntry_DrawPos(const_cast<TexturePageEntry*>(GetFrameTexture(frame).entry), corners, colour, alpha))
        g_pDebugConsole->Output("Error attempting to draw sprite (5) %s\n", NameOf(*this));
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                        float left, float top, float w, float h, uint32_t colour, float alpha) const
{
    if (frameCount <= 0 || RefusesFrame(float(frame)))
        return;
    const int32_t index = WrapInt(frame, frameCount);
    // Vector sprites branch off before the nine-slice refusal, so that error concerns the other
    // kinds only.
    if (kind == SPRITE_KIND_VECTOR)
    {
        DrawVectorTiled(index, x, y, xscale, yscale, tileX, tileY, left, top, w, h, colour, alpha);
        return;
    }
    if (EnabledNineSlice() != nullptr)
    {
        ReportError("%s", kNineSliceRefused);
        return;
    }
    const float ox = float(originX), oy = float(originY);
    EmitFrame(
        *this, index, 16, 17,
        [&](TexturePageEntry* e) {
            return TexturePageEntry_DrawTiled(e, ox, oy, x, y, xscale, yscale, tileX, tileY, left, top, w, h, colour,
                                              alpha);
        },
        [&](int page) {
            return Texture_DrawTiled(page, ox, oy, x, y, xscale, yscale, tileX, tileY, left, top, w, h, colour,
                                     alpha);
        });
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileX, bool tileY,
                              float left, float top, float w, float h, uint32_t colour, float alpha) const
{
    // A zero scale gives tiles no extent, so nothing is drawn.
    if (xscale == 0.0f || yscale == 0.0f)
        return;
    float startX, startY;
    int across, down;
    VectorTileAxis(tileX, x, xscale, width, originX, left, w, startX, across);
    VectorTileAxis(tileY, y, yscale, height, originY, top, h, startY, down);
    const float tw = std::fabs(xscale) * float(width), th = std::fabs(yscale) * float(height);
    for (int i = 0; i < down; ++i)
        for (int j = 0; j < across; ++j)
            DrawVector(frame, float(originX), float(originY), startX + float(j) * tw, startY + float(i) * th, xscale,
                       yscale, 0.0f, colour, alpha);
}
