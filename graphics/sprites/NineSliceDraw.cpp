// Drawing of nine-slice sprites: a stretched grid goes straight into the
// batch; a grid with tiled cells is built once into the settings' cache and
// replayed.
#include "graphics/sprites/NineSlice.h"

#include "graphics/backend/DrawState.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/TexturePages.h"

#include <algorithm>
#include <cmath>

namespace
{
// Tile-mode slots.
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3, kCentre = 4;
// Integer division gives 5461 triangles, so a full batch holds 16383 vertices and never splits a
// triangle.
constexpr int kMaxTrianglesPerBatch = 16384 / 3;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// The field order and the total of 24 bytes are the vertex layout handed to AllocVerts, which is
// called with a stride of 24. Adding or moving a field means changing both calls too.
struct V24
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// One axis of the grid: source edges s0..s3 and the scale of the centre.
struct GridAxis
{
    // Edges in sprite pixels. When the target is too small for both borders the last piece is
    // shortened, so s[3] can end before the sprite's size.
    float s[4];
    // Destination pixels per source pixel in the centre. Borders are drawn one to one, and zero
    // collapses the centre to nothing.
    float k;
    float firstWidth;
    float lastWidth;
};

// Borders keep their source size and the centre takes up the rest. For size 32, borders 8 and 8
// and target 64, k is (64 - 16) / (32 - 16) = 3 and the edges are 0, 8, 24, 32.
GridAxis LayoutAxis(float size, float target, float lo, float hi)
{
    GridAxis a{};
    a.firstWidth = lo;
    // A target smaller than the first border shows only the start of that border. With border 8
    // and target 5, the first piece is 5 wide and the centre and last piece vanish.
    if (lo > target)
    {
        a.firstWidth = target;
        a.lastWidth = 0.0f;
        a.k = 0.0f;
    }
    else if (target < lo + hi)
    {
        // The first border stays whole and the last one gets what remains: borders 8 and 8 in a
        // target of 12 give 8 and 4, with source edges 0, 8, 24, 28.
        a.lastWidth = target - lo;
        a.k = 0.0f;
    }
    else
    {
        a.lastWidth = hi;
        // A sprite whose borders leave no source centre has nothing to stretch.
        a.k = size - lo - hi > 0.0f ? (target - lo - hi) / (size - lo - hi) : 0.0f;
    }
    a.s[0] = 0.0f;
    a.s[1] = a.firstWidth;
    a.s[2] = a.s[1] + (size - lo - hi);
    a.s[3] = a.s[2] + a.lastWidth;
    return a;
}

// Where the frame's picture lies: the trimmed image inside the full frame
// and its place on the page.
struct FrameArea
{
    TexturePage* page;
    float xo, yo, cw, ch;
    float pageX, pageY;
};

// Returns false when the page can't be had, and callers then draw nothing. A frame without a page
// entry counts as untrimmed and placed at the page's corner.
bool FindFrameArea(const CSprite* sprite, int32_t frame, FrameArea& area)
{
    const SpriteFrameTexture image = sprite->GetFrameTexture(frame);
    const int32_t pageIndex = image.entry != nullptr ? image.entry->tp : image.page;
    area.page = Texture_Get(pageIndex, false, false, false, true);
    if (area.page == nullptr)
        return false;
    if (image.entry != nullptr)
    {
        const TexturePageEntry& e = *image.entry;
        // The braced list is built in full before it is assigned, so area.page still reads as the
        // page found above.
        area = {area.page, float(e.xOffset), float(e.yOffset), float(e.cropWidth), float(e.cropHeight), float(e.x),
                float(e.y)};
    }
    else
        area = {area.page, 0.0f, 0.0f, float(sprite->width), float(sprite->height), 0.0f, 0.0f};
    return true;
}

// The target of one draw: the sprite's size, the unsigned target size, the
// sign of each axis and the origin scaled and mirrored with it.
struct Target
{
    float W, H, tw, th, sx, sy, ox, oy;
};

Target MakeTarget(const CSprite* sprite, float targetWidth, float targetHeight)
{
    Target t{};
    t.W = float(sprite->width);
    t.H = float(sprite->height);
    t.tw = std::fabs(targetWidth);
    t.th = std::fabs(targetHeight);
    t.sx = targetWidth < 0.0f ? -1.0f : 1.0f;
    t.sy = targetHeight < 0.0f ? -1.0f : 1.0f;
    // The origin takes the axis sign because a mirrored grid runs towards negative coordinates.
    // With width 32, originX 16 and target -64, ox is 64 / 32 * 16 * -1 = -32, the middle of a
    // grid spanning 0 to -64.
    t.ox = t.tw / t.W * float(sprite->originX) * t.sx;
    t.oy = t.th / t.H * float(sprite->originY) * t.sy;
    return t;
}

uint32_t VertexColour(uint32_t colour, float alpha)
{
    // The fraction is dropped, so alpha 0.5 becomes 127. Clamping keeps an out-of-range alpha from
    // spilling over when it is shifted into the top byte, and the top byte of colour itself is
    // discarded.
    const int a = std::clamp(static_cast<int>(alpha * 255.0f), 0, 255);
    return static_cast<uint32_t>(a) << 24 | (colour & 0xFFFFFF);
}

// The six corners of a cell as two triangles, facing kept when one axis is
// mirrored. Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
constexpr int kOrder[6] = {0, 1, 2, 2, 1, 3};
// Each triangle of kOrder with its corners listed backwards.
constexpr int kFlippedOrder[6] = {2, 1, 0, 3, 1, 2};

// Moves grid points to the screen: minus the origin, turned, plus (x, y).
struct Placement
{
    float x, y, ox, oy, c, s;
    bool turned;

    Placement(float px, float py, float originX, float originY, float angleDegrees)
        : x(px), y(py), ox(originX), oy(originY), c(1.0f), s(0.0f), turned(angleDegrees != 0.0f)
    {
        if (turned)
        {
            c = std::cos(angleDegrees * kDegreesToRadians);
            s = std::sin(angleDegrees * kDegreesToRadians);
        }
    }

    void Apply(float gx, float gy, float& outX, float& outY) const
    {
        // Subtracting the origin before turning makes it the pivot, so the origin itself lands
        // exactly on (x, y).
        const float px = gx - ox, py = gy - oy;
        if (!turned)
        {
            outX = x + px;
            outY = y + py;
            return;
        }
        // At 90 degrees c is 0 and s is 1, so a point 10 to the right of the origin lands at (x, y
        // - 10).
        outX = x + px * c + py * s;
        outY = y - px * s + py * c;
    }
};

float Clamp(float v, float lowest, float highest, bool raise, bool lower)
{
    if (raise)
        v = std::max(v, lowest);
    if (lower)
        v = std::min(v, highest);
    return v;
}

// Cuts the source span [a, b] (and its destination [da, db]) to [lo, hi];
// false when nothing is left.
bool ClipSpan(float& a, float& b, float& da, float& db, float lo, float hi)
{
    // Both extents are measured before cutting, so the second cut still uses the original scale.
    // Cutting source 0 to 8, drawn over 0 to 16, at lo = 2 moves da to 2 / 8 * 16 = 4. The source
    // span must not be empty, which callers check first.
    const float extent = b - a, destExtent = db - da;
    if (a < lo)
    {
        da += (lo - a) / extent * destExtent;
        a = lo;
    }
    if (b > hi)
    {
        db -= (b - hi) / extent * destExtent;
        b = hi;
    }
    return a < b;
}

// The visible part of a tile of `size` starting at source `start`, inside
// [lo, hi]: offsets [first, last) in the tile; false when none.
bool VisibleSpan(float start, float size, float lo, float hi, float& first, float& last)
{
    // Offsets count from the tile's own start, so one result serves every repeat of the tile. A
    // tile of 8 starting at 0 with lo = 3 and a distant hi gives 3 to 8.
    first = std::max(0.0f, lo - start);
    last = std::min(size, hi - start);
    return first < last;
}
} // namespace

void CNineSliceData::Draw(float x, float y, float targetWidth, float targetHeight, float angle, uint32_t colour,
                          float alpha, int32_t frame, const CSprite* sprite, bool ignoreOrigin)
{
    if (sprite == nullptr || sprite->kind != SPRITE_KIND_BITMAP || sprite->frameCount <= 0)
        return;
    // Frames wrap in both directions: of four frames, -1 leaves a remainder of -1 and becomes 3.
    // This has to precede the cache test, so that equal frames compare equal.
    frame %= sprite->frameCount;
    if (frame < 0)
        frame += sprite->frameCount;
    FrameArea area{};
    if (!FindFrameArea(sprite, frame, area))
        return;
    const Target t = MakeTarget(sprite, targetWidth, targetHeight);
    const float W = t.W, H = t.H, sx = t.sx, sy = t.sy;

    // One mode other than stretch is enough to send the whole grid through the cache, its
    // stretched cells included.
    if (std::any_of(std::begin(tileModes), std::end(tileModes), [](int32_t m) { return m != NINESLICE_STRETCH; }))
    {
        // Sizes are compared with their signs, so mirroring an axis also rebuilds. Position,
        // angle, colour and alpha are not part of the test because DrawCached applies them on each
        // replay.
        if (changed || cachedWidth != targetWidth || cachedHeight != targetHeight || cachedFrame != frame ||
            cachedSprite != sprite->index)
            BuildGeometry(targetWidth, targetHeight, frame, sprite);
        DrawCached(x, y, angle, colour, alpha, sprite, ignoreOrigin);
        return;
    }

    GridAxis cols = LayoutAxis(W, t.tw, float(left), float(right));
    GridAxis rows = LayoutAxis(H, t.th, float(top), float(bottom));
    // On sides where the frame was trimmed, source edges are pulled in to the stored picture so
    // that no texels outside it are read. With 3 pixels trimmed on the left, s[0] goes from 0 to
    // 3, and the drawn grid starts at 3 as well.
    for (float& edge : cols.s)
        edge = Clamp(edge, area.xo, area.xo + area.cw, area.xo > 0.0f, W > area.xo + area.cw);
    for (float& edge : rows.s)
        edge = Clamp(edge, area.yo, area.yo + area.ch, area.yo > 0.0f, H > area.yo + area.ch);
    // Border pieces keep their source width and only the centre is multiplied by k: edges 0, 8,
    // 24, 32 with k = 3 become 0, 8, 56, 64, all negated on a mirrored axis.
    const auto dest = [](const GridAxis& a, float sign, float (&out)[4]) {
        const float centre = (a.s[2] - a.s[1]) * a.k;
        out[0] = sign * a.s[0];
        out[1] = sign * a.s[1];
        out[2] = sign * (a.s[1] + centre);
        out[3] = sign * (a.s[1] + centre + (a.s[3] - a.s[2]));
    };
    float X[4], Y[4];
    dest(cols, sx, X);
    dest(rows, sy, Y);
    float U[4], V[4];
    for (int i = 0; i < 4; ++i)
    {
        // Source edges count from the full frame, so the trim offset is taken off before the place
        // on the page is added.
        U[i] = (area.pageX + cols.s[i] - area.xo) * area.page->texelWidth;
        V[i] = (area.pageY + rows.s[i] - area.yo) * area.page->texelHeight;
    }

    const Placement place(x, y, ignoreOrigin ? 0.0f : t.ox, ignoreOrigin ? 0.0f : t.oy, angle);
    const uint32_t c = VertexColour(colour, alpha);
    const float z = GR_GetDepth();
    // Mirroring one axis reverses the triangles' facing and the flipped order restores it.
    // Mirroring both axes cancels out, so the plain order stays.
    const int* order = (sx < 0.0f) != (sy < 0.0f) ? kFlippedOrder : kOrder;
    // 54 is nine cells of six vertices. The loops below write every one of them, so cells of no
    // width are kept as empty triangles rather than skipped.
    auto* v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, area.page->texture, 24, 54));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            const int xs[4] = {col, col + 1, col, col + 1}, ys[4] = {row, row, row + 1, row + 1};
            for (int i = 0; i < 6; ++i)
            {
                const int corner = order[i];
                V24& out = *v++;
                place.Apply(X[xs[corner]], Y[ys[corner]], out.x, out.y);
                out.z = z;
                out.u = U[xs[corner]];
                out.v = V[ys[corner]];
                out.colour = c;
            }
        }
}

void CNineSliceData::BuildGeometry(float targetWidth, float targetHeight, int32_t frame, const CSprite* sprite)
{
    changed = false;
    cachedWidth = targetWidth;
    cachedHeight = targetHeight;
    cachedFrame = frame;
    cachedSprite = sprite->index;
    // Emptying the vectors before the lookup means that a failed one leaves nothing to replay
    // instead of old geometry.
    cachedPositions.clear();
    cachedTexCoords.clear();
    FrameArea area{};
    if (!FindFrameArea(sprite, frame, area))
        return;
    const Target t = MakeTarget(sprite, targetWidth, targetHeight);
    const float sx = t.sx, sy = t.sy;
    // The origin is kept beside the vertices, not subtracted from them, so DrawCached can honour
    // ignoreOrigin without a rebuild.
    cachedOriginX = t.ox;
    cachedOriginY = t.oy;

    const GridAxis cols = LayoutAxis(t.W, t.tw, float(left), float(right));
    const GridAxis rows = LayoutAxis(t.H, t.th, float(top), float(bottom));
    // Destinations stay unsigned here because the clipping and tiling below compare them as rising
    // values. addQuad applies the axis signs last.
    const auto dest = [](const GridAxis& a, float (&out)[4]) {
        out[0] = 0.0f;
        out[1] = a.firstWidth;
        out[2] = out[1] + (a.s[2] - a.s[1]) * a.k;
        out[3] = out[2] + a.lastWidth;
    };
    float D[4], E[4];
    dest(cols, D);
    dest(rows, E);
    // Rows run from top to bottom. Corners have no tile mode of their own and are handled as
    // stretched cells.
    const int32_t modes[3][3] = {{NINESLICE_STRETCH, tileModes[kTop], NINESLICE_STRETCH},
                                 {tileModes[kLeft], tileModes[kCentre], tileModes[kRight]},
                                 {NINESLICE_STRETCH, tileModes[kBottom], NINESLICE_STRETCH}};
    const int* order = (sx < 0.0f) != (sy < 0.0f) ? kFlippedOrder : kOrder;
    const float xLow = area.xo, xHigh = area.xo + area.cw, yLow = area.yo, yHigh = area.yo + area.ch;

    // A quad from source edges (sa, ta)-(sb, tb) to destination (da, ea)-(db, eb).
    const auto addQuad = [&](float da, float ea, float db, float eb, float sa, float ta, float sb, float tb) {
        const float px[2] = {da * sx, db * sx}, py[2] = {ea * sy, eb * sy};
        const float pu[2] = {(area.pageX + sa - area.xo) * area.page->texelWidth,
                             (area.pageX + sb - area.xo) * area.page->texelWidth};
        const float pv[2] = {(area.pageY + ta - area.yo) * area.page->texelHeight,
                             (area.pageY + tb - area.yo) * area.page->texelHeight};
        for (int i = 0; i < 6; ++i)
        {
            // Bit 0 of a corner number picks the left or right edge and bit 1 the top or bottom
            // one: corner 2 gives cx = 0 and cy = 1.
            const int cx = order[i] & 1, cy = order[i] >> 1;
            cachedPositions.insert(cachedPositions.end(), {px[cx], py[cy]});
            cachedTexCoords.insert(cachedTexCoords.end(), {pu[cx], pv[cy]});
        }
    };

    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            const int32_t mode = modes[row][col];
            float sa = cols.s[col], sb = cols.s[col + 1], ta = rows.s[row], tb = rows.s[row + 1];
            const float sw = sb - sa, sh = tb - ta;
            // Dropping empty cells here also protects the divisions by sw and sh below and those
            // in ClipSpan.
            if (mode == NINESLICE_HIDDEN || sw <= 0.0f || sh <= 0.0f || sb <= xLow || tb <= yLow)
                continue;
            float da = D[col], db = D[col + 1], ea = E[row], eb = E[row + 1];
            if (mode == NINESLICE_STRETCH)
            {
                if (ClipSpan(sa, sb, da, db, xLow, xHigh) && ClipSpan(ta, tb, ea, eb, yLow, yHigh))
                    addQuad(da, ea, db, eb, sa, ta, sb, tb);
                continue;
            }
            float e, g, f, h;
            if (!VisibleSpan(sa, sw, xLow, xHigh, e, g) || !VisibleSpan(ta, sh, yLow, yHigh, f, h))
                continue;
            const bool single = mode == NINESLICE_SINGLE, mirror = mode == NINESLICE_MIRROR;
            // Tiles keep their source size, and the count is rounded up so the cell is filled: a
            // cell 50 wide with tiles of 16 takes 4, the last cut to 2 pixels. A single tile is
            // never repeated.
            const int across = single ? 1 : static_cast<int>(std::ceil((db - da) / sw));
            const int down = single ? 1 : static_cast<int>(std::ceil((eb - ea) / sh));
            for (int j = 0; j < down; ++j)
                for (int k = 0; k < across; ++k)
                {
                    const bool flipX = mirror && (k & 1), flipY = mirror && (j & 1);
                    // In a mirrored tile the trimmed margin changes sides. In a tile of 16 visible
                    // from 3 to 16, the visible part lies from 0 to 13 once flipped.
                    const float e0 = flipX ? sw - g : e, g0 = flipX ? sw - e : g;
                    const float f0 = flipY ? sh - h : f, h0 = flipY ? sh - f : h;
                    // Texture edges of the visible part; mirrored tiles read them swapped.
                    float u0 = sa + e, u1 = sa + g, v0 = ta + f, v1 = ta + h;
                    if (flipX)
                        std::swap(u0, u1);
                    if (flipY)
                        std::swap(v0, v1);
                    const float x0 = da + float(k) * sw + e0, y0 = ea + float(j) * sh + f0;
                    float x1 = da + float(k) * sw + g0, y1 = ea + float(j) * sh + h0;
                    if (x1 > db)
                    {
                        // The texture edge is cut in the same proportion as the quad: a tile from
                        // 56 to 72 in a cell ending at 58 keeps 2 / 16 of its texture. Working
                        // from u0 towards u1 also suits mirrored tiles, where u1 is the smaller.
                        u1 = u0 + (u1 - u0) * (db - x0) / (x1 - x0);
                        x1 = db;
                    }
                    if (y1 > eb)
                    {
                        v1 = v0 + (v1 - v0) * (eb - y0) / (y1 - y0);
                        y1 = eb;
                    }
                    // With a trimmed picture, the visible part of the last tile can begin beyond
                    // the cell's end, for example at offset 3 when only 2 pixels remain.
                    if (x1 <= x0 || y1 <= y0)
                        continue;
                    addQuad(x0, y0, x1, y1, u0, v0, u1, v1);
                }
        }
}

void CNineSliceData::DrawCached(float x, float y, float angle, uint32_t colour, float alpha, const CSprite* sprite,
                                bool ignoreOrigin)
{
    const auto vertexCount = static_cast<int>(cachedPositions.size() / 2);
    if (vertexCount < 3)
        return;
    // The cache holds no page, so the page is looked up again for its texture. Nothing is drawn
    // while it can't be had.
    FrameArea area{};
    if (!FindFrameArea(sprite, cachedFrame, area))
        return;
    const Placement place(x, y, ignoreOrigin ? 0.0f : cachedOriginX, ignoreOrigin ? 0.0f : cachedOriginY, angle);
    const uint32_t c = VertexColour(colour, alpha);
    const float z = GR_GetDepth();
    const int usable = vertexCount - vertexCount % 3;
    for (int done = 0; done < usable;)
    {
        // Long lists go out in several batches: 18000 vertices are sent as 16383 and then 1617.
        const int count = std::min(usable - done, kMaxTrianglesPerBatch * 3);
        auto* v = static_cast<V24*>(Graphics::AllocVerts(PRIM_TRIANGLELIST, area.page->texture, 24, count));
        for (int i = done; i < done + count; ++i, ++v)
        {
            // Mirroring is already in the stored positions, so only the origin, the turn and the
            // draw position are left to apply.
            place.Apply(cachedPositions[2 * i], cachedPositions[2 * i + 1], v->x, v->y);
            v->z = z;
            v->u = cachedTexCoords[2 * i];
            v->v = cachedTexCoords[2 * i + 1];
            v->colour = c;
        }
        done += count;
    }
}
