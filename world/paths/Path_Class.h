// CPath: control points joined by straight lines or by a smooth curve, open
// or closed, and the polyline computed from them with cumulative lengths, so
// that a place on the path is found by a fraction 0..1 of its length. Every
// change of points, kind, closed flag or precision recomputes the polyline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ChunkReader;

// A control point; speed is a factor in percent (100: the path speed).
struct PathPoint
{
    float x;
    float y;
    float speed;
};

// A point of the computed polyline; length is the distance along the path
// from its first point.
struct PathComputedPoint
{
    float x;
    float y;
    float speed;
    float length;
};

enum PathKind : uint32_t
{
    PATH_KIND_STRAIGHT = 0,
    PATH_KIND_SMOOTH = 1,
};

// The greatest precision: the depth of the curve's halving.
constexpr int32_t kPathMaxPrecision = 8;

class CPath
{
public:
    CPath() = default;

    // Reads a record that the PATH chunk holds at the chunk-relative
    // offset; false (with the damage reported, naming the chunk) when the
    // record or its points run past the chunk.
    bool LoadFromChunk(const ChunkReader& chunk, uint32_t offset);

    // Returns the new point's index.
    int32_t AddPoint(float x, float y, float speed);
    // Ignored unless 0 <= i <= count; inserts before point i.
    void InsertPoint(int32_t i, float x, float y, float speed);
    // Ignored unless 0 <= i < count.
    void ChangePoint(int32_t i, float x, float y, float speed);
    void DeletePoint(int32_t i);
    // Removes every point; kind, closed flag and precision stay.
    void Clear();
    // Appends the other path's control points (nothing for null).
    void Append(const CPath* other);
    // Copies kind, closed flag, precision and control points.
    void Assign(const CPath* other);

    // 0 or 1; anything else becomes 0.
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);

    void Shift(float dx, float dy);
    // Flip turns the path upside down, Mirror left to right, Scale and
    // Rotate (degrees) work about the centre of the control points' box.
    void Flip();
    void Mirror();
    void Scale(float xscale, float yscale);
    void Rotate(float angle);
    void Reverse();
    // The centre of the control points' box; (0, 0) without points.
    void Center(float& cx, float& cy) const;

    // Position and speed factor at a fraction of the length (clamped to
    // 0..1); (0, 0, 100) without computed points.
    PathPoint GetPosition(float t) const;
    float GetX(float t) const { return GetPosition(t).x; }
    float GetY(float t) const { return GetPosition(t).y; }
    float GetSpeed(float t) const { return GetPosition(t).speed; }

    // Control point i; for an index out of range the shared point (0, 0, 1).
    const PathPoint& GetPoint(int32_t i) const;
    int32_t GetNumberOfPoints() const { return static_cast<int32_t>(m_points.size()); }
    uint32_t GetKind() const { return m_kind; }
    bool GetClosed() const { return m_closed; }
    int32_t GetPrecision() const { return m_precision; }
    float GetLength() const { return m_length; }

    int32_t GetComputedCount() const { return static_cast<int32_t>(m_computed.size()); }
    const PathComputedPoint& GetComputedPoint(int32_t i) const { return m_computed[static_cast<size_t>(i)]; }

    // Draws the path as one line strip in the draw colour, sampled every 4
    // pixels or so; unless absolute, moved so that its start lies at (x, y).
    void Draw(float x, float y, bool absolute);

    // Rebuilds the computed points and the length from the control points.
    void Compute();

private:
    void ComputeCurved();
    void Subdivide(uint32_t depth, const PathPoint& s, const PathPoint& c, const PathPoint& e);
    void AddComputed(const PathPoint& p);
    // Appends a computed point with its length along the path.
    void ExtendPolyline(const PathPoint& p);
    // Adds the segment ending at computed point i to the length.
    void AddLengthUpTo(size_t i);
    // Moves every control point to f(point) about the centre.
    template <typename Change>
    void TransformAboutCentre(Change change);

    std::vector<PathPoint> m_points;
    std::vector<PathComputedPoint> m_computed;
    uint32_t m_kind = PATH_KIND_STRAIGHT;
    bool m_closed = true;
    int32_t m_precision = 4;
    float m_length = 0.0f;
};
