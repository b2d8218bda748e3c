/*
 * Poses a skeleton and turns its attachments into world-space points. The setup pose fills each
 * bone's local values, the slot colours and attachments and the draw order; Apply then mixes an
 * animation over whatever values are there, so several calls can layer. World transforms are not
 * refreshed by either step: UpdateWorldTransform has to run after the last pose change and before
 * ComputeWorldVertices or the world getters of a bone are used. Bones and slots share their
 * indices with the skeleton data, which supplies parents and setup values.
 */
#include "graphics/sprites/skelkit/SkelPose.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDegrees = 3.14159265358979f / 180.0f;

constexpr float kRadians = 180.0f / 3.14159265358979f;

// The curve's y at x on the Bezier curve (0, 0), (cx1, cy1), (cx2, cy2),
// (1, 1); x grows with the curve parameter since both control x lie in
// [0, 1], so halving finds the parameter.
float BezierAt(const float curve[4], float x)
{
    // One coordinate of the curve at parameter t; the end points 0 and 1 are built in, so the
    // start adds no term and the end adds t cubed.
    const auto at = [](float p1, float p2, float t) {
        const float u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    float lo = 0, hi = 1;
    // Each round halves the bracket, so 24 rounds bring it near float precision. With control
    // points (0.5, 0) and (1, 1), x = 0.6875 leads to parameter 0.5 and so y = 0.5.
    for (int i = 0; i < 24; ++i)
    {
        const float mid = (lo + hi) / 2;
        (at(curve[0], curve[2], mid) < x ? lo : hi) = mid;
    }
    return at(curve[1], curve[3], (lo + hi) / 2);
}

// The value set at `time`: the key before it, moved towards the next along
// its curve unless that key is stepped.
void Sample(const SkelTimeline& line, float time, int count, float out[4])
{
    const auto& keys = line.keys;
    // Finds the first key later than `time`, so a key exactly at `time` already counts as reached.
    // Keys must be sorted by time and not empty.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const SkelKey& k) { return t < k.time; });
    // Ahead of the first key its values hold.
    if (next == keys.begin())
    {
        std::copy_n(keys.front().values, count, out);
        return;
    }
    const SkelKey& before = *(next - 1);
    // The last key holds after its time; the time comparison keeps the division below from a span
    // of zero.
    if (next == keys.end() || before.stepped || next->time <= before.time)
    {
        std::copy_n(before.values, count, out);
        return;
    }
    // Keys of 10 at 1 s and 30 at 3 s give t = 0.25 at 1.5 s, and so the value 15 when linear.
    float t = (time - before.time) / (next->time - before.time);
    if (before.bezier)
        t = BezierAt(before.curve, t);
    for (int i = 0; i < count; ++i)
        out[i] = before.values[i] + (next->values[i] - before.values[i]) * t;
}

// The key in force at `time`, for values that switch rather than blend. Too early a time yields
// the first key, so callers must check for that themselves; the keys must not be empty.
const SkelKey& KeyAt(const SkelTimeline& line, float time)
{
    const auto next = std::upper_bound(line.keys.begin(), line.keys.end(), time,
                                       [](float t, const SkelKey& k) { return t < k.time; });
    return next == line.keys.begin() ? *next : *(next - 1);
}
} // namespace

SkelSkeleton::SkelSkeleton(const SkelData& d)
    : data(d), skin(d.defaultSkin), bones(d.bones.size()), slots(d.slots.size()), drawOrder(d.slots.size())
{
    SetToSetupPose();
}

// Inverts the bone's 2x2 matrix after removing its world position. A bone scaled to nothing on an
// axis has no inverse, and every point then maps to (0, 0) instead of dividing by zero.
void SkelBone::WorldToLocal(float wx, float wy, float& lx, float& ly) const
{
    const float det = a * d - b * c;
    const float inv = det != 0 ? 1 / det : 0;
    const float dx = wx - worldX, dy = wy - worldY;
    lx = (dx * d - dy * b) * inv;
    ly = (dy * a - dx * c) * inv;
}

float SkelBone::WorldRotationX() const
{
    return std::atan2(c, a) * kRadians;
}

// Angle of the bone's y axis, which is 90 degrees for an unrotated, unmirrored bone. It differs
// from the x axis angle plus 90 when parents skew or mirror the bone.
float SkelBone::WorldRotationY() const
{
    return std::atan2(d, b) * kRadians;
}

// Length of the transformed x axis, so a mirrored bone still reports a positive scale.
float SkelBone::WorldScaleX() const
{
    return std::sqrt(a * a + c * c);
}

float SkelBone::WorldScaleY() const
{
    return std::sqrt(b * b + d * d);
}

void SkelSkeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    for (size_t i = 0; i < slots.size(); ++i)
    {
        const SkelSlotData& s = data.slots[i];
        std::copy_n(s.color, 4, slots[i].color);
        std::copy_n(s.dark, 3, slots[i].dark);
        // Attachments are looked up by slot and name in the current skin, so without a skin the
        // slots stay empty.
        slots[i].attachment = s.attachment.empty() || skin == nullptr ? nullptr
                                                                      : skin->Find(static_cast<int32_t>(i), s.attachment.c_str());
    }
}

// Also resets the draw order to slot order, but leaves slot colours and attachments alone.
void SkelSkeleton::SetBonesToSetupPose()
{
    for (size_t i = 0; i < bones.size(); ++i)
    {
        const SkelBoneData& b = data.bones[i];
        bones[i].x = b.x;
        bones[i].y = b.y;
        bones[i].rotation = b.rotation;
        bones[i].scaleX = b.scaleX;
        bones[i].scaleY = b.scaleY;
    }
    for (size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = static_cast<int32_t>(i);
}

void SkelSkeleton::SetSkin(const SkelSkin* s)
{
    skin = s;
    // Looks every slot's attachment up again, so none stays from the former skin; this also
    // discards any animated pose.
    SetToSetupPose();
}

// Bones come parents first, so one pass fills every world transform. The
// y axis points down: positive rotations turn clockwise on screen.
void SkelSkeleton::UpdateWorldTransform()
{
    for (size_t i = 0; i < bones.size(); ++i)
    {
        SkelBone& bone = bones[i];
        const float r = bone.rotation * kDegrees;
        // The columns (la, lc) and (lb, ld) are the bone's x and y axes in its parent's space,
        // each stretched by its own scale.
        const float la = std::cos(r) * bone.scaleX, lb = -std::sin(r) * bone.scaleY;
        const float lc = std::sin(r) * bone.scaleX, ld = std::cos(r) * bone.scaleY;
        const int32_t parent = data.bones[i].parent;
        if (parent < 0)
        {
            // Root bones take on the skeleton's own scale and position; children inherit both
            // through their parents. The scale works on world axes, after the bone's rotation, so
            // a negative one mirrors the whole figure.
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const SkelBone& p = bones[parent];
        // With a parent turned 90 degrees at (100, 50), a child at x = 10, y = 0 lands at (100,
        // 60).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
    }
}

void SkelSkeleton::Apply(const SkelAnimation& animation, float time, bool loop, float alpha)
{
    // An alpha of 1 replaces the current value, smaller ones move only part of the way. Repeating
    // a partial mix without resetting the pose creeps closer to the keyed value each time.
    const auto mix = [alpha](float& value, float keyed) { value += (keyed - value) * alpha; };
    // Attachments and draw order cannot be blended, so they change only from half weight upwards.
    const bool switches = alpha >= 0.5f;
    // At duration 2, time 5 wraps to 1 and time 2 to 0, while without looping both hold at 2. The
    // duration check avoids a remainder by zero, which would be NaN.
    if (loop && animation.duration > 0)
        time = std::fmod(time, animation.duration);
    else
        time = std::min(time, animation.duration);
    for (const SkelTimeline& line : animation.timelines)
    {
        if (line.keys.empty())
            continue;
        // Before their first key, switches leave the pose as it is.
        const bool switchesNow = switches && time >= line.keys.front().time;
        float v[4];
        switch (line.kind)
        {
        case SKEL_TIMELINE_ROTATE:
            Sample(line, time, 1, v);
            // Rotation and translation keys are offsets from the setup pose: setup 30 and key 20
            // aim for 50, so a current 10 at alpha 0.5 becomes 30.
            mix(bones[line.target].rotation, data.bones[line.target].rotation + v[0]);
            break;
        case SKEL_TIMELINE_TRANSLATE:
            Sample(line, time, 2, v);
            mix(bones[line.target].x, data.bones[line.target].x + v[0]);
            mix(bones[line.target].y, data.bones[line.target].y + v[1]);
            break;
        case SKEL_TIMELINE_SCALE:
            Sample(line, time, 2, v);
            // Scale keys multiply the setup scale, so a key of 1 means the setup size.
            mix(bones[line.target].scaleX, data.bones[line.target].scaleX * v[0]);
            mix(bones[line.target].scaleY, data.bones[line.target].scaleY * v[1]);
            break;
        case SKEL_TIMELINE_COLOR:
            Sample(line, time, 4, v);
            for (int i = 0; i < 4; ++i)
                mix(slots[line.target].color[i], v[i]);
            break;
        case SKEL_TIMELINE_DRAWORDER:
        {
            const SkelKey& key = KeyAt(line, time);
            if (switchesNow && key.order.size() == drawOrder.size())
                std::copy(key.order.begin(), key.order.end(), drawOrder.begin());
            break;
        }
        case SKEL_TIMELINE_ATTACHMENT:
        {
            const SkelKey& key = KeyAt(line, time);
            // An empty key name hides the slot's attachment.
            if (switchesNow)
                slots[line.target].attachment =
                key.name.empty() || skin == nullptr ? nullptr : skin->Find(line.target, key.name.c_str());
            break;
        }
        }
    }
}

// `out` needs room for two floats per point, so 8 for a region. Region corners come from `offset`,
// which must be up to date; other kinds use `vertices`.
void SkelSkeleton::ComputeWorldVertices(int32_t slot, const SkelAttachment& attachment, float* out) const
{
    const SkelBone& bone = bones[static_cast<size_t>(data.slots[static_cast<size_t>(slot)].bone)];
    const float* local = attachment.kind == SKEL_ATTACHMENT_REGION ? attachment.offset : attachment.vertices.data();
    const int32_t n = attachment.WorldVertexCount();
    for (int32_t i = 0; i < n; ++i)
    {
        const float lx = local[2 * i], ly = local[2 * i + 1];
        out[2 * i] = bone.a * lx + bone.b * ly + bone.worldX;
        out[2 * i + 1] = bone.c * lx + bone.d * ly + bone.worldY;
    }
}
