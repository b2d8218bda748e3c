#include "world/motion/Motion_Planning.h"

#include "runtime/objects/CInstance.h"
#include "runtime/objects/InstanceIterator.h"
#include "world/instances/InstanceMotion.h"
#include "world/objects/Run_CommandPlace.h"
#include "world/paths/Path_Class.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kNormalSpeed = 100.0f;
// A potential route that stays this many steps at one length is stuck.
constexpr int32_t kMaxStepsInPlace = 100;

MPPotentialSettings s_settings;

// What the planners ask of the places they try.
struct Planner
{
    CInstance* self;
    int32_t filter;
    bool checkAll;

    bool Free(float x, float y) const
    {
        if (filter == INSTANCE_ID_ALL)
            return checkAll ? Instance_PlaceEmpty(self, x, y, INSTANCE_ID_ALL) : Instance_PlaceFree(self, x, y);
        return !Instance_PlaceMeeting(self, filter, x, y);
    }

    bool At(float x, float y) const { return self->m_x == x && self->m_y == y; }

    float DistanceTo(float x, float y) const
    {
        const float dx = x - self->m_x;
        const float dy = y - self->m_y;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Turns towards the place and moves there.
    void MoveTo(float x, float y) const
    {
        Instance_SetDirection(self, MotionPlan_Direction(self->m_x, self->m_y, x, y));
        Instance_SetPosition(self, x, y);
    }

    void AddPlace(CPath* path) const { path->AddPoint(self->m_x, self->m_y, kNormalSpeed); }
};

// The start of a path form: the path restarted as a straight open line from
// where self stands; self is put back when the route is done.
class Simulation
{
public:
    Simulation(const Planner& planner, CPath* path)
        : m_planner(planner), m_x(planner.self->m_x), m_y(planner.self->m_y), m_direction(planner.self->m_direction)
    {
        path->Clear();
        path->SetKind(PATH_KIND_STRAIGHT);
        path->SetClosed(false);
        planner.AddPlace(path);
    }
    ~Simulation()
    {
        Instance_SetPosition(m_planner.self, m_x, m_y);
        Instance_SetDirection(m_planner.self, m_direction);
    }
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

private:
    const Planner& m_planner;
    float m_x;
    float m_y;
    float m_direction;
};

// Step 2 of the linear step: one step straight at the goal, taken when free.
// True when the goal lay within the step.
bool LinearStepTowards(const Planner& p, float x, float y, float step)
{
    const float d = p.DistanceTo(x, y);
    const bool within = d <= step;
    const float tx = within ? x : p.self->m_x + (x - p.self->m_x) * step / d;
    const float ty = within ? y : p.self->m_y + (y - p.self->m_y) * step / d;
    if (p.Free(tx, ty))
        p.MoveTo(tx, ty);
    return within;
}

float ToPositiveDegrees(float d)
{
    return d < 0.0f ? std::fmod(d, 360.0f) + 360.0f : d;
}

// Moves self one step in the direction when that turns it by no more than
// the max rotation and the way is free for the look-ahead.
bool MP_TryDirection(float direction, const Planner& p, float step)
{
    float d = direction;
    while (d <= 0.0f)
        d += 360.0f;
    while (d >= 360.0f)
        d -= 360.0f;
    float turn = std::fmod(std::fabs(ToPositiveDegrees(p.self->m_direction) - d), 360.0f);
    if (turn > 180.0f)
        turn = 360.0f - turn;
    if (turn > s_settings.maxRotation)
        return false;
    const float a = direction * kPi / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const auto ahead = static_cast<float>(s_settings.ahead);
    if (!p.Free(p.self->m_x + c * step * ahead, p.self->m_y - s * step * ahead))
        return false;
    const float x = p.self->m_x + c * step;
    const float y = p.self->m_y - s * step;
    if (!p.Free(x, y))
        return false;
    Instance_SetDirection(p.self, direction);
    Instance_SetPosition(p.self, x, y);
    return true;
}

// Steps 3 and 4 of the potential step: the directions nearest the goal's
// first, widening on both sides; when none is free, maybe a turn on the spot.
void PotentialStepAround(const Planner& p, float x, float y, float step)
{
    const float goal = MotionPlan_Direction(p.self->m_x, p.self->m_y, x, y);
    for (double m = 0.0; m < 180.0; m += s_settings.rotationStep) {
        if (MP_TryDirection(goal - static_cast<float>(m), p, step) ||
            MP_TryDirection(goal + static_cast<float>(m), p, step))
            return;
    }
    if (s_settings.onSpot)
        Instance_SetDirection(p.self, p.self->m_direction + static_cast<float>(s_settings.maxRotation));
}

} // namespace

const MPPotentialSettings& MP_PotentialSettings()
{
    return s_settings;
}

void MP_SetPotentialSettings(double maxRotation, double rotationStep, double ahead, bool onSpot)
{
    // A rotation step below 1 would make the search for a free direction
    // endless; the others keep their meaning only from 1 on.
    s_settings = {std::max(maxRotation, 1.0), std::max(rotationStep, 1.0), std::max(ahead, 1.0), onSpot};
}

float MotionPlan_Direction(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f) {
        if (dy > 0.0f)
            return 270.0f;
        return dy < 0.0f ? 90.0f : 0.0f;
    }
    const float a = std::atan2(dy, dx) * 180.0f / kPi;
    return a <= 0.0f ? -a : 360.0f - a;
}

bool Instance_MPLinearStep(CInstance* self, float x, float y, float step, int32_t filter, bool checkAll)
{
    const Planner p{self, filter, checkAll};
    return p.At(x, y) || LinearStepTowards(p, x, y, step);
}

bool Instance_MPLinearPath(CInstance* self, CPath* path, float x, float y, float step, int32_t filter, bool checkAll)
{
    if (path == nullptr || !(step > 0.0f))
        return false;
    const Planner p{self, filter, checkAll};
    const Simulation simulation(p, path);
    for (;;) {
        if (p.At(x, y)) {
            path->AddPoint(x, y, kNormalSpeed);
            return true;
        }
        const float fromX = self->m_x;
        const float fromY = self->m_y;
        if (LinearStepTowards(p, x, y, step)) {
            path->AddPoint(x, y, kNormalSpeed);
            return true;
        }
        if (p.At(fromX, fromY))
            return false;
        p.AddPlace(path);
    }
}

bool Instance_MPPotentialStep(CInstance* self, float x, float y, float step, int32_t filter, bool checkAll)
{
    const Planner p{self, filter, checkAll};
    if (p.At(x, y))
        return true;
    if (p.DistanceTo(x, y) <= step) {
        if (p.Free(x, y))
            p.MoveTo(x, y);
        return true;
    }
    PotentialStepAround(p, x, y, step);
    return false;
}

bool Instance_MPPotentialPath(CInstance* self, CPath* path, float x, float y, float step, float factor,
                              int32_t filter, bool checkAll)
{
    if (path == nullptr || !(factor >= 1.0f) || !(step > 0.0f))
        return false;
    const Planner p{self, filter, checkAll};
    const float limit = factor * p.DistanceTo(x, y);
    const Simulation simulation(p, path);
    int32_t stepsInPlace = 0;
    float lastLength = 0.0f;
    for (;;) {
        if (p.At(x, y)) {
            path->AddPoint(x, y, kNormalSpeed);
            return true;
        }
        if (p.DistanceTo(x, y) <= step) {
            if (p.Free(x, y))
                p.MoveTo(x, y);
            path->AddPoint(x, y, kNormalSpeed);
            return true;
        }
        PotentialStepAround(p, x, y, step);
        p.AddPlace(path);
        const float length = path->GetLength();
        if (length > limit)
            return false;
        if (length != lastLength) {
            stepsInPlace = 0;
            lastLength = length;
        } else if (++stepsInPlace > kMaxStepsInPlace) {
            return false;
        }
    }
}
