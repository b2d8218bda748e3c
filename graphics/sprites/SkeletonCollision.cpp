// Bounding polygons of a skeleton instance, kept turned by its angle, and
// the precise tests of a skeleton against points, segments, rectangles,
// ellipses, other skeletons and sprite masks.
#include "graphics/sprites/SkeletonInstance.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/sprites/SpriteDraw.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/objects/CInstance.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.1415927;

// Cells trunc(lo) .. trunc(hi), limited so that huge boxes cannot stall.
bool CellRange(float lo, float hi, int64_t& first, int64_t& last)
{
    // Written as a negation so that a NaN limit is refused along with an empty overlap. Otherwise
    // 2.7 to 5.2 gives cells 2 to 5, and -0.5 gives cell 0, since truncation goes towards zero.
    if (!(lo <= hi))
        return false;
    first = static_cast<int64_t>(std::trunc(std::max(lo, -2147483647.0f)));
    last = static_cast<int64_t>(std::trunc(std::min(hi, 2147483647.0f)));
    return first <= last;
}
} // namespace

void CSkeletonInstance::UpdateBounds()
{
    // The order matters: bone transforms first, then polygons built from them, then the turn. The
    // instance's angle is not part of the skeleton's transform, so the polygons come out of Update
    // unturned each time and the turn does not build up over calls.
    skeleton.UpdateWorldTransform();
    bounds.Update(skeleton);
    // Negated so that positive angles turn counter-clockwise with y pointing down: at 90 degrees
    // the cosine is 0 and the sine -1, and a point 10 to the right of the centre moves to 10 above
    // it.
    const double theta = -static_cast<double>(angle) * kPi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double cx = skeleton.x, cy = skeleton.y;
    bool any = false;
    for (int32_t p = 0; p < bounds.count; ++p)
    {
        std::vector<float>& polygon = bounds.polygons[static_cast<size_t>(p)];
        for (size_t i = 0; i + 1 < polygon.size(); i += 2)
        {
            // Both coordinates are read before either is written, because the new y still needs
            // the old x.
            const double X = polygon[i], Y = polygon[i + 1];
            polygon[i] = static_cast<float>(-s * (Y - cy) + c * (X - cx) + cx);
            polygon[i + 1] = static_cast<float>(c * (Y - cy) + s * (X - cx) + cy);
            any = true;
        }
    }
    // The box made by Update belongs to the unturned polygons and has to be rebuilt from the
    // turned points.
    if (any)
        bounds.UpdateBox();
}

bool CSkeletonInstance::GetBoundingBox(float box[4], float f, float x, float y, float xscale, float yscale, float a)
{
    // Tested before posing, so an instance without polygons is not posed at all and box stays
    // untouched.
    if (bounds.count == 0)
        return false;
    const CSprite* sprite =
        g_pCurrentDrawingInstance != nullptr ? Sprite_Data(g_pCurrentDrawingInstance->m_spriteIndex) : nullptr;
    // The drawing instance only supplies its sprite, for the playback speed. The instance argument
    // is null, so Pose raises no animation update event.
    Pose(f, x, y, xscale, yscale, a, nullptr, sprite);
    box[0] = bounds.minX, box[1] = bounds.minY, box[2] = bounds.maxX, box[3] = bounds.maxY;
    return true;
}

bool CSkeletonInstance::CollisionPoint(float f, float x, float y, float xscale, float yscale, float a, float px,
                                       float py)
{
    // Posing changes this object: frame, position, scale and angle stay as given here after the
    // test. The null instance keeps Pose from raising the animation update event.
    Pose(f, x, y, xscale, yscale, a, nullptr);
    return bounds.ContainsPoint(px, py);
}

bool CSkeletonInstance::CollisionLine(float f, float x, float y, float xscale, float yscale, float a, float x1,
                                      float y1, float x2, float y2)
{
    Pose(f, x, y, xscale, yscale, a, nullptr);
    return bounds.IntersectsSegment(x1, y1, x2, y2);
}

// Only the diagonal and the edges are tested: a skeleton wholly inside the
// rectangle that touches neither does not collide.
bool CSkeletonInstance::CollisionRectangle(float f, float x, float y, float xscale, float yscale, float a, float x1,
                                           float y1, float x2, float y2)
{
    Pose(f, x, y, xscale, yscale, a, nullptr);
    return bounds.IntersectsSegment(x1, y1, x2, y2) || bounds.IntersectsSegment(x1, y1, x2, y1) ||
           bounds.IntersectsSegment(x2, y1, x2, y2) || bounds.IntersectsSegment(x2, y2, x1, y2) ||
           bounds.IntersectsSegment(x1, y2, x1, y1);
}

bool CSkeletonInstance::CollisionEllipse(float f, float x, float y, float xscale, float yscale, float a,
                                         const float box[4])
{
    Pose(f, x, y, xscale, yscale, a, nullptr);
    // Size of the turned box, and below it the offset of the skeleton's position from the box's
    // top left corner.
    const float w = bounds.maxX - bounds.minX, h = bounds.maxY - bounds.minY;
    const float dx = x - bounds.minX, dy = y - bounds.minY;
    const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
    const float rx = (box[2] - box[0]) / 2, ry = (box[3] - box[1]) / 2;
    int64_t i0, i1, j0, j1;
    // Only cells in the overlap of the two boxes are visited; without an overlap there is nothing
    // to test.
    if (!CellRange(std::max(bounds.minX, box[0]), std::min(bounds.maxX, box[2]), i0, i1) ||
        !CellRange(std::max(bounds.minY, box[1]), std::min(bounds.maxY, box[3]), j0, j1))
        return false;
    const bool plain = xscale == 1 && yscale == 1 && std::fabs(a) < 0.0001f;
    const float theta = -a * 3.1415927f / 180.0f;
    const float s = std::sin(theta), c = std::cos(theta);
    for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j)
        {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            // Distance from the centre in units of the radii. For a box 0, 0, 20, 10 the centre is
            // (10, 5) and the radii 10 and 5: cell (16, 8) gives 0.36 + 0.36 = 0.72 and is inside,
            // cell (18, 9) gives 1.28 and is skipped.
            const float ex = (fi - cx) / rx, ey = (fj - cy) / ry;
            if (ex * ex + ey * ey > 1)
                continue;
            float p, q;
            if (plain)
            {
                p = fi - std::trunc(x - dx - 0.5f);
                q = fj - std::trunc(y - dy - 0.5f);
            }
            else
            {
                // Turns the cell back by the angle about the skeleton's position, undoes the scale
                // and adds the offset, giving a place relative to the box's corner.
                p = std::floor(((fj - y) * s + (fi - x) * c) / xscale + dx);
                q = std::floor(((fj - y) * c - (fi - x) * s) / yscale + dy);
            }
            // The cheap range tests come first; the polygon test runs only for cells that pass
            // them.
            if (p >= 0 && p < w && q >= 0 && q < h && bounds.ContainsPoint(fi, fj))
                return true;
        }
    return false;
}

// Edges of the other's polygons against this skeleton's polygons; one
// polygon wholly inside another does not collide.
bool CSkeletonInstance::CollisionSkeleton(float f, float x, float y, float xscale, float yscale, float a,
                                          CSkeletonInstance& other, float of, float ox, float oy, float oxscale,
                                          float oyscale, float oa)
{
    Pose(f, x, y, xscale, yscale, a, nullptr);
    // Each pose is stored in its own instance, so the two must be different objects; with the same
    // one, the second Pose would replace the first.
    other.Pose(of, ox, oy, oxscale, oyscale, oa, nullptr);
    for (int32_t p = 0; p < other.bounds.count; ++p)
    {
        const std::vector<float>& polygon = other.bounds.polygons[static_cast<size_t>(p)];
        const size_t n = polygon.size() / 2;
        for (size_t k = 0; k < n; ++k)
        {
            // Closes the polygon: with 4 points, the edge from point 3 goes back to point 0.
            const size_t next = (k + 1) % n;
            if (bounds.IntersectsSegment(polygon[2 * k], polygon[2 * k + 1], polygon[2 * next], polygon[2 * next + 1]))
                return true;
        }
    }
    return false;
}

bool CSkeletonInstance::CollisionSprite(float f, float x, float y, float xscale, float yscale, float a,
                                        const CSprite* sprite, const float box[4], int32_t spriteFrame, float sx,
                                        float sy, float sxscale, float syscale, float sangle)
{
    Pose(f, x, y, xscale, yscale, a, nullptr);
    // Tested after Pose, so the polygon count belongs to the new pose.
    if (sprite == nullptr || sprite->frameCount <= 0 || bounds.count == 0)
        return false;
    const uint8_t* mask = sprite->GetMask(spriteFrame);
    int64_t i0, i1, j0, j1;
    if (!CellRange(std::max(bounds.minX, box[0]), std::min(bounds.maxX, box[2]), i0, i1) ||
        !CellRange(std::max(bounds.minY, box[1]), std::min(bounds.maxY, box[3]), j0, j1))
        return false;
    const float theta = -sangle * 0.017453292f;
    const float s = std::sin(theta), c = std::cos(theta);
    for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j)
        {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            // Takes the cell back into the sprite's own pixels: undo the turn, undo the scale, add
            // the origin. Unturned, with sx 100, scale 2 and origin 8, cell 110 gives 10 * 0.5 + 8
            // = column 13.
            const auto u = static_cast<int32_t>(
                std::trunc(((fj - sy) * s + (fi - sx) * c) * (1 / sxscale) + static_cast<float>(sprite->originX)));
            const auto v = static_cast<int32_t>(
                std::trunc(((fj - sy) * c - (fi - sx) * s) * (1 / syscale) + static_cast<float>(sprite->originY)));
            // Keeps u and v inside the sprite before they are used to index the mask.
            if (u < 0 || u >= sprite->width || v < 0 || v >= sprite->height)
                continue;
            // Without a mask the whole sprite rectangle counts as solid.
            if ((mask == nullptr || sprite->MaskBit(u, v, mask)) && bounds.ContainsPoint(fi, fj))
                return true;
        }
    return false;
}

bool CSkeletonInstance::GetBoundsBox(float box[4])
{
    // Recomputed on request, so bones moved since the last pose, for example by SetBoneState, are
    // included.
    UpdateBounds();
    if (bounds.count == 0)
        return false;
    box[0] = bounds.minX, box[1] = bounds.minY, box[2] = bounds.maxX, box[3] = bounds.maxY;
    return true;
}

int32_t CSkeletonInstance::GetBoundsCount()
{
    UpdateBounds();
    return bounds.count;
}

bool CSkeletonInstance::GetBoundsPolygon(int32_t index, const char*& name, int32_t& count, const float*& points)
{
    if (index < 0)
        return false;
    UpdateBounds();
    if (index >= bounds.count)
        return false;
    // Nothing is copied. The points lie in the bounds' own storage and must be used before the
    // next UpdateBounds or Pose rewrites them; count is in points, half the number of floats.
    name = bounds.attachments[static_cast<size_t>(index)]->name.c_str();
    count = static_cast<int32_t>(bounds.polygons[static_cast<size_t>(index)].size() / 2);
    points = bounds.polygons[static_cast<size_t>(index)].data();
    return true;
}
