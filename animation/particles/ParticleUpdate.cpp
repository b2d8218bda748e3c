#include "animation/particles/ParticleUpdate.h"

#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "base/memory/SizeLimit.h"
#include "base/support/Random.h"
#include "graphics/text/ColourConversions.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/debug/Profiler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kRadians = kPi / 180.0f;
// Particle lists grow to at least twice their capacity, so that creating n
// particles, at once or a few each step, copies O(n) records in all.
constexpr size_t kListGrowthFactor = 2;

// A step type that spawns its own type was met during an update. The error
// is raised once the update is over, so that a script that catches it finds
// every particle list whole.
bool s_selfSpawnPending = false;

int32_t TruncateToInt32(float value)
{
    constexpr float kMax = 2147483520.0f; // the largest float below 2^31
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -kMax, kMax));
}

float UnitRandom()
{
    return static_cast<float>(Random_Real(1.0));
}

// min plus a uniform share of the range; min, without drawing, when the
// range is empty.
float RangeDraw(float min, float max)
{
    return max > min ? min + UnitRandom() * (max - min) : min;
}

// A sample of the standard normal distribution cut to [-3, 3).
double NormalSample()
{
    double x = 0.0;
    double p = 0.0;
    do {
        x = (Random_Real(1.0) - 0.5) * 6.0;
        p = std::exp(-x * x / 2.0);
    } while (!(p > Random_Real(1.0)));
    return x;
}

int32_t ChannelInRange(uint32_t min, uint32_t max)
{
    const auto a = static_cast<float>(static_cast<int32_t>(min));
    const auto b = static_cast<float>(static_cast<int32_t>(max));
    return TruncateToInt32(Particle_RandomInRange(a, b, PART_DISTRIBUTION_LINEAR));
}

void SetBirthColour(CParticle& p, const CParticleType& t)
{
    const auto range = [&t](int i) { return static_cast<uint32_t>(t.colourRange[i]); };
    switch (t.colourMode) {
    case PART_COLOUR_RGB: {
        const int32_t r = ChannelInRange(t.colour[0], t.colour[1]);
        const int32_t g = ChannelInRange(t.colour[2], range(0));
        const int32_t b = ChannelInRange(range(1), range(2));
        p.colour = Colour_MakeRGB(static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b));
        break;
    }
    case PART_COLOUR_HSV: {
        const int32_t h = ChannelInRange(t.colour[0], t.colour[1]);
        const int32_t s = ChannelInRange(t.colour[2], range(0));
        const int32_t v = ChannelInRange(range(1), range(2));
        p.colour = HSV_ToColour(HSV_Clamp(static_cast<float>(h), static_cast<float>(s), static_cast<float>(v)));
        break;
    }
    case PART_COLOUR_MIX:
        p.colour = Colour_Merge(t.colour[0], t.colour[1], UnitRandom());
        break;
    default:
        p.colour = t.colour[0];
        break;
    }
}

// The colour rule: at birth by the mode, then over the life for the two-
// and three-colour modes.
void Particle_UpdateColour(CParticle& p, const CParticleType& t)
{
    if (p.age <= 0 || p.lifetime <= 0) {
        SetBirthColour(p, t);
        return;
    }
    const float life = static_cast<float>(p.age) / static_cast<float>(p.lifetime);
    if (t.colourMode == PART_COLOUR_TWO) {
        p.colour = Colour_Merge(t.colour[0], t.colour[1], std::min(1.0f, life));
    } else if (t.colourMode == PART_COLOUR_THREE) {
        const float half = std::min(2.0f, 2.0f * life);
        p.colour = half < 1.0f ? Colour_Merge(t.colour[0], t.colour[1], half)
                               : Colour_Merge(t.colour[1], t.colour[2], half - 1.0f);
    }
}

void Particle_Init(CParticle& p, float x, float y, int32_t typeId, const CParticleType& t)
{
    p.type = typeId;
    p.x = p.xprevious = x;
    p.y = p.yprevious = y;
    p.speed = RangeDraw(t.speedMin, t.speedMax);
    p.direction = RangeDraw(t.dirMin, t.dirMax);
    p.angle = RangeDraw(t.angMin, t.angMax);
    p.lifetime = TruncateToInt32(RangeDraw(static_cast<float>(t.lifeMin), static_cast<float>(t.lifeMax)));
    p.age = 0;
    Particle_UpdateColour(p, t);
    p.alpha = t.alpha[0];
    p.size = RangeDraw(t.sizeMin, t.sizeMax);
    p.image = t.random ? Random_Int(10000) : t.frame;
    p.seed = Random_Int(100000);
}

// Particles made between two looks for a quit: a few tens of milliseconds.
constexpr int32_t kParticlesPerLook = 1 << 20;

// A list holds at most as many particles as a count reports, and no more
// than memory holds.
bool Fits(size_t particles)
{
    return Size_Fits(static_cast<int64_t>(particles), INT32_MAX, sizeof(CParticle));
}

// Room for `more` particles after the list's last one; false, reported on
// the console under the builtin's name, when they would not fit.
bool ReserveParticles(std::vector<CParticle>& list, int32_t more, const char* builtin)
{
    const size_t needed = list.size() + static_cast<size_t>(std::max(more, 0));
    if (!Fits(needed)) {
        g_pDebugConsole->Output("%s :: %d more particles do not fit in memory\n", builtin, more);
        return false;
    }
    if (needed > list.capacity()) {
        const size_t grown = list.capacity() * kListGrowthFactor;
        list.reserve(grown > needed && Fits(grown) ? grown : needed);
    }
    return true;
}

// Between batches of a very large count: true when the game is quitting
// (the running script has ended), so that no more are made.
bool QuitBefore(int32_t next)
{
    return next > 0 && next % kParticlesPerLook == 0 && VM_QuitDuringWork();
}

void Particle_AddToEmitter(std::vector<CParticle>& list, float x, float y, int32_t typeId, const CParticleType& t,
                           int32_t count, const uint32_t* colour)
{
    if (!ReserveParticles(list, count, "part_particles_create"))
        return;
    for (int32_t i = 0; i < count && !QuitBefore(i); ++i) {
        CParticle& p = list.emplace_back();
        Particle_Init(p, x, y, typeId, t);
        if (colour != nullptr)
            p.colour = *colour;
    }
}

void CreateAt(int32_t system, float x, float y, int32_t type, int32_t number, const uint32_t* colour)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        g_pDebugConsole->Output("part_particles_create :: particle system does not exist!\n");
        return;
    }
    const CParticleType* t = ParticleType_Get(type);
    if (t == nullptr) {
        g_pDebugConsole->Output("part_particles_create :: particle type does not exist!\n");
        return;
    }
    if (s->emitters.empty())
        ParticleEmitter_Create(system);
    Particle_AddToEmitter(s->emitters.front().particles, x, y, type, *t, number, colour);
}

bool InsideRegion(int32_t shape, float u, float v)
{
    switch (shape) {
    case PART_REGION_ELLIPSE: return (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) <= 0.25f;
    case PART_REGION_DIAMOND: return std::abs(u - 0.5f) + std::abs(v - 0.5f) <= 0.5f;
    default: return true;
    }
}

// A point of the unit square for the emitter's shape and distribution. With
// the inverse gaussian one coordinate is uniform, so that particles crowd
// along the region's edges rather than its corners.
void RegionPoint(const CParticleEmitter& e, float& u, float& v)
{
    do {
        u = Particle_RandomInRange(0.0f, 1.0f, e.distribution);
        v = Particle_RandomInRange(0.0f, 1.0f, e.distribution);
        if (e.distribution == PART_DISTRIBUTION_INVGAUSSIAN && e.shape != PART_REGION_LINE) {
            if (Random_Real(1.0) < 0.5)
                u = UnitRandom();
            else
                v = UnitRandom();
        }
    } while (!InsideRegion(e.shape, u, v));
}

void BurstInto(CParticleEmitter& e, int32_t typeId, const CParticleType& t, int32_t number)
{
    if (!ReserveParticles(e.particles, number, "part_emitter_burst"))
        return;
    for (int32_t i = 0; i < number && !QuitBefore(i); ++i) {
        float u = 0.0f, v = 0.0f;
        RegionPoint(e, u, v);
        const float x = e.xmin + (e.xmax - e.xmin) * u;
        // A line runs from (xmin, ymin) to (xmax, ymax).
        const float y = e.ymin + (e.ymax - e.ymin) * (e.shape == PART_REGION_LINE ? u : v);
        Particle_Init(e.particles.emplace_back(), x, y, typeId, t);
    }
}

// How many particles a spawn number makes: n, or for -n one with chance 1
// in n.
int32_t SpawnCount(int32_t n)
{
    if (n > 0)
        return n;
    return static_cast<int64_t>(Random_Real(1.0) * -static_cast<double>(n)) == 0 ? 1 : 0;
}

void SpawnOnDeath(int32_t system, float x, float y, const CParticleType& t)
{
    const int32_t count = SpawnCount(t.deathNumber);
    if (count > 0)
        CreateAt(system, x, y, t.deathType, count, nullptr);
}

void SpawnOnStep(int32_t system, float x, float y, int32_t ownType, const CParticleType& t)
{
    const int32_t count = SpawnCount(t.stepNumber);
    if (count == 0)
        return;
    if (t.stepType == ownType) {
        s_selfSpawnPending = true;
        return;
    }
    CreateAt(system, x, y, t.stepType, count, nullptr);
}

// A wiggle phase of the particle: rises from 0 to 2 and falls back over
// `period` steps.
float WigglePhase(const CParticle& p, int32_t seedFactor, int32_t period)
{
    const int64_t step = (static_cast<int64_t>(p.age) + static_cast<int64_t>(seedFactor) * p.seed) % period;
    const float w = static_cast<float>(step) / (static_cast<float>(period) / 4.0f);
    return w > 2.0f ? 4.0f - w : w;
}

// A type's gravity as a vector: x right, y down.
struct Gravity
{
    float x = 0.0f, y = 0.0f;

    Gravity() = default;
    explicit Gravity(const CParticleType& t)
    {
        const float e = t.gravDir * kPi / 180.0f;
        x = t.gravAmount * std::cos(e);
        y = t.gravAmount * std::sin(e);
    }
};

// Gravity added to the motion as a vector; the direction and speed become
// those of the sum.
void ApplyGravity(CParticle& p, const Gravity& g)
{
    const float d = p.direction * kPi / 180.0f;
    const float vy = -(p.speed * std::sin(d)) - g.y;
    const float vx = p.speed * std::cos(d) + g.x;
    float direction = p.direction;
    if (vx == 0.0f) {
        // Standing still keeps the direction the particle had.
        if (vy > 0.0f)
            direction = 270.0f;
        else if (vy < 0.0f)
            direction = 90.0f;
    } else {
        const float a = std::atan2(vy, vx) * 180.0f / kPi;
        direction = a <= 0.0f ? -a : 360.0f - a;
    }
    p.direction = direction - 360.0f * std::floor(direction / 360.0f);
    p.speed = std::sqrt(vx * vx + vy * vy);
}

void Particle_Move(CParticle& p, const CParticleType& t, const Gravity& g)
{
    p.xprevious = p.x;
    p.yprevious = p.y;
    p.speed += t.speedIncr;
    if (p.speed < 0.0f)
        p.speed = 0.0f;
    p.direction += t.dirIncr;
    p.angle += t.angIncr;
    if (t.gravAmount != 0.0f)
        ApplyGravity(p, g);
    // The wiggles change this step's movement only.
    float direction = p.direction;
    float speed = p.speed;
    if (t.dirWiggle != 0.0f)
        direction += (WigglePhase(p, 3, 24) - 1.0f) * t.dirWiggle;
    if (t.speedWiggle != 0.0f)
        speed += (WigglePhase(p, 4, 20) - 1.0f) * t.speedWiggle;
    const float r = direction * kRadians;
    p.x += std::cos(r) * speed;
    p.y -= std::sin(r) * speed;
}

// Size, colour and alpha for the particle's new age.
void Grow(CParticle& p, const CParticleType& t)
{
    p.size += t.sizeIncr;
    if (p.size < 0.0f)
        p.size = 0.0f;
    Particle_UpdateColour(p, t);
    const float c = p.lifetime <= 0 ? 1.0f : 2.0f * static_cast<float>(p.age) / static_cast<float>(p.lifetime);
    p.alpha = c < 1.0f ? (1.0f - c) * t.alpha[0] + c * t.alpha[1] : (c - 1.0f) * t.alpha[2] + (2.0f - c) * t.alpha[1];
}

// The last type looked up, with its gravity; types do not change during an
// update.
class TypeCache
{
public:
    const CParticleType* Get(int32_t id)
    {
        if (id != m_id) {
            m_id = id;
            m_type = ParticleType_Get(id);
            if (m_type != nullptr)
                m_gravity = Gravity(*m_type);
        }
        return m_type;
    }
    const Gravity& GravityOf() const { return m_gravity; }

private:
    int32_t m_id = std::numeric_limits<int32_t>::min();
    const CParticleType* m_type = nullptr;
    Gravity m_gravity;
};

// Ages, spawns and removes the dead, and moves and grows the survivors, in
// one pass that keeps birth order. Spawns may land in this very list (slot
// 0) and move its storage, so particles are reached by index; those born
// during the pass are visited by it too, a generation at a time. A chain
// that comes back to a type it passed (lifetime 1 dying into its own kind,
// two types stepping into each other) would never end, so a pass visits at
// most as many generations as there are type slots, which every chain of
// distinct types fits in; the rest wait for the next update.
void Particle_AgeAndSpawn(int32_t system, std::vector<CParticle>& list)
{
    const int32_t generations = std::max(ParticleType_TableLength(), 1);
    size_t kept = 0;
    size_t i = 0;
    TypeCache types;
    for (int32_t generation = 0; generation < generations && i < list.size(); ++generation) {
        for (const size_t end = list.size(); i < end; ++i) {
            CParticle* p = &list[i];
            const CParticleType* t = types.Get(p->type);
            if (++p->age >= p->lifetime) {
                if (t != nullptr && t->deathNumber != 0)
                    SpawnOnDeath(system, p->x, p->y, *t);
                continue;
            }
            if (t != nullptr) {
                if (t->stepNumber != 0) {
                    SpawnOnStep(system, p->x, p->y, p->type, *t);
                    p = &list[i];
                }
                Particle_Move(*p, *t, types.GravityOf());
                Grow(*p, *t);
            }
            if (kept != i)
                list[kept] = *p;
            ++kept;
        }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(i));
}

void UpdateSystem(int32_t id, CParticleSystem& s)
{
    // Spawns go to slot 0, which exists while any slot does: the slot array
    // does not change during the update.
    for (size_t i = 0; i < s.emitters.size(); ++i) {
        Particle_AgeAndSpawn(id, s.emitters[i].particles);
        const CParticleEmitter& e = s.emitters[i];
        if (e.exists && e.mode != PART_EMITTER_BURST && e.number != 0)
            ParticleEmitter_Burst(id, static_cast<int32_t>(i), e.type, e.number);
    }
}

void RaisePendingErrors()
{
    if (!s_selfSpawnPending)
        return;
    s_selfSpawnPending = false;
    ReportError("Error: a particle cannot spawn another of the same type");
}
} // namespace

float Particle_RandomInRange(float a, float b, int32_t distribution)
{
    if (!(b - a > 0.0f))
        return a;
    double x = 0.0;
    switch (distribution) {
    case PART_DISTRIBUTION_GAUSSIAN:
        x = NormalSample() + 3.0;
        break;
    case PART_DISTRIBUTION_INVGAUSSIAN:
        x = NormalSample();
        if (x < 0.0)
            x += 6.0;
        break;
    default:
        return a + UnitRandom() * (b - a);
    }
    return a + static_cast<float>(x / 6.0) * (b - a);
}

void Particle_Create(int32_t system, float x, float y, int32_t type, int32_t number)
{
    CreateAt(system, x, y, type, number, nullptr);
}

void Particle_CreateColour(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t number)
{
    CreateAt(system, x, y, type, number, &colour);
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleEmitter* e = ParticleEmitter_Get(system, emitter);
    if (e == nullptr)
        return;
    if (number < 0) {
        if (Random_Int(number) != 0)
            return;
        number = 1;
    }
    // A missing type makes nothing: a record without a type would only
    // wait to die.
    const CParticleType* t = ParticleType_Get(type);
    if (number == 0 || t == nullptr)
        return;
    BurstInto(*e, type, *t, number);
}

void ParticleSystem_Update(int32_t system)
{
    if (CParticleSystem* s = ParticleSystem_Get(system))
        UpdateSystem(system, *s);
    RaisePendingErrors();
}

void ParticleSystem_UpdateAll()
{
    ProfilerScope scope(PROFILER_GROUP_RUNNER, PROFILER_MARKER_PARTICLE_UPDATE);
    for (int32_t id = 0; id < ParticleSystem_TableLength(); ++id) {
        CParticleSystem* s = ParticleSystem_Get(id);
        if (s != nullptr && s->automaticUpdate)
            UpdateSystem(id, *s);
    }
    RaisePendingErrors();
}
