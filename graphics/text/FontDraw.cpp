// The glyph runs of a font: one line of code points turned into batched
// textured quads (two triangles per glyph, each covering the glyph image plus
// a pixel on every side) or, for sprite fonts, into sprite frames.
#include "graphics/backend/DrawState.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteTable.h"
#include "graphics/text/ColourConversions.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontSDF.h"
#include "graphics/textures/QuadEmitters.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

struct Rotation
{
    float s, c;
    QuadPoint operator()(float u, float v) const { return {u * c + v * s, -u * s + v * c}; }
};

QuadPoint Add(QuadPoint a, QuadPoint b)
{
    return {a.x + b.x, a.y + b.y};
}

uint32_t WithAlpha(uint32_t colour, float alpha)
{
    const auto byte = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(alpha * 255.0f), 0, 255));
    return (colour & 0xFFFFFF) | byte << 24;
}

void SetCorners(uint32_t (&out)[4], uint32_t colour)
{
    out[0] = out[1] = out[2] = out[3] = colour;
    if (g_DrawSwitches.cornerId)
    {
        out[0] &= ~0x010001u;
        out[1] = (out[1] & ~0x010001u) | 0x000001u;
        out[2] = (out[2] & ~0x010001u) | 0x010000u;
        out[3] |= 0x010001u;
    }
}

// The page a texture font draws from, ready to draw, with the entry's
// source position; null when the font has neither entry nor texture.
struct GlyphSource
{
    TexturePage* page = nullptr;
    float ex = 0.0f, ey = 0.0f;
};

GlyphSource SourceOf(const CFontVr& font)
{
    GlyphSource source;
    const int index = font.pageEntry ? font.pageEntry->tp : font.texture;
    if (index < 0)
        return source;
    source.page = Texture_Get(index, false, false, false, true);
    if (font.pageEntry)
    {
        source.ex = font.pageEntry->x;
        source.ey = font.pageEntry->y;
    }
    return source;
}

void EmitGlyph(const GlyphSource& source, const FontGlyph& g, float e, const QuadPoint (&corners)[4],
               const uint32_t (&colours)[4])
{
    const float tw = source.page->texelWidth, th = source.page->texelHeight;
    const float u0 = source.ex + g.x - 1.0f - e, v0 = source.ey + g.y - 1.0f - e;
    const float u1 = source.ex + g.x - 1.0f + g.width + 2.0f + e, v1 = source.ey + g.y - 1.0f + g.height + 2.0f + e;
    Texture_EmitQuad(source.page->texture, corners, u0 * tw, v0 * th, u1 * tw, v1 * th, colours);
}

// An upright quad from (left, top) of the glyph image plus its margins,
// widened by e on every side.
void UprightCorners(QuadPoint (&out)[4], float left, float top, float width, float height, float e)
{
    const float l = left - e, t = top - e, r = left + e + width, b = top + e + height;
    out[0] = {l, t};
    out[1] = {r, t};
    out[2] = {r, b};
    out[3] = {l, b};
}

// A turned quad with its top-left corner at tl; e moves the top corners up
// and left and the bottom ones down and right.
void TurnedCorners(QuadPoint (&out)[4], QuadPoint tl, const Rotation& rot, float width, float height, float e)
{
    const QuadPoint across = rot(width, 0.0f), down = rot(0.0f, height);
    out[0] = tl;
    out[1] = Add(tl, across);
    out[2] = Add(Add(tl, across), down);
    out[3] = Add(tl, down);
    out[0] = {out[0].x - e, out[0].y - e};
    out[1] = {out[1].x - e, out[1].y - e};
    out[2] = {out[2].x + e, out[2].y + e};
    out[3] = {out[3].x + e, out[3].y + e};
}

// Kerning against the glyph drawn just before, in unscaled pixels.
float KerningAmount(const FontGlyph* previous, const FontGlyph& glyph)
{
    if (!previous || glyph.kerningCount <= 0)
        return 0.0f;
    const FontKerning* pair = FontGlyph_FindKerning(&glyph, previous->character);
    return pair ? pair->amount : 0.0f;
}

// Brackets a texture-font run with the distance-field shader; the spread
// is the margin glyph quads move out by.
class SDFBracket
{
public:
    explicit SDFBracket(CFontVr& font) : m_on(font.sdfEnabled != 0)
    {
        if (m_on)
        {
            Font_BeginSDF(&font);
            spread = static_cast<float>(font.sdfSpread);
        }
    }
    ~SDFBracket()
    {
        if (m_on)
            Font_EndSDF();
    }
    SDFBracket(const SDFBracket&) = delete;
    SDFBracket& operator=(const SDFBracket&) = delete;
    float spread = 0.0f;

private:
    bool m_on;
};

CSprite* SpriteOf(const CFontVr& font)
{
    return font.sprite >= 0 && Sprite_Exists(font.sprite) ? Sprite_Data(font.sprite) : nullptr;
}

// The corner colours of a glyph spanning [sum, sum + advance) of a line
// W wide, between the line's four corner colours.
void Gradient(uint32_t (&out)[4], const uint32_t (&c)[4], float sum, float advance, float width, float alpha)
{
    // A line without width takes the left colours.
    const float fl = width != 0.0f ? sum / width : 0.0f, fr = width != 0.0f ? (advance + sum) / width : 0.0f;
    const uint32_t a = WithAlpha(0, alpha);
    out[0] = Colour_Merge(c[0], c[1], fl) | a;
    out[1] = Colour_Merge(c[0], c[1], fr) | a;
    out[2] = Colour_Merge(c[3], c[2], fr) | a;
    out[3] = Colour_Merge(c[3], c[2], fl) | a;
}


// Where a glyph quad's top-left corner lies from the pen: the plain run moves
// by an unscaled pixel, the scaled run scales that pixel, the four-colour run
// leaves the glyph offset unscaled.
enum class QuadLeft
{
    Plain,
    Scaled,
    UnscaledOffset,
};

// Fixed corner colours, or a gradient across a line `width` wide between the
// line's corner colours (sums grow by shift x sumScale).
struct RunColours
{
    uint32_t fixed[4] = {};
    bool gradient = false;
    uint32_t line[4] = {};
    float width = 0.0f;
    float alpha = 1.0f;
    float sumScale = 1.0f;
};

// The four corner colours of a whole line, spread over its width.
RunColours LineGradient(CFontVr& font, const uint32_t* codes, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha)
{
    RunColours colours;
    colours.gradient = true;
    colours.line[0] = c1;
    colours.line[1] = c2;
    colours.line[2] = c3;
    colours.line[3] = c4;
    colours.width = static_cast<float>(font.GetLineWidth(codes, 0.0f));
    colours.alpha = alpha;
    colours.sumScale = font.xScale;
    return colours;
}

// The quads of a texture font's line from the pen, upright or turned.
void TextureRun(CFontVr& font, QuadPoint pen, const uint32_t* codes, float sx, float sy, const Rotation* rot,
                QuadLeft left, float e, const RunColours& colours, float letterSpacing = 0.0f, float wordGap = 0.0f)
{
    const GlyphSource source = SourceOf(font);
    if (!source.page)
        return;
    SDFBracket sdf(font);
    const float t = sdf.spread;
    const auto advance = [&](float by) { pen = rot ? Add(pen, (*rot)(by, 0.0f)) : QuadPoint{pen.x + by, pen.y}; };
    uint32_t gradient[4];
    float sum = 0.0f;
    const FontGlyph* previous = nullptr;
    for (const uint32_t* p = codes; *p != 0; ++p)
    {
        const FontGlyph* g = font.GetGlyph(*p);
        if (g)
        {
            advance(KerningAmount(previous, *g) * sx);
            const uint32_t(&cornerColours)[4] = colours.gradient ? gradient : colours.fixed;
            if (colours.gradient)
            {
                Gradient(gradient, colours.line, sum, g->shift * colours.sumScale, colours.width, colours.alpha);
                sum += g->shift * colours.sumScale;
            }
            if (g->width * g->height > 0)
            {
                const float w = (g->width + 2) * sx, h = (g->height + 2) * sy;
                QuadPoint corners[4];
                if (rot)
                    TurnedCorners(corners, Add(pen, (*rot)((g->offset - (t + 1.0f)) * sx, -(t + 1.0f) * sy)), *rot, w,
                                  h, e);
                else if (left == QuadLeft::Plain)
                    UprightCorners(corners, pen.x + (g->offset - t) * sx - 1.0f, pen.y - 1.0f - t, w, h, e);
                else if (left == QuadLeft::Scaled)
                    UprightCorners(corners, pen.x + (g->offset - 1.0f - t) * sx, pen.y - (t + 1.0f) * sy, w, h, e);
                else
                    UprightCorners(corners, pen.x + g->offset - t - 1.0f, pen.y - 1.0f - t, w, h, e);
                EmitGlyph(source, *g, e, corners, cornerColours);
            }
            advance(g->shift * sx);
        }
        previous = g;
        advance(letterSpacing);
        if (*p == ' ')
            advance(wordGap);
    }
}

// One upright line: y is the pen's top, letter spacing follows every code
// point and the word gap every space; sprite glyphs start from the sprite's
// origin when spriteOrigin.
void UprightRun(CFontVr& font, float x, float y, const uint32_t* codes, uint32_t colour, float alpha,
                float letterSpacing, float wordGap, bool spriteOrigin)
{
    const float xs = font.xScale, ys = font.yScale;
    if (font.sprite >= 0)
    {
        CSprite* s = SpriteOf(font);
        if (!s)
            return;
        if (spriteOrigin)
        {
            x += s->originX * xs;
            y += s->originY * ys;
        }
        for (const uint32_t* p = codes; *p != 0; ++p)
        {
            const FontGlyph* g = font.GetGlyph(*p);
            if (!g)
                continue;
            if (*p != ' ')
                s->Draw(static_cast<float>(g->width), x + g->offset * xs, y, xs, ys, 0.0f, colour, alpha);
            x += g->shift * xs + letterSpacing;
        }
        return;
    }
    RunColours colours;
    SetCorners(colours.fixed, WithAlpha(colour, alpha));
    TextureRun(font, {x, y}, codes, xs, ys, nullptr, QuadLeft::Plain, font.edgeInflation, colours, letterSpacing,
               wordGap);
}
} // namespace

void CFontVr::DrawText(float x, float y, const uint32_t* codes, uint32_t colour, float alpha)
{
    UprightRun(*this, x, y - ascenderOffset * yScale, codes, colour, alpha, 0.0f, 0.0f, false);
}

void CFontVr::DrawTextSpaced(float x, float y, const uint32_t* codes, uint32_t colour, float alpha, float letterSpacing,
                             float wordGap)
{
    UprightRun(*this, x, y + static_cast<float>(lineHeight - ascender - ascenderOffset) * yScale, codes, colour, alpha,
               letterSpacing, wordGap, true);
}

void CFontVr::DrawTextTransformed(float x, float y, const uint32_t* codes, float sx, float sy, float angle,
                                  uint32_t colour, float alpha)
{
    const bool upright = std::fabs(angle) < 0.001f;
    const float r = angle * kDegreesToRadians;
    const Rotation rot{std::sin(r), std::cos(r)};
    QuadPoint pen = upright ? QuadPoint{x, y - ascenderOffset * sy} : Add({x, y}, rot(0.0f, -ascenderOffset * sy));
    if (sprite >= 0)
    {
        CSprite* s = SpriteOf(*this);
        if (!s)
            return;
        if (!upright)
            pen = Add(pen, rot(s->originX * sx, s->originY * sx));
        for (const uint32_t* p = codes; *p != 0; ++p)
        {
            const FontGlyph* g = GetGlyph(*p);
            if (!g)
                continue;
            const QuadPoint at = Add(pen, upright ? QuadPoint{g->offset * sx, 0.0f} : rot(g->offset * sx, 0.0f));
            if (*p != ' ')
                s->Draw(static_cast<float>(g->width), at.x, at.y, sx, sy, angle, colour, alpha);
            pen = Add(pen, upright ? QuadPoint{g->shift * sx, 0.0f} : rot(g->shift * sx, 0.0f));
        }
        return;
    }
    RunColours colours;
    SetCorners(colours.fixed, WithAlpha(colour, alpha));
    TextureRun(*this, pen, codes, sx, sy, upright ? nullptr : &rot, QuadLeft::Scaled, edgeInflation, colours);
}

void CFontVr::DrawTextColour(float x, float y, const uint32_t* codes, uint32_t c1, uint32_t c2, uint32_t c3,
                             uint32_t c4, float alpha)
{
    const RunColours colours = LineGradient(*this, codes, c1, c2, c3, c4, alpha);
    y -= ascenderOffset * yScale;
    if (sprite >= 0)
    {
        CSprite* s = SpriteOf(*this);
        if (!s)
            return;
        x -= s->originX * xScale;
        y -= s->originY * yScale;
        float sum = 0.0f;
        uint32_t corners[4];
        for (const uint32_t* p = codes; *p != 0; ++p)
        {
            const FontGlyph* g = GetGlyph(*p);
            if (!g)
                continue;
            Gradient(corners, colours.line, sum, g->shift * xScale, colours.width, alpha);
            if (*p != ' ')
                s->DrawGeneral(g->width, 0, 0, static_cast<float>(s->width), static_cast<float>(s->height),
                               g->offset * xScale + x, y, xScale, yScale, 0.0f, corners[0], corners[1], corners[2],
                               corners[3], alpha);
            x += g->shift * xScale;
            sum += g->shift * xScale;
        }
        return;
    }
    TextureRun(*this, {x, y}, codes, xScale, yScale, nullptr, QuadLeft::UnscaledOffset, 0.0f, colours);
}

void CFontVr::DrawTextTransformedColour(float x, float y, const uint32_t* codes, float sx, float sy, float angle,
                                        uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    const float r = angle * kDegreesToRadians;
    const Rotation rot{std::sin(r), std::cos(r)};
    const RunColours colours = LineGradient(*this, codes, c1, c2, c3, c4, alpha);
    if (sprite >= 0)
    {
        CSprite* s = SpriteOf(*this);
        if (!s)
            return;
        QuadPoint pen = Add({x, y}, rot(-s->originX * sx, -s->originY * sx));
        float sum = 0.0f;
        uint32_t corners[4];
        for (const uint32_t* p = codes; *p != 0; ++p)
        {
            const FontGlyph* g = GetGlyph(*p);
            if (!g)
                continue;
            if (*p != ' ')
            {
                Gradient(corners, colours.line, sum, g->shift * xScale, colours.width, alpha);
                sum += g->shift * xScale;
                const QuadPoint at = Add(pen, rot(g->offset * sx, 0.0f));
                s->DrawGeneral(g->width, 0, 0, static_cast<float>(s->width), static_cast<float>(s->height), at.x,
                               at.y, sx, sy, angle, corners[0], corners[1], corners[2], corners[3], alpha);
            }
            pen = Add(pen, rot(g->shift * sx, 0.0f));
        }
        return;
    }
    TextureRun(*this, Add({x, y}, rot(0.0f, -ascenderOffset * sy)), codes, sx, sy, &rot, QuadLeft::Plain, 0.0f, colours);
}
