// A brute-force geometric oracle for the collision searches: what a point,
// rectangle, circle, ellipse or line query should find among plain boxes,
// turned boxes and precise masks. Each answer is a hit, a miss, or unsure
// where rounding at an edge decides and the oracle does not guess.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace oracle
{
enum class Verdict
{
    Hit,
    Miss,
    Unsure,
};

inline Verdict Decide(bool hitsShrunk, bool hitsGrown)
{
    if (hitsShrunk)
        return Verdict::Hit;
    return hitsGrown ? Verdict::Unsure : Verdict::Miss;
}

inline Verdict Not(Verdict v)
{
    return v == Verdict::Hit ? Verdict::Miss : v == Verdict::Miss ? Verdict::Hit : Verdict::Unsure;
}

inline Verdict Both(Verdict a, Verdict b)
{
    if (a == Verdict::Miss || b == Verdict::Miss)
        return Verdict::Miss;
    return a == Verdict::Hit && b == Verdict::Hit ? Verdict::Hit : Verdict::Unsure;
}

inline Verdict Either(Verdict a, Verdict b)
{
    return Not(Both(Not(a), Not(b)));
}

// a >= b, unsure within a thousandth.
inline Verdict AtLeast(double a, double b)
{
    constexpr double kBand = 1e-3;
    return a >= b + kBand ? Verdict::Hit : a < b - kBand ? Verdict::Miss : Verdict::Unsure;
}

// How far a plain or turned box is grown and shrunk to decide a hit or a
// miss: the pixel-centre rules and the half-pixel placement of turned
// boxes stay within it.
constexpr float kMargin = 1.5f;

struct Box
{
    float left;
    float top;
    float right;
    float bottom;

    Box Grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};

enum class Shape
{
    Point,
    Rectangle,
    Circle,
    Ellipse,
    Line,
};

// Point: x, y. Circle: x, y, r. Others: x1, y1, x2, y2.
struct Query
{
    Shape shape;
    float a[4];

    // The rectangle around a circle or an ellipse, as the searches take it.
    void EllipseBox(float out[4]) const
    {
        if (shape == Shape::Circle)
        {
            out[0] = a[0] - a[2], out[1] = a[1] - a[2], out[2] = a[0] + a[2], out[3] = a[1] + a[2];
            return;
        }
        std::copy(a, a + 4, out);
    }
};

// A query of the shape placed within spread of (cx, cy); by default
// anywhere over a 300 x 300 scene and a little around it.
inline Query RandomQuery(std::mt19937& rng, Shape shape, float cx = 150.0f, float cy = 150.0f, float spread = 170.0f)
{
    std::uniform_real_distribution<float> pos(cx - spread, cx + spread);
    std::uniform_real_distribution<float> size(2.0f, 60.0f);
    Query q{shape, {pos(rng), pos(rng), 0, 0}};
    if (shape == Shape::Circle)
        q.a[2] = size(rng);
    else if (shape != Shape::Point)
    {
        q.a[2] = q.a[0] + size(rng) * (rng() % 2 ? 1.0f : -1.0f);
        q.a[3] = q.a[1] + size(rng) * (rng() % 2 ? 1.0f : -1.0f);
    }
    return q;
}

// ---- Plain boxes -------------------------------------------------------

inline bool PointIn(const Box& b, float x, float y)
{
    return b.left <= x && x <= b.right && b.top <= y && y <= b.bottom;
}

inline bool RectTouches(const Box& b, float x1, float y1, float x2, float y2)
{
    return std::min(x1, x2) <= b.right && std::max(x1, x2) >= b.left && std::min(y1, y2) <= b.bottom &&
           std::max(y1, y2) >= b.top;
}

// The ellipse inscribed in (x1, y1)-(x2, y2) reaches the box: its value is
// smallest at the box point nearest the centre on each axis.
inline bool EllipseTouches(const Box& b, const float e[4])
{
    const double cx = (e[0] + e[2]) / 2.0;
    const double cy = (e[1] + e[3]) / 2.0;
    const double rx = std::fabs(e[2] - e[0]) / 2.0;
    const double ry = std::fabs(e[3] - e[1]) / 2.0;
    const double nx = std::clamp(cx, static_cast<double>(b.left), static_cast<double>(b.right));
    const double ny = std::clamp(cy, static_cast<double>(b.top), static_cast<double>(b.bottom));
    const double dx = (nx - cx) / rx;
    const double dy = (ny - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Clips the segment to the box (Liang-Barsky).
inline bool SegmentTouches(const Box& b, float x1, float y1, float x2, float y2)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - b.left, b.right - x1, y1 - b.top, b.bottom - y1};
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0)
        {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

inline bool Touches(const Box& b, const Query& q)
{
    const float* a = q.a;
    float e[4] = {};
    switch (q.shape)
    {
    case Shape::Point:
        return PointIn(b, a[0], a[1]);
    case Shape::Rectangle:
        return RectTouches(b, a[0], a[1], a[2], a[3]);
    case Shape::Circle:
    case Shape::Ellipse:
        q.EllipseBox(e);
        return EllipseTouches(b, e);
    case Shape::Line:
        return SegmentTouches(b, a[0], a[1], a[2], a[3]);
    }
    return false;
}

// A query against a plain box.
inline Verdict BoxOracle(const Box& box, const Query& q)
{
    return Decide(Touches(box.Grown(-kMargin), q), Touches(box.Grown(kMargin), q));
}

// ---- Turned boxes ------------------------------------------------------

struct Pt
{
    double x;
    double y;
};

// Whether two convex outlines (a point, a segment or a polygon, corners in
// order) share a point, by separating axes: every edge normal of both.
inline bool ConvexMeet(const std::vector<Pt>& a, const std::vector<Pt>& b)
{
    const auto separates = [&](const Pt& axis)
    {
        double aMin = 1e300, aMax = -1e300, bMin = 1e300, bMax = -1e300;
        for (const Pt& p : a)
            aMin = std::min(aMin, p.x * axis.x + p.y * axis.y), aMax = std::max(aMax, p.x * axis.x + p.y * axis.y);
        for (const Pt& p : b)
            bMin = std::min(bMin, p.x * axis.x + p.y * axis.y), bMax = std::max(bMax, p.x * axis.x + p.y * axis.y);
        return aMax < bMin || bMax < aMin;
    };
    for (const std::vector<Pt>* outline : {&a, &b})
    {
        const size_t n = outline->size();
        const size_t edges = n < 3 ? n - 1 : n;
        for (size_t i = 0; i < edges; ++i)
        {
            const Pt& p = (*outline)[i];
            const Pt& q = (*outline)[(i + 1) % n];
            if (separates({p.y - q.y, q.x - p.x}))
                return false;
        }
    }
    return true;
}

// Distance from the origin to the segment p-q.
inline double OriginToSegment(const Pt& p, const Pt& q)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? std::clamp(-(p.x * dx + p.y * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x + t * dx, p.y + t * dy);
}

// The ellipse inscribed in e meets the convex polygon: in the ellipse's
// own frame it is the unit disc, and the polygon stays convex.
inline bool EllipseMeetsPolygon(const std::vector<Pt>& polygon, const float e[4])
{
    const double cx = (e[0] + e[2]) / 2.0, cy = (e[1] + e[3]) / 2.0;
    const double rx = std::fabs(e[2] - e[0]) / 2.0, ry = std::fabs(e[3] - e[1]) / 2.0;
    std::vector<Pt> unit;
    for (const Pt& p : polygon)
        unit.push_back({(p.x - cx) / rx, (p.y - cy) / ry});
    bool inside = true;
    double side = 0.0;
    for (size_t i = 0; i < unit.size(); ++i)
    {
        const Pt& p = unit[i];
        const Pt& q = unit[(i + 1) % unit.size()];
        if (OriginToSegment(p, q) <= 1.0)
            return true;
        const double cross = (q.x - p.x) * (-p.y) - (q.y - p.y) * (-p.x);
        inside = inside && (side == 0.0 || cross * side > 0.0);
        side = cross;
    }
    return inside;
}

// The turned-box rule for an ellipse, which is looser than the geometry
// near the corners: stretched into a circle along x, the ellipse's centre
// lies within the radius of both slabs between opposite edges.
inline bool SlabsAdmitEllipse(const std::vector<Pt>& corners, const float e[4])
{
    const double hw = std::fabs(e[2] - e[0]) / 2.0, hh = std::fabs(e[3] - e[1]) / 2.0;
    const double k = hh / hw;
    const Pt centre{k * (e[0] + e[2]) / 2.0, (e[1] + e[3]) / 2.0};
    std::vector<Pt> c;
    for (const Pt& p : corners)
        c.push_back({k * p.x, p.y});
    for (int edge = 0; edge < 2; ++edge)
    {
        const Pt& p = c[edge];
        const Pt& q = c[edge + 1];
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        const Pt n{(p.y - q.y) / len, (q.x - p.x) / len};
        // Signed distances of the centre from the edge's line and from the
        // opposite, parallel one: between them the slab holds the centre.
        const double near = (centre.x - p.x) * n.x + (centre.y - p.y) * n.y;
        const Pt& o = c[(edge + 2) % 4];
        const double far = (centre.x - o.x) * n.x + (centre.y - o.y) * n.y;
        const double distance = near * far <= 0.0 ? 0.0 : std::min(std::fabs(near), std::fabs(far));
        if (distance >= hh)
            return false;
    }
    return true;
}

// A 10 x 10 box scaled and turned by angle degrees (counter-clockwise on
// screen) about its origin (x, y), placed half a pixel up and left as
// turned boxes are.
struct TurnedBox
{
    float x;
    float y;
    float angle;
    float xscale;
    float yscale;

    std::vector<Pt> Corners(double by) const
    {
        const double a = angle * 3.1415927 / 180.0;
        const double x0 = std::min(0.0, 10.0 * xscale) - by, x1 = std::max(0.0, 10.0 * xscale) + by;
        const double y0 = std::min(0.0, 10.0 * yscale) - by, y1 = std::max(0.0, 10.0 * yscale) + by;
        const double lx[4] = {x0, x1, x1, x0};
        const double ly[4] = {y0, y0, y1, y1};
        std::vector<Pt> c;
        for (int k = 0; k < 4; ++k)
            c.push_back({x - 0.5 + lx[k] * std::cos(a) + ly[k] * std::sin(a),
                         y - 0.5 - lx[k] * std::sin(a) + ly[k] * std::cos(a)});
        return c;
    }
};

inline std::vector<Pt> Outline(const Query& q)
{
    const float* a = q.a;
    if (q.shape == Shape::Point)
        return {{a[0], a[1]}};
    if (q.shape == Shape::Line)
        return {{a[0], a[1]}, {a[2], a[3]}};
    return {{a[0], a[1]}, {a[2], a[1]}, {a[2], a[3]}, {a[0], a[3]}};
}

// A query against a turned box whose axis-aligned box is aabb.
inline Verdict TurnedOracle(const TurnedBox& t, const Box& aabb, const Query& q)
{
    const std::vector<Pt> shrunk = t.Corners(-kMargin);
    const std::vector<Pt> grown = t.Corners(kMargin);
    if (q.shape != Shape::Circle && q.shape != Shape::Ellipse)
        return Decide(ConvexMeet(shrunk, Outline(q)), ConvexMeet(grown, Outline(q)));
    float e[4] = {};
    q.EllipseBox(e);
    if (EllipseMeetsPolygon(shrunk, e))
        return Verdict::Hit;
    const bool missed = !SlabsAdmitEllipse(grown, e) || !EllipseTouches(aabb.Grown(kMargin), e);
    return missed ? Verdict::Miss : Verdict::Unsure;
}

// ---- Precise masks -----------------------------------------------------
//
// The mask tests sample whole room cells and map each into the frame; the
// oracle walks every cell of the range a test covers and reads the frame
// pixel there from the sprite's picture.

struct PlacedMask
{
    Box box;        // the instance's box
    float x, y;     // the position, rounded to whole pixels
    float xscale, yscale, angle;
    int32_t width, height, originX, originY;
    const std::vector<std::vector<bool>>* solid; // [row][column]

    bool Unscaled() const { return xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < 0.0001f; }

    bool Pixel(int64_t u, int64_t v) const
    {
        return u >= 0 && v >= 0 && u < width && v < height && (*solid)[size_t(v)][size_t(u)];
    }

    // The pixel under a room point: its offset from the position less half
    // a pixel, turned and scaled into the frame, floored. Unsure where a
    // thousandth either way reads another answer.
    Verdict Under(double px, double py) const
    {
        const double dx = px - (x - 0.5), dy = py - (y - 0.5);
        double u = dx / xscale + originX, v = dy / yscale + originY;
        if (std::fabs(angle) >= 0.0001f)
        {
            const float theta = -angle * 3.1415927f / 180.0f;
            const double s = std::sin(theta), c = std::cos(theta);
            u = (dy * s + dx * c) / xscale + originX;
            v = (dy * c - dx * s) / yscale + originY;
        }
        constexpr double kBand = 1e-3;
        bool any = false, all = true;
        for (const double du : {-kBand, kBand})
            for (const double dv : {-kBand, kBand})
            {
                const bool set = Pixel(static_cast<int64_t>(std::floor(u + du)), static_cast<int64_t>(std::floor(v + dv)));
                any = any || set;
                all = all && set;
            }
        return all ? Verdict::Hit : any ? Verdict::Unsure : Verdict::Miss;
    }

    // The pixel of a whole cell in the rectangle test: unscaled, the cell's
    // offset less half a pixel truncated (so the column or row just before
    // the frame reads its first one); otherwise the pixel under the cell.
    Verdict RectangleCell(int64_t i, int64_t j) const
    {
        if (!Unscaled())
            return Under(static_cast<double>(i), static_cast<double>(j));
        const auto u = static_cast<int64_t>(std::trunc(static_cast<double>(i) - (x - 0.5) + originX));
        const auto v = static_cast<int64_t>(std::trunc(static_cast<double>(j) - (y - 0.5) + originY));
        return Pixel(u, v) ? Verdict::Hit : Verdict::Miss;
    }

    // The ellipse test: unscaled, the cell's whole offset.
    Verdict EllipseCell(int64_t i, int64_t j) const
    {
        if (!Unscaled())
            return Under(static_cast<double>(i), static_cast<double>(j));
        return Pixel(i - static_cast<int64_t>(x) + originX, j - static_cast<int64_t>(y) + originY) ? Verdict::Hit
                                                                                                      : Verdict::Miss;
    }
};

// Unsure where a value lies within a thousandth of a half: its rounding
// to the nearest whole number is not certain.
inline bool NearHalf(double v)
{
    return std::fabs(v - std::floor(v) - 0.5) < 1e-3;
}

// Cells trunc(lo) .. trunc(hi).
struct CellRange
{
    int64_t first;
    int64_t last;
};

inline CellRange TruncRange(double lo, double hi)
{
    return {static_cast<int64_t>(std::trunc(lo)), static_cast<int64_t>(std::trunc(hi))};
}

// Any cell of the ranges whose pixel is solid and that `inside` keeps.
template <typename Cell, typename Inside>
Verdict AnyCell(CellRange cols, CellRange rows, Cell cell, Inside inside)
{
    Verdict found = Verdict::Miss;
    for (int64_t j = rows.first; j <= rows.last; ++j)
        for (int64_t i = cols.first; i <= cols.last; ++i)
            found = Either(found, Both(inside(i, j), cell(i, j)));
    return found;
}

inline Verdict MaskPoint(const PlacedMask& m, float px, float py)
{
    constexpr double e = -0.00001;
    const Box& b = m.box;
    const Verdict outside = Either(Either(AtLeast(px, b.right + e), Not(AtLeast(px, b.left))),
                                   Either(AtLeast(py, b.bottom + e), Not(AtLeast(py, b.top))));
    if (NearHalf(px) || NearHalf(py))
        return Both(Not(outside), Verdict::Unsure);
    return Both(Not(outside), m.Under(std::nearbyint(px), std::nearbyint(py)));
}

inline Verdict MaskRectangleCells(const PlacedMask& m, const float r[4])
{
    const Box& b = m.box;
    return AnyCell(TruncRange(std::max(b.left, r[0]), std::min(b.right, r[2])),
                   TruncRange(std::max(b.top, r[1]), std::min(b.bottom, r[3])),
                   [&](int64_t i, int64_t j) { return m.RectangleCell(i, j); },
                   [](int64_t, int64_t) { return Verdict::Hit; });
}

inline Verdict MaskRectangle(const PlacedMask& m, float x1, float y1, float x2, float y2)
{
    const float r[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const Box& b = m.box;
    const Verdict outside = Either(Either(AtLeast(r[0], b.right), Not(AtLeast(r[2], b.left))),
                                   Either(AtLeast(r[1], b.bottom), Not(AtLeast(r[3], b.top))));
    return Both(Not(outside), MaskRectangleCells(m, r));
}

inline Verdict MaskEllipse(const PlacedMask& m, const float e[4])
{
    constexpr double tolerance = -0.00001;
    const float r[4] = {std::min(e[0], e[2]), std::min(e[1], e[3]), std::max(e[0], e[2]), std::max(e[1], e[3])};
    const Box& b = m.box;
    const Verdict outside = Either(Either(AtLeast(r[0], b.right + tolerance), Not(AtLeast(r[2], b.left))),
                                   Either(AtLeast(r[1], b.bottom + tolerance), Not(AtLeast(r[3], b.top))));
    for (const float v : r)
        if (NearHalf(v))
            return Both(Not(outside), Verdict::Unsure);
    const float g[4] = {std::nearbyint(r[0]), std::nearbyint(r[1]), std::nearbyint(r[2]), std::nearbyint(r[3])};
    if (g[0] == g[2] || g[1] == g[3])
        return MaskRectangle(m, e[0], e[1], e[2], e[3]);
    // Beside the box diagonally, one of its corners must lie in the
    // ellipse of the whole-pixel rectangle.
    const double ux = (static_cast<double>(e[0]) + e[2]) / 2.0, uy = (static_cast<double>(e[1]) + e[3]) / 2.0;
    const double cx = (g[0] + g[2]) / 2.0, cy = (g[1] + g[3]) / 2.0;
    const double rx = (g[2] - g[0]) / 2.0, ry = (g[3] - g[1]) / 2.0;
    const auto inEllipse = [&](double px, double py)
    {
        const double dx = (px - cx) / rx, dy = (py - cy) / ry;
        return Not(AtLeast(dx * dx + dy * dy, 1.0));
    };
    Verdict reached = Verdict::Hit;
    if (!(ux >= b.left && ux <= b.right) && !(uy >= b.top && uy <= b.bottom))
        reached = Either(Either(inEllipse(b.left, b.top), inEllipse(b.left, b.bottom)),
                         Either(inEllipse(b.right, b.top), inEllipse(b.right, b.bottom)));
    const Verdict cells = AnyCell(TruncRange(std::max(b.left, g[0]), std::min(b.right, g[2])),
                                  TruncRange(std::max(b.top, g[1]), std::min(b.bottom, g[3])),
                                  [&](int64_t i, int64_t j) { return m.EllipseCell(i, j); },
                                  [&](int64_t i, int64_t j) { return inEllipse(static_cast<double>(i), static_cast<double>(j)); });
    return Both(Both(Not(outside), reached), cells);
}

inline Verdict MaskLine(const PlacedMask& m, float x1, float y1, float x2, float y2)
{
    constexpr float tolerance = -0.00001f;
    const Box& b = m.box;
    const float R = b.right + tolerance, B = b.bottom + tolerance;
    const Verdict outside = Either(Either(AtLeast(std::min(x1, x2), R), Not(AtLeast(std::max(x1, x2), b.left))),
                                   Either(AtLeast(std::min(y1, y2), B), Not(AtLeast(std::max(y1, y2), b.top))));
    if (x1 == x2 && (x1 < b.left || x1 > R))
        return Both(Not(outside), Verdict::Unsure); // the search rejects it unclipped
    if (x1 > x2)
        std::swap(x1, x2), std::swap(y1, y2);
    // Clipped to the box's columns as the search clips it.
    if (x1 < b.left)
        y1 += (b.left - x1) * (y2 - y1) / (x2 - x1), x1 = b.left;
    if (x2 > R)
        y2 += (R - x2) * (y2 - y1) / (x2 - x1), x2 = R;
    const Verdict aboveOrBelow = Either(Both(AtLeast(b.top, y1), AtLeast(b.top, y2)),
                                        Both(AtLeast(y1, B), AtLeast(y2, B)));
    const Verdict reached = Both(Not(outside), Not(aboveOrBelow));
    if (NearHalf(x1) || NearHalf(y1) || NearHalf(x2) || NearHalf(y2))
        return Both(reached, Verdict::Unsure);
    const auto X1 = static_cast<int64_t>(std::nearbyint(x1)), Y1 = static_cast<int64_t>(std::nearbyint(y1));
    const auto X2 = static_cast<int64_t>(std::nearbyint(x2)), Y2 = static_cast<int64_t>(std::nearbyint(y2));
    if (X1 == X2 || Y1 == Y2)
    {
        const float r[4] = {float(X1), float(std::min(Y1, Y2)), float(X2), float(std::max(Y1, Y2))};
        return Both(reached, MaskRectangleCells(m, r));
    }
    // One cell at a time along the longer axis; the line's other coordinate
    // there, in single precision as the walk takes it.
    const bool steep = std::llabs(X2 - X1) < std::llabs(Y2 - Y1);
    float a1 = float(steep ? Y1 : X1), a2 = float(steep ? Y2 : X2);
    float c1 = float(steep ? X1 : Y1), c2 = float(steep ? X2 : Y2);
    if (a1 > a2)
        std::swap(a1, a2), std::swap(c1, c2);
    const float slope = (c2 - c1) / (a2 - a1);
    const CellRange walk = steep ? TruncRange(std::max(b.top, a1), std::min(b.bottom, a2))
                                 : TruncRange(std::max(b.left, a1), std::min(b.right, a2));
    Verdict found = Verdict::Miss;
    for (int64_t k = walk.first; k <= walk.last; ++k)
    {
        const float across = (static_cast<float>(k) - a1) * slope + c1;
        found = Either(found, steep ? m.Under(across, static_cast<double>(k)) : m.Under(static_cast<double>(k), across));
    }
    return Both(reached, found);
}

inline Verdict MaskOracle(const PlacedMask& m, const Query& q)
{
    const float* a = q.a;
    float e[4] = {};
    switch (q.shape)
    {
    case Shape::Point:
        return MaskPoint(m, a[0], a[1]);
    case Shape::Rectangle:
        return MaskRectangle(m, a[0], a[1], a[2], a[3]);
    case Shape::Circle:
    case Shape::Ellipse:
        q.EllipseBox(e);
        return MaskEllipse(m, e);
    case Shape::Line:
        return MaskLine(m, a[0], a[1], a[2], a[3]);
    }
    return Verdict::Unsure;
}
} // namespace oracle
