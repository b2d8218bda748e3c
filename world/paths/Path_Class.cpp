/*
 * Keeps a path's control points and derives from them a polyline whose points each carry the
 * distance travelled so far. Loading and editing change the control points or the settings (kind,
 * closed, precision), then bring the polyline and the total length up to date, mostly by a full
 * rebuild in Compute. GetPosition turns a fraction of the length into a place and speed on that
 * polyline, and Draw samples the path through it. A change to the control points stays invisible
 * to both until the polyline is rebuilt.
 */
#include "world/paths/Path_Class.h"

#include "base/gamedata/GameData_Reader.h"
#include "graphics/backend/DrawState.h"
#include "graphics/backend/GraphicsDisplay.h"
#include "graphics/backend/VertexBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kRecordHeaderSize = 20; // name, kind, closed, precision, count
constexpr uint32_t kPointSize = 12;
// A control point this close (squared distance) to an end of a curve piece
// ends the halving early.
constexpr float kFlatEnough = 16.0f;
constexpr float kPi = 3.1415927f;
// Drawn paths take a point about every 4 pixels, up to a bound that keeps
// an absurdly long path from asking for gigabytes of vertices.
constexpr float kDrawSpacing = 4.0f;
// 1,048,576 samples, reached at about 4.2 million pixels of length; beyond that the spacing widens
// instead.
constexpr float kMaxDrawSamples = 1 << 20;

// GetPoint returns this by reference for an index out of range, so it has to outlive the call.
const PathPoint kDefaultPoint = {0.0f, 0.0f, 1.0f};

PathPoint Midpoint(const PathPoint& a, const PathPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

// Left squared to spare the root: the limit of 16 it is compared with means 4 pixels.
float SquaredDistance(const PathPoint& a, const PathPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Copied bytewise because a record in the chunk need not be aligned for a float.
float ReadFloat(const uint8_t* p)
{
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// Its 16 bytes are the vertex size Draw passes to AllocVerts; the two must change together.
struct V16
{
    float x, y, z;
    uint32_t colour;
};

} // namespace

// The header and the point table are both checked before any member is written, so a failed load
// leaves the path as it was. Kind and precision are stored as read: Compute treats any kind but
// smooth as straight, and ComputeCurved bounds the precision.
bool CPath::LoadFromChunk(const ChunkReader& chunk, uint32_t offset)
{
    int32_t count = 0;
    if (!chunk.Table(offset, kRecordHeaderSize / 4, 4, "path record") || !chunk.S32(offset + 16, count, "path point count"))
        return false;
    // Must come before the cast below, which would turn -1 into 4294967295 points.
    if (count < 0) {
        GameData_ReportDamage(chunk.Tag(), "path point count %d is negative", count);
        return false;
    }
    const uint32_t points = offset + kRecordHeaderSize;
    if (!chunk.Table(points, static_cast<uint32_t>(count), kPointSize, "path points"))
        return false;
    const uint8_t* record = chunk.Data() + offset;
    m_kind = GameData_ReadU32(record + 4);
    m_closed = GameData_ReadU32(record + 8) != 0;
    m_precision = static_cast<int32_t>(GameData_ReadU32(record + 12));
    m_points.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = chunk.Data() + points + static_cast<uint32_t>(i) * kPointSize;
        m_points[static_cast<size_t>(i)] = {ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8)};
    }
    Compute();
    return true;
}

int32_t CPath::AddPoint(float x, float y, float speed)
{
    const int32_t index = GetNumberOfPoints();
    InsertPoint(index, x, y, speed);
    return index;
}

// An index equal to the count appends; one outside 0 to the count is ignored.
void CPath::InsertPoint(int32_t i, float x, float y, float speed)
{
    if (i < 0 || i > GetNumberOfPoints())
        return;
    m_points.insert(m_points.begin() + i, PathPoint{x, y, speed});
    // Planned routes grow a point at a time: a point added to the end of an
    // open straight path only extends the polyline.
    if (i == GetNumberOfPoints() - 1 && m_kind == PATH_KIND_STRAIGHT && !m_closed)
        ExtendPolyline(m_points.back());
    else
        Compute();
}

void CPath::ChangePoint(int32_t i, float x, float y, float speed)
{
    if (i < 0 || i >= GetNumberOfPoints())
        return;
    m_points[static_cast<size_t>(i)] = {x, y, speed};
    Compute();
}

void CPath::DeletePoint(int32_t i)
{
    if (i < 0 || i >= GetNumberOfPoints())
        return;
    m_points.erase(m_points.begin() + i);
    Compute();
}

void CPath::Clear()
{
    m_points.clear();
    Compute();
}

// Takes the other path's points alone; this path keeps its own kind, closing and precision.
void CPath::Append(const CPath* other)
{
    if (other == nullptr || other->m_points.empty())
        return;
    // A copy first: a path may be appended to itself.
    const std::vector<PathPoint> added = other->m_points;
    m_points.reserve(m_points.size() + added.size());
    m_points.insert(m_points.end(), added.begin(), added.end());
    Compute();
}

void CPath::Assign(const CPath* other)
{
    if (other == nullptr || other == this)
        return;
    m_kind = other->m_kind;
    m_closed = other->m_closed;
    m_precision = other->m_precision;
    m_points = other->m_points;
    Compute();
}

void CPath::SetKind(int32_t kind)
{
    m_kind = kind == PATH_KIND_SMOOTH ? PATH_KIND_SMOOTH : PATH_KIND_STRAIGHT;
    Compute();
}

void CPath::SetClosed(bool closed)
{
    m_closed = closed;
    Compute();
}

void CPath::SetPrecision(int32_t precision)
{
    m_precision = std::clamp(precision, 0, kPathMaxPrecision);
    Compute();
}

void CPath::Shift(float dx, float dy)
{
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Compute();
}

// Moves the centre of the bounding box to the origin, applies the change to each control point and
// moves back. The change itself leaves the polyline stale; the closing Shift rebuilds it.
template <typename Change>
void CPath::TransformAboutCentre(Change change)
{
    float cx = 0.0f;
    float cy = 0.0f;
    Center(cx, cy);
    Shift(-cx, -cy);
    for (PathPoint& p : m_points)
        change(p);
    Shift(cx, cy);
}

void CPath::Flip()
{
    TransformAboutCentre([](PathPoint& p) { p.y = -p.y; });
}

void CPath::Mirror()
{
    TransformAboutCentre([](PathPoint& p) { p.x = -p.x; });
}

void CPath::Scale(float xscale, float yscale)
{
    TransformAboutCentre([=](PathPoint& p) {
        p.x *= xscale;
        p.y *= yscale;
    });
}

// Angle in degrees. With y pointing down, a positive angle turns counterclockwise: at 90, the
// offset (1, 0) from the centre becomes (0, -1).
void CPath::Rotate(float angle)
{
    const float a = angle * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    TransformAboutCentre([=](PathPoint& p) {
        // Kept because p.x is overwritten before the new p.y needs the old value.
        const float x = p.x;
        p.x = c * x + s * p.y;
        p.y = c * p.y - s * x;
    });
}

void CPath::Reverse()
{
    if (m_points.size() < 2)
        return;
    std::reverse(m_points.begin(), m_points.end());
    Compute();
}

// The middle of the control points' bounding box, not their average: x values 0, 0 and 10 give 5.
void CPath::Center(float& cx, float& cy) const
{
    cx = 0.0f;
    cy = 0.0f;
    if (m_points.empty())
        return;
    float minX = m_points[0].x, maxX = minX, minY = m_points[0].y, maxY = minY;
    for (const PathPoint& p : m_points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    cx = (minX + maxX) / 2;
    cy = (minY + maxY) / 2;
}

// Finds the piece holding the distance length * t and interpolates within it. For points (0,0),
// (10,0), (10,30) on an open straight path the lengths are 0, 10, 40; t = 0.5 gives 20, a third of
// the way along the second piece, so (10,10).
PathPoint CPath::GetPosition(float t) const
{
    const size_t count = m_computed.size();
    if (count == 0)
        return {0.0f, 0.0f, 100.0f};
    const PathComputedPoint& first = m_computed.front();
    // Written as a negation so that a NaN t also lands on the start.
    if (count == 1 || m_length == 0.0f || !(t > 0.0f))
        return {first.x, first.y, first.speed};
    if (t >= 1.0f) {
        const PathComputedPoint& last = m_computed.back();
        return {last.x, last.y, last.speed};
    }
    const float along = m_length * t;
    size_t i = 0;
    // Stops at the last piece at the latest, so i + 1 stays a valid index even if rounding puts
    // the distance at the very end. At least two points are certain here, so count - 2 cannot
    // wrap.
    while (i < count - 2 && !(along < m_computed[i + 1].length))
        ++i;
    const PathComputedPoint& a = m_computed[i];
    const PathComputedPoint& b = m_computed[i + 1];
    const float span = b.length - a.length;
    if (span == 0.0f)
        return {a.x, a.y, a.speed};
    const float f = (along - a.length) / span;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.speed + (b.speed - a.speed) * f};
}

// The reference points into the vector: adding or removing points may invalidate it.
const PathPoint& CPath::GetPoint(int32_t i) const
{
    if (i < 0 || i >= GetNumberOfPoints())
        return kDefaultPoint;
    return m_points[static_cast<size_t>(i)];
}

void CPath::AddComputed(const PathPoint& p)
{
    m_computed.push_back({p.x, p.y, p.speed, 0.0f});
}

void CPath::ExtendPolyline(const PathPoint& p)
{
    AddComputed(p);
    if (m_computed.size() > 1)
        AddLengthUpTo(m_computed.size() - 1);
}

// Needs i of at least 1 and m_length holding the length up to point i - 1, so points must be taken
// in rising order.
void CPath::AddLengthUpTo(size_t i)
{
    const PathComputedPoint& a = m_computed[i - 1];
    PathComputedPoint& b = m_computed[i];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    m_length += std::sqrt(dx * dx + dy * dy);
    b.length = m_length;
}

void CPath::Compute()
{
    m_computed.clear();
    if (m_kind == PATH_KIND_SMOOTH) {
        ComputeCurved();
    } else {
        for (const PathPoint& p : m_points)
            AddComputed(p);
        // Repeating the first point makes the closing side count: a square of side 10 has length
        // 40, not 30.
        if (m_closed && !m_points.empty())
            AddComputed(m_points.front());
    }
    m_length = 0.0f;
    for (size_t i = 1; i < m_computed.size(); ++i)
        AddLengthUpTo(i);
}

// Each piece is a curve from the midpoint before a control point to the midpoint after it, pulled
// towards that point, so neighbouring pieces meet at shared midpoints.
void CPath::ComputeCurved()
{
    const size_t n = m_points.size();
    if (n == 0)
        return;
    // Precisions above the greatest (a data file may store any number) would
    // only add halvings of pieces already within a few pixels.
    const uint32_t depth = std::min(static_cast<uint32_t>(m_precision), static_cast<uint32_t>(kPathMaxPrecision));
    if (!m_closed)
        AddComputed(m_points.front());
    // Four points give two pieces when open, around the inner points, and four when closed, where
    // the modulo wraps past the end.
    const size_t pieces = m_closed ? n : (n >= 3 ? n - 2 : 0);
    for (size_t i = 0; i < pieces; ++i) {
        const PathPoint& p0 = m_points[i % n];
        const PathPoint& p1 = m_points[(i + 1) % n];
        const PathPoint& p2 = m_points[(i + 2) % n];
        Subdivide(depth, Midpoint(p0, p1), p1, Midpoint(p1, p2));
    }
    if (!m_closed) {
        AddComputed(m_points.back());
        return;
    }
    // A closed path of precision 0 has no curve point to close the loop on:
    // it stays empty, of length 0.
    if (!m_computed.empty()) {
        const PathComputedPoint first = m_computed.front();
        AddComputed({first.x, first.y, first.speed});
    }
}

// The quadratic Bezier from s to e with control c, halved depth times at
// most: the midpoint, with each half before and after it.
void CPath::Subdivide(uint32_t depth, const PathPoint& s, const PathPoint& c, const PathPoint& e)
{
    // The ends s and e are never added here, so a piece yields at most 2^depth - 1 points, 7 at
    // depth 3.
    if (depth == 0)
        return;
    const PathPoint m = {(s.x + 2 * c.x + e.x) / 4, (s.y + 2 * c.y + e.y) / 4, (s.speed + 2 * c.speed + e.speed) / 4};
    // Each half is tested on its own, and the order of first half, midpoint, second half keeps the
    // points in sequence along the curve.
    if (SquaredDistance(c, s) > kFlatEnough)
        Subdivide(depth - 1, s, Midpoint(s, c), m);
    AddComputed(m);
    if (SquaredDistance(c, e) > kFlatEnough)
        Subdivide(depth - 1, m, Midpoint(c, e), e);
}

// When absolute, x and y are added to the path's own coordinates; otherwise they say where its
// start comes to lie.
void CPath::Draw(float x, float y, bool absolute)
{
    if (!absolute) {
        const PathPoint start = GetPosition(0.0f);
        x -= start.x;
        y -= start.y;
    }
    const float wanted = std::nearbyint(m_length / kDrawSpacing);
    // Negated so that a NaN length is turned away along with paths too short for one sample.
    if (!(wanted >= 1.0f))
        return;
    const auto samples = static_cast<int32_t>(std::min(wanted, kMaxDrawSamples));
    // The extra vertex brings a closed path's t round to about 1, back at its start.
    const int32_t count = m_closed ? samples + 1 : samples;
    auto* v = static_cast<V16*>(Graphics::AllocVerts(PRIM_LINESTRIP, g_GraphicsDisplay.whiteTexture, 16, count));
    const float step = 1.0f / static_cast<float>(samples);
    const uint32_t colour = GR_Draw_Get_Colour();
    const float depth = GR_GetDepth();
    float t = 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        const PathPoint p = GetPosition(t);
        v[k] = {p.x + x, p.y + y, depth, colour};
        // Rounding may carry the sum slightly past 1, which GetPosition answers with the last
        // point.
        t += step;
    }
}
