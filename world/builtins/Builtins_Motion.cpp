/*
 * Moves the calling instance: by setting or adding to its motion, by jumping to a random free
 * place, by wrapping it around the room, or by stepping along a path and sliding past what blocks
 * it. The F_ functions check self and turn script arguments into plain values; the Instance_
 * functions do the moving. Random placement and wrapping measure against Run_CurrentRoom and do
 * nothing without a room. For move_and_collide the result array is made first, then a CollideMover
 * tests each position, moves the instance there or adds the blocker to that array.
 */
#include "world/builtins/Builtins_Motion.h"

#include "base/console/ReportError.h"
#include "base/support/Random.h"
#include "graphics/sprites/SpriteTable.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ValueCompare.h"
#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/BoundingBox.h"
#include "world/objects/CollisionTree.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/objects/Run_CommandQuery.h"

#include <algorithm>
#include <cmath>

namespace
{
// Bounds the search in a crowded room, where a free place may be rare or not exist.
constexpr int32_t kRandomTries = 100;
constexpr int32_t kDefaultIterations = 4;
// sqrt(1/2) in single precision: the slide probes go out at 45 degrees.
constexpr float kHalfRoot = 0.70710677f;

int32_t RoundHalfEven(float v)
{
    // Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

// Draws low + [0, high - low) and snaps it down to the grid.
int32_t RandomOnAxis(int32_t low, int32_t high, int32_t snap)
{
    int32_t v = low + Random_Int(high - low);
    // Floor rather than integer division, so that negative positions also snap downwards: with a
    // snap of 16, 45 becomes 32 and -5 becomes -16, not 0. A snap of zero or less leaves the value
    // as drawn, which also avoids a division by zero.
    if (snap > 0)
        v = snap * static_cast<int32_t>(std::floor(static_cast<double>(v) / snap));
    return v;
}

// An undefined argument counts as left out, so a script can skip one and still give a later one.
// The count is tested first, so args is not read past its end.
bool ArgGiven(int argc, RValue* args, int i)
{
    return argc > i && RValue_GetKind(&args[i]) != VALUE_UNDEFINED;
}

bool HoldsInstance(RefDynamicArrayOfRValue* array, int32_t id)
{
    for (int32_t i = 0; i < array->Length(); ++i)
    {
        const RValue* v = array->ElementAt(i);
        // The kind is tested before the payload is read, and only the low 32 bits are compared, as
        // they hold the instance id.
        if (RValue_GetKind(v) == VALUE_REF && static_cast<int32_t>(v->v64 & 0xFFFFFFFFu) == id)
            return true;
    }
    return false;
}

// One move_and_collide call: the limits around the start, and the blockers
// met so far.
class CollideMover
{
public:
    // The start position is taken once here, so the limits hold for the whole call and do not move
    // along with each step.
    CollideMover(CInstance* self, const MoveAndCollideArgs& a, RefDynamicArrayOfRValue* hits)
        : m_self(self), m_args(a), m_x0(self->m_x), m_y0(self->m_y), m_hits(hits)
    {
    }

    // Moves to (x, y), clamped, when nothing of the filter is there; else
    // records the blocker.
    bool TryMove(float x, float y)
    {
        // Clamping comes before the test, so the position tested is the very one moved to. From a
        // start of 100 with maxX = 5, a probe at 108 becomes 105; a limit of 0 pins the axis to
        // its start.
        if (m_args.maxX >= 0.0f)
            x = std::clamp(x, m_x0 - m_args.maxX, m_x0 + m_args.maxX);
        if (m_args.maxY >= 0.0f)
            y = std::clamp(y, m_y0 - m_args.maxY, m_y0 + m_args.maxY);
        CInstance* blocker = Command_InstancePlace(m_self, x, y, m_args.filter, nullptr);
        if (blocker == nullptr)
        {
            Instance_SetPosition(m_self, x, y);
            return true;
        }
        Record(blocker);
        return false;
    }

    // The slide attempts of one pass around the direction (ux, uy); true
    // when one of them moved, with the distance used in *used.
    bool Slide(float ux, float uy, float step, int32_t attempts, float* used)
    {
        // Read once before the probes: a failed probe leaves the instance in place, so all of them
        // fan out from the same point.
        const float x = m_self->m_x;
        const float y = m_self->m_y;
        // Without a given offset the slide tries both sides of the direction; otherwise it leans
        // only towards (xoff, yoff), scaled to length 1, so (3, 4) becomes (0.6, 0.8). The test
        // also keeps the length below from being zero.
        const bool perpendicular = m_args.xoff == 0.0f && m_args.yoff == 0.0f;
        float sx = 0.0f;
        float sy = 0.0f;
        if (!perpendicular)
        {
            const float length = std::sqrt(m_args.xoff * m_args.xoff + m_args.yoff * m_args.yoff);
            sx = m_args.xoff / length;
            sy = m_args.yoff / length;
        }
        for (int32_t j = 1; j <= attempts; ++j)
        {
            // The sideways part grows with each attempt while the forward part stays the same, so
            // later probes are steeper. The distance charged is j times the step, and the caller
            // reads it only after a success.
            const auto fj = static_cast<float>(j);
            *used = fj * step;
            if (perpendicular)
            {
                // Moving right, (1, 0), with a step of 4, the first attempt probes 2.83 forward
                // and 2.83 up, then 2.83 forward and 2.83 down. The second attempt keeps 2.83
                // forward and goes 5.66 to each side.
                if (TryMove(x + (ux + fj * uy) * kHalfRoot * step, y + (uy - fj * ux) * kHalfRoot * step))
                    return true;
                if (TryMove(x + (ux - fj * uy) * kHalfRoot * step, y + (uy + fj * ux) * kHalfRoot * step))
                    return true;
            }
            else if (TryMove(x + (ux + fj * sx) * kHalfRoot * step, y + (uy + fj * sy) * kHalfRoot * step))
                return true;
        }
        return false;
    }

private:
    // The same blocker often stops several probes, so an id already in the list is skipped.
    void Record(CInstance* blocker)
    {
        if (HoldsInstance(m_hits, blocker->m_id))
            return;
        const int32_t at = m_hits->Length();
        m_hits->GrowTo(at);
        RValue_FromInstanceId(m_hits->ElementAt(at), blocker->m_id);
    }

    CInstance* m_self;
    // Held by reference: the arguments must outlive the mover.
    const MoveAndCollideArgs& m_args;
    float m_x0;
    float m_y0;
    RefDynamicArrayOfRValue* m_hits;
};

void F_MotionSet(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    // Builtin_SelfInstance has already reported a self that is no instance, so null needs no
    // further handling here or in the builtins below.
    if (CInstance* instance = Builtin_SelfInstance(self))
    {
        Instance_SetDirection(instance, Arg_GetFloat(args, 0));
        Instance_SetSpeed(instance, Arg_GetFloat(args, 1));
    }
}

void F_MotionAdd(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = Builtin_SelfInstance(self))
    {
        instance->AddMotion(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
        // As the other motion setters do: a box marked out of date goes on
        // the dirty list, so the next flush brings it up to date and no tree
        // search refreshes it (moving its entry) in the middle of a walk.
        Instance_MarkCollisionDirty(instance);
    }
}

void F_MoveRandom(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = Builtin_SelfInstance(self))
        Instance_MoveRandom(instance, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

void F_MoveWrap(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = Builtin_SelfInstance(self))
        Instance_MoveWrap(instance, Arg_GetBool(args, 0), Arg_GetBool(args, 1), Arg_GetFloat(args, 2));
}

// -1 and -2 name self and other; anything else passes through.
int32_t ResolveFilter(int32_t filter, ZqObjectBase* self, ZqObjectBase* other)
{
    // Self is cast without a test, so the caller must have checked that it is an instance. Other
    // is tested here, and when it is no instance -2 passes through unchanged.
    if (filter == INSTANCE_ID_SELF)
        return static_cast<CInstance*>(self)->m_id;
    if (filter == INSTANCE_ID_OTHER && Collision_IsInstance(other))
        return static_cast<CInstance*>(other)->m_id;
    return filter;
}

void F_MoveAndCollide(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
{
    if (!Collision_IsInstance(self))
    {
        ReportError("Error:: move_and_collide::current self is not an instance");
        return;
    }
    // The array goes into the result before any argument is looked at, so each return below still
    // hands the script an array, if an empty one. The old value is released before its fields are
    // overwritten.
    RefDynamicArrayOfRValue* hits = Array_New();
    hits->m_pOwner = self;
    RValue_Destroy(&result);
    result.flags = 0;
    result.pArray = hits;
    result.kind = VALUE_ARRAY;

    MoveAndCollideArgs a{Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2), kDefaultIterations,
                         0.0f, 0.0f, -1.0f, -1.0f};
    if (ArgGiven(argc, args, 3))
        a.iterations = Arg_GetInt32(args, 3);
    // The offsets are read as a pair: with only five arguments both stay 0, which selects the
    // slide to both sides.
    if (argc >= 6)
    {
        a.xoff = ArgGiven(argc, args, 4) ? Arg_GetFloat(args, 4) : 0.0f;
        a.yoff = ArgGiven(argc, args, 5) ? Arg_GetFloat(args, 5) : 0.0f;
    }
    // The limits are a pair as well, but leaving one undefined keeps that axis free while the
    // other is limited.
    if (argc >= 8)
    {
        a.maxX = ArgGiven(argc, args, 6) ? Arg_GetFloat(args, 6) : -1.0f;
        a.maxY = ArgGiven(argc, args, 7) ? Arg_GetFloat(args, 7) : -1.0f;
    }
    if (a.filter == INSTANCE_ID_NOONE)
        return;
    a.filter = ResolveFilter(a.filter, self, other);
    Instance_MoveAndCollide(static_cast<CInstance*>(self), a, hits);
}
} // namespace

void Instance_MoveRandom(CInstance* instance, int32_t hsnap, int32_t vsnap)
{
    if (Run_CurrentRoom == nullptr)
        return;
    const auto width = static_cast<float>(Run_CurrentRoom->m_width);
    const auto height = static_cast<float>(Run_CurrentRoom->m_height);
    int32_t xLow = 0;
    int32_t yLow = 0;
    int32_t xHigh = Run_CurrentRoom->m_width;
    int32_t yHigh = Run_CurrentRoom->m_height;
    if (Sprite_Exists(instance->m_spriteIndex) || Sprite_Exists(instance->m_maskIndex))
    {
        // The range is worked out from how far the box edges lie from the position, so the box
        // must be up to date. In a room 640 wide, an instance at x = 100 with its box from 84 to
        // 116 gets 16 to 624, which keeps the whole box inside.
        BoundingBox_Refresh(instance);
        const float x = instance->m_x;
        const float y = instance->m_y;
        xLow = RoundHalfEven(x - instance->m_bboxLeft);
        xHigh = RoundHalfEven(width + x - instance->m_bboxRight);
        yLow = RoundHalfEven(y - instance->m_bboxTop);
        yHigh = RoundHalfEven(height + y - instance->m_bboxBottom);
    }
    // When no try finds a free place, the instance stays where it was.
    for (int32_t attempt = 0; attempt < kRandomTries; ++attempt)
    {
        const auto x = static_cast<float>(RandomOnAxis(xLow, xHigh, hsnap));
        const auto y = static_cast<float>(RandomOnAxis(yLow, yHigh, vsnap));
        if (Instance_PlaceFree(instance, x, y))
        {
            Instance_SetPosition(instance, x, y);
            return;
        }
    }
}

void Instance_MoveWrap(CInstance* instance, bool horizontal, bool vertical, float margin)
{
    if (Run_CurrentRoom == nullptr)
        return;
    const auto width = static_cast<float>(Run_CurrentRoom->m_width);
    const auto height = static_cast<float>(Run_CurrentRoom->m_height);
    if (horizontal)
    {
        // The shift is the room width plus the margin on both sides, which keeps the overshoot:
        // with a width of 640 and a margin of 16, x = -20 becomes 652. That is still below 656, so
        // the second test does not send it back.
        if (instance->m_x < -margin)
            Instance_SetPosition(instance, instance->m_x + width + 2.0f * margin, instance->m_y);
        if (instance->m_x > width + margin)
            Instance_SetPosition(instance, instance->m_x - width - 2.0f * margin, instance->m_y);
    }
    if (vertical)
    {
        if (instance->m_y < -margin)
            Instance_SetPosition(instance, instance->m_x, instance->m_y + height + 2.0f * margin);
        if (instance->m_y > height + margin)
            Instance_SetPosition(instance, instance->m_x, instance->m_y - height - 2.0f * margin);
    }
}

void Instance_MoveAndCollide(CInstance* instance, const MoveAndCollideArgs& a, RefDynamicArrayOfRValue* hits)
{
    // An instance that already overlaps the filter does not move, and that overlap is not added to
    // hits.
    if (Command_InstancePlace(instance, instance->m_x, instance->m_y, a.filter, nullptr) != nullptr)
        return;
    // A movement this small has no usable direction, and a zero length would be divided by below.
    if (std::fabs(a.dx) < Math_Epsilon && std::fabs(a.dy) < Math_Epsilon)
        return;
    if (a.iterations < 1)
        return;
    const float length = std::sqrt(a.dx * a.dx + a.dy * a.dy);
    const float ux = a.dx / length;
    const float uy = a.dy / length;
    // A movement of (6, 8) in 4 iterations has length 10 and direction (0.6, 0.8), so each stride
    // is 2.5.
    const float stride = length / static_cast<float>(a.iterations);
    float remaining = length;
    CollideMover mover(instance, a, hits);
    for (int32_t k = 0; k < a.iterations; ++k)
    {
        // A slide can use up several strides at once, so the distance may run out before the
        // passes do.
        if (remaining <= 0.0f)
            return;
        const float step = stride > remaining ? remaining : stride;
        if (mover.TryMove(instance->m_x + step * ux, instance->m_y + step * uy))
        {
            remaining -= step;
            continue;
        }
        float used = 0.0f;
        // The number of attempts shrinks with the passes left: with 4 iterations the first pass
        // may try 4 and the last only 1. When none succeeds the call ends, and the instance keeps
        // the ground it has gained.
        if (!mover.Slide(ux, uy, step, a.iterations - k, &used))
            return;
        remaining -= used;
    }
}

const GameFunctionRow g_MotionBuiltins[] = {
    {"move_random", F_MoveRandom, 2},
    {"move_and_collide", F_MoveAndCollide, 5},
    {"move_wrap", F_MoveWrap, 3},
    {"motion_set", F_MotionSet, 2},
    {"motion_add", F_MotionAdd, 2},
};
// Taken from the array, so a new row needs no other change.
const int32_t g_MotionBuiltinCount = static_cast<int32_t>(std::size(g_MotionBuiltins));
