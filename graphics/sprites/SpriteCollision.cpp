// The precise collision tests of a sprite: room positions are mapped into
// each sprite's frame and its mask bits are read in place; the first solid
// pair ends a scan.
#include "graphics/sprites/NineSlice.h"
#include "graphics/sprites/Sprite.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/debug/Profiler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kAngleThreshold = 0.0001f;

// A run of whole cells [first, last] along one axis, empty when first >
// last. Cells are counted in 64 bits and limited to the int32 range, so a
// huge or inverted box can neither overflow a counter nor stall a loop.
struct Span
{
    int64_t first = 0;
    int64_t last = -1;

    void Clip(const Span& other)
    {
        first = std::max(first, other.first);
        last = std::min(last, other.last);
    }
};

constexpr double kCellLimit = 2147483647.0;

Span Cells(double first, double last)
{
    if (!(first <= last)) // also empty when either end is not a number
        return {};
    return {static_cast<int64_t>(std::max(first, -kCellLimit)), static_cast<int64_t>(std::min(last, kCellLimit))};
}

// Cells whose centres n + 0.5 lie in [lo, hi).
Span CentreCells(double lo, double hi)
{
    return Cells(std::floor(lo), std::ceil(hi) - 1.0);
}

// The default test's floor: a truncation around an offset of 32768, exact
// above -32768 and the ceiling of a fraction below it.
double OffsetFloor(double v)
{
    return std::trunc(v + 32768.0) - 32768.0;
}

double OffsetCeil(double v)
{
    const double f = OffsetFloor(v);
    return f < v ? f + 1.0 : f;
}

// The default test's cells between two box edges: centres from
// floor(lo) + 0.5 while below ceil(hi).
Span BoxCentreCells(double lo, double hi)
{
    return Cells(OffsetFloor(lo), OffsetCeil(hi) - 1.0);
}

// Cells trunc(lo) .. trunc(hi).
Span TruncCells(double lo, double hi)
{
    return Cells(std::trunc(lo), std::trunc(hi));
}

// How far a scan reaches past the mapped corners of a frame: rounding of
// the mapping in single precision and the half-pixel and one-pixel shifts
// of the tests stay well inside it.
constexpr double kExtentMargin = 2.0;

// The room-space box {left, top, right, bottom} around the sprite-space
// rectangle [l, r) x [t, b) placed at (x, y) with scales, origin and the
// rotation (s, c) of the forward mapping. Outside it no point maps into
// the rectangle, so scans clipped to it find what a full scan finds.
void RoomExtent(double x, double y, double sx, double sy, double ox, double oy, double s, double c, const float lim[4],
                double out[4])
{
    out[0] = out[1] = HUGE_VAL;
    out[2] = out[3] = -HUGE_VAL;
    for (const float u : {lim[0], lim[2]})
        for (const float v : {lim[1], lim[3]})
        {
            const double U = (u - ox) * sx, V = (v - oy) * sy;
            const double px = x + U * c - V * s, py = y + U * s + V * c;
            out[0] = std::min(out[0], px), out[2] = std::max(out[2], px);
            out[1] = std::min(out[1], py), out[3] = std::max(out[3], py);
        }
    out[0] -= kExtentMargin, out[1] -= kExtentMargin;
    out[2] += kExtentMargin, out[3] += kExtentMargin;
}

// One sprite of a mask test: how a room point maps into its frame and
// the part of the frame that may collide.
struct FrameMap
{
    const CSprite* sprite;
    const uint8_t* mask;
    int32_t stride;
    float x, y, sx, sy, rsx, rsy, ox, oy, s, c;
    bool rotated;
    float left, top, right, bottom; // sprite-space limits, right and bottom exclusive

    FrameMap(const CSprite& sp, const MaskPlacement& p, bool isRotated)
        : sprite(&sp), mask(sp.GetMask(p.frame)), stride(sp.MaskStride()), x(p.x), y(p.y), sx(p.xscale), sy(p.yscale), rsx(1.0f / p.xscale), rsy(1.0f / p.yscale),
          ox(static_cast<float>(sp.originX)), oy(static_cast<float>(sp.originY)), s(0.0f), c(1.0f),
          rotated(isRotated), left(0.0f), top(0.0f), right(static_cast<float>(sp.width)),
          bottom(static_cast<float>(sp.height))
    {
        const float theta = -p.angle * kPi / 180.0f;
        s = std::sin(theta);
        c = std::cos(theta);
    }

    // The bbox limits; a mask is only read inside the frame.
    void UseBoxLimits()
    {
        const float l = sprite->bboxLeft, t = sprite->bboxTop;
        const float r = sprite->bboxRight + 1.0f, b = sprite->bboxBottom + 1.0f;
        if (sprite->precise || mask != nullptr)
        {
            left = std::max(l, left);
            top = std::max(t, top);
            right = std::min(r, right);
            bottom = std::min(b, bottom);
        }
        else
        {
            left = l, top = t, right = r, bottom = b;
        }
    }

    float U(float px) const { return (px - x) * rsx + ox; }
    float V(float py) const { return (py - y) * rsy + oy; }
    void Map(float px, float py, float& u, float& v) const
    {
        const float dx = px - x, dy = py - y;
        u = (dy * s + dx * c) * rsx + ox;
        v = (dy * c - dx * s) * rsy + oy;
    }
    // The room box around the limits as this test maps them.
    void Extent(double out[4]) const
    {
        const float lim[4] = {left, top, right, bottom};
        RoomExtent(x, y, sx, sy, ox, oy, rotated ? s : 0.0f, rotated ? c : 1.0f, lim, out);
    }
    bool InX(float u) const { return u >= left && u < right; }
    bool InY(float v) const { return v >= top && v < bottom; }
    bool Solid(float u, float v) const
    {
        if (mask == nullptr)
            return true;
        const auto px = static_cast<int32_t>(u), py = static_cast<int32_t>(v);
        return (mask[size_t(py) * size_t(stride) + size_t(px >> 3)] & (0x80 >> (px & 7))) != 0;
    }
};

bool NoFrames(const CSprite& s)
{
    return s.frameCount <= 0;
}

// A point of a single-sprite test mapped to a pixel: (floor u, floor v)
// of the point relative to the position less half a pixel. Only the point
// test maps an angle below the threshold as none; the scans turn by it.
bool PixelSolid(const CSprite& s, const MaskPlacement& p, const uint8_t* mask, float dx, float dy, bool turnAlways)
{
    float u, v;
    if (!turnAlways && std::fabs(p.angle) < kAngleThreshold) {
        u = dx / p.xscale + static_cast<float>(s.originX);
        v = dy / p.yscale + static_cast<float>(s.originY);
    } else {
        const float theta = -p.angle * kPi / 180.0f;
        const float sn = std::sin(theta), cs = std::cos(theta);
        u = (dy * sn + dx * cs) / p.xscale + static_cast<float>(s.originX);
        v = (dy * cs - dx * sn) / p.yscale + static_cast<float>(s.originY);
    }
    if (!(u >= 0.0f && v >= 0.0f && u < static_cast<float>(s.width) && v < static_cast<float>(s.height)))
        return false;
    return s.MaskBit(static_cast<int32_t>(u), static_cast<int32_t>(v), mask);
}

bool Unscaled(const MaskPlacement& p)
{
    return p.xscale == 1.0f && p.yscale == 1.0f && std::fabs(p.angle) < kAngleThreshold;
}

// The room box around a single-sprite test's frame: points are taken
// relative to the position less half a pixel.
void FrameExtent(const CSprite& s, const MaskPlacement& p, double out[4])
{
    const float lim[4] = {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    double sn = 0.0, cs = 1.0;
    if (std::fabs(p.angle) >= kAngleThreshold)
    {
        const float theta = -p.angle * kPi / 180.0f;
        sn = std::sin(theta), cs = std::cos(theta);
    }
    RoomExtent(p.x - 0.5, p.y - 0.5, p.xscale, p.yscale, s.originX, s.originY, sn, cs, lim, out);
}

// Scans the whole-pixel cells of the overlap of two boxes within the
// frame's reach; `skip` leaves out cells (the ellipse's outside).
template <typename Skip>
bool ScanCells(const CSprite& s, const MaskPlacement& p, const float rect[4], bool offsetHalf, Skip skip)
{
    const uint8_t* mask = s.GetMask(p.frame);
    double reach[4];
    FrameExtent(s, p, reach);
    Span cols = TruncCells(std::max(p.box[0], rect[0]), std::min(p.box[2], rect[2]));
    Span rows = TruncCells(std::max(p.box[1], rect[1]), std::min(p.box[3], rect[3]));
    cols.Clip(Cells(std::floor(reach[0]), std::ceil(reach[2])));
    rows.Clip(Cells(std::floor(reach[1]), std::ceil(reach[3])));
    const float half = offsetHalf ? 0.5f : 0.0f;
    for (int64_t j = rows.first; j <= rows.last; ++j)
        for (int64_t i = cols.first; i <= cols.last; ++i)
        {
            if (skip(i, j))
                continue;
            if (Unscaled(p))
            {
                const float u = static_cast<float>(i) - (p.x - half) + static_cast<float>(s.originX);
                const float v = static_cast<float>(j) - (p.y - half) + static_cast<float>(s.originY);
                // Truncation: (-1, 0) still reads column or row 0.
                if (u > -1.0f && v > -1.0f && u < static_cast<float>(s.width) && v < static_cast<float>(s.height) &&
                    s.MaskBit(static_cast<int32_t>(u), static_cast<int32_t>(v), mask))
                    return true;
            } else if (PixelSolid(s, p, mask, static_cast<float>(i) - (p.x - 0.5f),
                                  static_cast<float>(j) - (p.y - 0.5f), true)) {
                return true;
            }
        }
    return false;
}
} // namespace

bool CSprite::PreciseCollision(const MaskPlacement& pa, const CSprite* b, const MaskPlacement& pb) const
{
    if (b == nullptr || pa.xscale == 0.0f || pa.yscale == 0.0f || pb.xscale == 0.0f || pb.yscale == 0.0f ||
        NoFrames(*this) || NoFrames(*b))
        return false;
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_PRECISE_COLLISION);
    FrameMap A(*this, pa, std::fabs(double(pa.angle)) > Math_Epsilon);
    FrameMap B(*b, pb, std::fabs(double(pb.angle)) > Math_Epsilon);
    A.UseBoxLimits();
    B.UseBoxLimits();
    const bool anyRotated = A.rotated || B.rotated;
    // Pixel centres inside both boxes, and only where both frames reach:
    // the scan is bounded by the smaller frame as placed, whatever boxes
    // the caller passes.
    Span cols = BoxCentreCells(std::max(pa.box[0], pb.box[0]), std::min(pa.box[2], pb.box[2]));
    Span rows = BoxCentreCells(std::max(pa.box[1], pb.box[1]), std::min(pa.box[3], pb.box[3]));
    for (const FrameMap* m : {&A, &B})
    {
        double reach[4];
        m->Extent(reach);
        cols.Clip(CentreCells(reach[0], reach[2]));
        // An unrotated scan tests no rows of a sprite without a mask.
        if (m->mask != nullptr || anyRotated)
            rows.Clip(CentreCells(reach[1], reach[3]));
    }
    // Unrotated, the sprite-space columns advance by the reciprocal scales
    // from the first column on.
    const float firstPx = static_cast<float>(cols.first) + 0.5f;
    float ua = A.U(firstPx), ub = B.U(firstPx);
    for (int64_t col = cols.first; col <= cols.last; ++col, ua += A.rsx, ub += B.rsx) {
        const float px = static_cast<float>(col) + 0.5f;
        if (anyRotated) {
            ua = A.rotated ? 0.0f : A.U(px);
            ub = B.rotated ? 0.0f : B.U(px);
        }
        if ((!A.rotated && !A.InX(ua)) || (!B.rotated && !B.InX(ub)))
            continue;
        for (int64_t row = rows.first; row <= rows.last; ++row)
        {
            const float py = static_cast<float>(row) + 0.5f;
            float u = ua, v = 0.0f;
            if (A.rotated)
            {
                A.Map(px, py, u, v);
                if (!A.InX(u))
                    continue;
            }
            else
            {
                v = A.V(py);
            }
            // Unrotated, a maskless sprite tests nothing more; rotated, its
            // rows are still limited.
            if ((A.mask != nullptr || anyRotated) && !A.InY(v))
                continue;
            if (A.mask != nullptr && !A.Solid(u, v))
                continue;
            u = ub;
            if (B.rotated)
            {
                B.Map(px, py, u, v);
                if (!B.InX(u))
                    continue;
            }
            else
            {
                v = B.V(py);
            }
            if ((B.mask != nullptr || anyRotated) && !B.InY(v))
                continue;
            if (B.mask == nullptr || B.Solid(u, v))
                return true;
        }
    }
    return false;
}

bool CSprite::PreciseCollisionInclusive(const MaskPlacement& pa, const CSprite* b, const MaskPlacement& pb) const
{
    if (b == nullptr || NoFrames(*this) || NoFrames(*b) || pa.xscale == 0.0f || pa.yscale == 0.0f ||
        pb.xscale == 0.0f || pb.yscale == 0.0f)
        return false;
    const auto lo = static_cast<float>(1.0 - Math_Epsilon), hi = static_cast<float>(1.0 + Math_Epsilon);
    const auto unit = [&](float v) { return v >= lo && v <= hi; };
    const bool unitScale = unit(pa.xscale) && unit(pa.yscale) && unit(pb.xscale) && unit(pb.yscale);
    const bool rotated = std::fabs(double(pa.angle)) > Math_Epsilon || std::fabs(double(pb.angle)) > Math_Epsilon;
    FrameMap A(*this, pa, rotated), B(*b, pb, rotated);
    if (!unitScale || rotated)
        for (FrameMap* m : {&A, &B})
        {
            // A mirrored axis moves the position by one pixel.
            m->x -= m->rsx < 0.0f ? 1.0f : 0.0f;
            m->y -= m->rsy < 0.0f ? 1.0f : 0.0f;
        }
    // Whole pixels inside both boxes, and only where both frames reach.
    Span cols = TruncCells(std::max(pa.box[0], pb.box[0]), std::min(pa.box[2], pb.box[2]));
    Span rows = TruncCells(std::max(pa.box[1], pb.box[1]), std::min(pa.box[3], pb.box[3]));
    for (const FrameMap* m : {&A, &B})
    {
        double reach[4];
        m->Extent(reach);
        cols.Clip(Cells(std::floor(reach[0]), std::ceil(reach[2])));
        rows.Clip(Cells(std::floor(reach[1]), std::ceil(reach[3])));
    }
    const auto hit = [](const FrameMap& m, float u, float v) { return m.InX(u) && m.InY(v) && m.Solid(u, v); };
    // Unscaled and unrotated, a room pixel is a frame pixel at a whole offset.
    const float axOff = A.ox - std::nearbyint(A.x), ayOff = A.oy - std::nearbyint(A.y);
    const float bxOff = B.ox - std::nearbyint(B.x), byOff = B.oy - std::nearbyint(B.y);
    for (int64_t y = rows.first; y <= rows.last; ++y)
        for (int64_t x = cols.first; x <= cols.last; ++x)
        {
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            float ua, va, ub, vb;
            if (unitScale && !rotated)
            {
                ua = fx + axOff, va = fy + ayOff;
                ub = fx + bxOff, vb = fy + byOff;
            }
            else if (!rotated)
            {
                ua = std::trunc(A.U(fx)), va = std::trunc(A.V(fy));
                ub = std::trunc(B.U(fx)), vb = std::trunc(B.V(fy));
            }
            else
            {
                A.Map(fx, fy, ua, va);
                B.Map(fx, fy, ub, vb);
            }
            if (hit(A, ua, va) && hit(B, ub, vb))
                return true;
        }
    return false;
}

bool CSprite::CollisionPoint(const MaskPlacement& p, int32_t px, int32_t py) const
{
    if (NoFrames(*this))
        return false;
    const float dx = static_cast<float>(px) - (p.x - 0.5f);
    const float dy = static_cast<float>(py) - (p.y - 0.5f);
    return PixelSolid(*this, p, GetMask(p.frame), dx, dy, false);
}

bool CSprite::CollisionRectangle(const MaskPlacement& p, const float rect[4]) const
{
    if (GetMask(p.frame) == nullptr)
        return true;
    if (NoFrames(*this))
        return false;
    return ScanCells(*this, p, rect, true, [](int64_t, int64_t) { return false; });
}

bool CSprite::CollisionEllipse(const MaskPlacement& p, const float rect[4]) const
{
    if (GetMask(p.frame) == nullptr)
        return true;
    if (NoFrames(*this))
        return false;
    const float cx = (rect[0] + rect[2]) / 2.0f, cy = (rect[1] + rect[3]) / 2.0f;
    const float rx = (rect[2] - rect[0]) / 2.0f, ry = (rect[3] - rect[1]) / 2.0f;
    return ScanCells(*this, p, rect, false, [&](int64_t i, int64_t j) {
        const float u = (static_cast<float>(i) - cx) / rx, v = (static_cast<float>(j) - cy) / ry;
        return u * u + v * v > 1.0f;
    });
}

bool CSprite::CollisionLine(const MaskPlacement& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const uint8_t* mask = GetMask(p.frame);
    if (mask == nullptr)
        return true;
    if (NoFrames(*this))
        return false;
    if (x1 == x2 || y1 == y2)
    {
        const float rect[4] = {static_cast<float>(x1), static_cast<float>(std::min(y1, y2)), static_cast<float>(x2),
                               static_cast<float>(std::max(y1, y2))};
        return CollisionRectangle(p, rect);
    }
    const float ox = p.x - 0.5f, oy = p.y - 0.5f;
    const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    // Walk the long axis one whole pixel at a time: (along, across) pairs.
    float a1 = static_cast<float>(steep ? y1 : x1), a2 = static_cast<float>(steep ? y2 : x2);
    float c1 = static_cast<float>(steep ? x1 : y1), c2 = static_cast<float>(steep ? x2 : y2);
    if (a1 > a2)
    {
        std::swap(a1, a2);
        std::swap(c1, c2);
    }
    const float slope = (c2 - c1) / (a2 - a1);
    const float boxLo = steep ? p.box[1] : p.box[0], boxHi = steep ? p.box[3] : p.box[2];
    double reach[4];
    FrameExtent(*this, p, reach);
    Span walk = TruncCells(std::max(boxLo, a1), std::min(boxHi, a2));
    walk.Clip(Cells(std::floor(reach[steep ? 1 : 0]), std::ceil(reach[steep ? 3 : 2])));
    for (int64_t k = walk.first; k <= walk.last; ++k)
    {
        const float across = (static_cast<float>(k) - a1) * slope + c1;
        const float along = static_cast<float>(k);
        const float dx = (steep ? across : along) - ox;
        const float dy = (steep ? along : across) - oy;
        if (PixelSolid(*this, p, mask, dx, dy, true))
            return true;
    }
    return false;
}

void CSprite::NineSliceBox(float xscale, float yscale, bool inclusive, float box[4]) const
{
    const float e = inclusive ? 1.0f : 0.0f;
    const float sx = std::fabs(xscale), sy = std::fabs(yscale);
    const float l = bboxLeft, t = bboxTop, r = bboxRight, b = bboxBottom;
    const auto W = static_cast<float>(width), H = static_cast<float>(height);
    if (l == 0.0f && t == 0.0f && std::trunc(r + 1.0f) == std::trunc(W - 1.0f + e) &&
        std::trunc(b + 1.0f) == std::trunc(H - 1.0f + e))
    {
        box[0] = 0.0f, box[1] = 0.0f, box[2] = (r + 1.0f) * sx, box[3] = (b + 1.0f) * sy;
    }
    else
    {
        // Maps a source coordinate onto the stretched target of one axis.
        const auto axis = [](float size, float target, float lo, float hi, float v) {
            const float first = lo > target ? target : lo;
            const float centre = (lo > target || target < hi + lo) ? 0.0f : target - (hi + lo);
            float mapped;
            if (v <= lo)
                mapped = v;
            else if (v >= size - hi)
                mapped = v - (size - hi) + centre + first;
            else
                mapped = (v - lo) / (size - hi - lo) * centre + first;
            return std::min(mapped, target);
        };
        // Without settings attached the borders are 0.
        const auto border = [this](int32_t CNineSliceData::*side) {
            return nineSlice != nullptr ? static_cast<float>(nineSlice->*side) : 0.0f;
        };
        const float L = border(&CNineSliceData::left), T = border(&CNineSliceData::top);
        const float R = border(&CNineSliceData::right), B = border(&CNineSliceData::bottom);
        box[0] = axis(W, W * sx, L, R, l);
        box[2] = axis(W, W * sx, L, R, r + 1.0f);
        box[1] = axis(H, H * sy, T, B, t);
        box[3] = axis(H, H * sy, T, B, b + 1.0f);
    }
    box[0] -= static_cast<float>(originX) * sx;
    box[2] -= static_cast<float>(originX) * sx;
    box[1] -= static_cast<float>(originY) * sy;
    box[3] -= static_cast<float>(originY) * sy;
    if (xscale < 0.0f)
        box[0] = -box[0], box[2] = -box[2];
    if (yscale < 0.0f)
        box[1] = -box[1], box[3] = -box[3];
    if (box[0] > box[2])
        std::swap(box[0], box[2]);
    if (box[1] > box[3])
        std::swap(box[1], box[3]);
    box[2] -= e;
    box[3] -= e;
}
