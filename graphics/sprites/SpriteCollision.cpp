// The precise collision tests of a sprite: room positions are mapped into
// each sprite's frame and its mask bits are read in place; the first solid
// pair ends a scan.
#include "graphics/sprites/Sprite.h"

#include "graphics/sprites/NineSlice.h"
#include "runtime/Code/ValueCompare.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kAngleThreshold = 0.0001f;

// Floor and ceiling through a shifted truncation, exact above -32768.
float Floor(float v)
{
    return static_cast<float>(static_cast<int32_t>(v + 32768.0f)) - 32768.0f;
}

float Ceil(float v)
{
    return 32768.0f - static_cast<float>(static_cast<int32_t>(32768.0f - v));
}

// One sprite of a mask test: how a room point maps into its frame and
// the part of the frame that may collide.
struct FrameMap
{
    const CSprite* sprite;
    const uint8_t* mask;
    float x, y, rsx, rsy, ox, oy, s, c;
    bool rotated;
    float left, top, right, bottom; // sprite-space limits, right and bottom exclusive

    FrameMap(const CSprite& sp, const MaskPlacement& p, bool isRotated)
        : sprite(&sp), mask(sp.GetMask(p.frame)), x(p.x), y(p.y), rsx(1.0f / p.xscale), rsy(1.0f / p.yscale),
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
    bool InX(float u) const { return u >= left && u < right; }
    bool InY(float v) const { return v >= top && v < bottom; }
    bool Solid(float u, float v) const
    {
        return sprite->MaskBit(static_cast<int32_t>(u), static_cast<int32_t>(v), mask);
    }
};

bool NoFrames(const CSprite& s)
{
    return s.frameCount <= 0;
}

// A point of a single-sprite test mapped to a pixel: (floor u, floor v)
// of the point relative to the position less half a pixel.
bool PixelSolid(const CSprite& s, const MaskPlacement& p, const uint8_t* mask, float dx, float dy)
{
    float u, v;
    if (std::fabs(p.angle) < kAngleThreshold)
    {
        u = dx / p.xscale + static_cast<float>(s.originX);
        v = dy / p.yscale + static_cast<float>(s.originY);
    }
    else
    {
        const float theta = -p.angle * kPi / 180.0f;
        const float sn = std::sin(theta), cs = std::cos(theta);
        u = (dy * sn + dx * cs) / p.xscale + static_cast<float>(s.originX);
        v = (dy * cs - dx * sn) / p.yscale + static_cast<float>(s.originY);
    }
    const auto px = static_cast<int32_t>(std::floor(u));
    const auto py = static_cast<int32_t>(std::floor(v));
    if (px < 0 || py < 0 || px >= s.width || py >= s.height)
        return false;
    return s.MaskBit(px, py, mask);
}

bool Unscaled(const MaskPlacement& p)
{
    return p.xscale == 1.0f && p.yscale == 1.0f && std::fabs(p.angle) < kAngleThreshold;
}

// Scans the whole-pixel cells of the overlap of two boxes; `skip` leaves
// out cells (the ellipse's outside).
template <typename Skip>
bool ScanCells(const CSprite& s, const MaskPlacement& p, const float rect[4], bool offsetHalf, Skip skip)
{
    const uint8_t* mask = s.GetMask(p.frame);
    const auto i0 = static_cast<int32_t>(std::max(p.box[0], rect[0]));
    const auto i1 = static_cast<int32_t>(std::min(p.box[2], rect[2]));
    const auto j0 = static_cast<int32_t>(std::max(p.box[1], rect[1]));
    const auto j1 = static_cast<int32_t>(std::min(p.box[3], rect[3]));
    const float half = offsetHalf ? 0.5f : 0.0f;
    for (int32_t j = j0; j <= j1; ++j)
        for (int32_t i = i0; i <= i1; ++i)
        {
            if (skip(i, j))
                continue;
            if (Unscaled(p))
            {
                const auto px = static_cast<int32_t>(static_cast<float>(i) - (p.x - half) + static_cast<float>(s.originX));
                const auto py = static_cast<int32_t>(static_cast<float>(j) - (p.y - half) + static_cast<float>(s.originY));
                if (px >= 0 && py >= 0 && px < s.width && py < s.height && s.MaskBit(px, py, mask))
                    return true;
            }
            else if (PixelSolid(s, p, mask, static_cast<float>(i) - (p.x - 0.5f), static_cast<float>(j) - (p.y - 0.5f)))
            {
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
    FrameMap A(*this, pa, std::fabs(double(pa.angle)) > Math_Epsilon);
    FrameMap B(*b, pb, std::fabs(double(pb.angle)) > Math_Epsilon);
    A.UseBoxLimits();
    B.UseBoxLimits();
    const bool anyRotated = A.rotated || B.rotated;
    const float x0 = Floor(std::max(pa.box[0], pb.box[0])) + 0.5f;
    const float x1 = Ceil(std::min(pa.box[2], pb.box[2]));
    const float y0 = Floor(std::max(pa.box[1], pb.box[1])) + 0.5f;
    const float y1 = Ceil(std::min(pa.box[3], pb.box[3]));
    for (float px = x0; px < x1; px += 1.0f)
    {
        const float ua = A.rotated ? 0.0f : A.U(px);
        const float ub = B.rotated ? 0.0f : B.U(px);
        if ((!A.rotated && !A.InX(ua)) || (!B.rotated && !B.InX(ub)))
            continue;
        for (float py = y0; py < y1; py += 1.0f)
        {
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
    const auto x0 = static_cast<int32_t>(std::max(pa.box[0], pb.box[0]));
    const auto x1 = static_cast<int32_t>(std::min(pa.box[2], pb.box[2]));
    const auto y0 = static_cast<int32_t>(std::max(pa.box[1], pb.box[1]));
    const auto y1 = static_cast<int32_t>(std::min(pa.box[3], pb.box[3]));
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
    const auto hit = [](const FrameMap& m, float u, float v) { return m.InX(u) && m.InY(v) && m.Solid(u, v); };
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
        {
            const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
            float ua, va, ub, vb;
            if (unitScale && !rotated)
            {
                ua = fx - std::nearbyint(A.x) + A.ox, va = fy - std::nearbyint(A.y) + A.oy;
                ub = fx - std::nearbyint(B.x) + B.ox, vb = fy - std::nearbyint(B.y) + B.oy;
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
    return PixelSolid(*this, p, GetMask(p.frame), dx, dy);
}

bool CSprite::CollisionRectangle(const MaskPlacement& p, const float rect[4]) const
{
    if (GetMask(p.frame) == nullptr)
        return true;
    if (NoFrames(*this))
        return false;
    return ScanCells(*this, p, rect, true, [](int32_t, int32_t) { return false; });
}

bool CSprite::CollisionEllipse(const MaskPlacement& p, const float rect[4]) const
{
    if (GetMask(p.frame) == nullptr)
        return true;
    if (NoFrames(*this))
        return false;
    const float cx = (rect[0] + rect[2]) / 2.0f, cy = (rect[1] + rect[3]) / 2.0f;
    const float rx = (rect[2] - rect[0]) / 2.0f, ry = (rect[3] - rect[1]) / 2.0f;
    return ScanCells(*this, p, rect, false, [&](int32_t i, int32_t j) {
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
    const auto k0 = static_cast<int32_t>(std::max(boxLo, a1));
    const auto k1 = static_cast<int32_t>(std::min(boxHi, a2));
    for (int32_t k = k0; k <= k1; ++k)
    {
        const float across = (static_cast<float>(k) - a1) * slope + c1;
        const float along = static_cast<float>(k);
        const float dx = (steep ? across : along) - ox;
        const float dy = (steep ? along : across) - oy;
        if (PixelSolid(*this, p, mask, dx, dy))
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
        const CNineSliceData& n = *nineSlice;
        const auto L = static_cast<float>(n.left), T = static_cast<float>(n.top);
        const auto R = static_cast<float>(n.right), B = static_cast<float>(n.bottom);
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
