/*
 * Produces ready-made effects such as explosions, smoke and rain from particles in two shared
 * systems, one below and one above. Effect_Create makes the systems and a fixed table of types
 * when they are missing, computes a speed factor, and passes both to the function for the
 * requested kind. That function rewrites the settings of its types on each call and then creates
 * the particles, so the settings follow the current frame rate. The ids of systems and types are
 * kept between calls until Effect_Reset forgets them.
 */
#include "animation/particles/ParticleEffects.h"

#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "animation/particles/ParticleUpdate.h"
#include "base/gamedata/GameData_Header.h"
#include "base/support/Random.h"
#include "base/time/FrameClock.h"
#include "base/time/FrameTiming.h"
#include "world/rooms/CRoom.h"
#include "world/rooms/Room_Current.h"
#include "world/rooms/Room_Table.h"

#include <algorithm>
#include <cmath>

namespace
{
// Types in creation order: explosion (A and B for each size), ring,
// ellipse, firework (only the middle one is used), smoke, rising smoke,
// star, spark, flare, cloud (three sizes each), rain, snow.
enum EffectType : int32_t
{
    // Each value is the first slot of its group, to which the size index 0 to 2 is added.
    // Explosions take two slots per size, so the large one uses 4 and 5. The firework, rain and
    // snow use one slot for all sizes.
    TYPE_EXPLOSION = 0,
    TYPE_RING = 6,
    TYPE_ELLIPSE = 9,
    TYPE_FIREWORK = 13,
    TYPE_SMOKE = 15,
    TYPE_SMOKE_RISING = 18,
    TYPE_STAR = 21,
    TYPE_SPARK = 24,
    TYPE_FLARE = 27,
    TYPE_CLOUD = 30,
    TYPE_RAIN = 33,
    TYPE_SNOW = 34,
    TYPE_COUNT = 35,
};

// Built-in shapes the effects draw.
enum EffectShape : int32_t
{
    SHAPE_LINE = 3,
    SHAPE_STAR = 4,
    SHAPE_RING = 6,
    SHAPE_FLARE = 8,
    SHAPE_SPARK = 9,
    SHAPE_EXPLOSION = 10,
    SHAPE_SNOW = 13,
};

constexpr float kNormalRate = 30.0f;
constexpr float kRoomSpread = 1.2f;

int32_t s_systems[2] = {-1, -1}; // below, above
bool s_typesMade = false;
// Type ids by slot, meaningful only while s_typesMade is set.
int32_t s_types[TYPE_COUNT] = {};

struct Range
{
    float min, max;
};

// Settings written against one speed factor: speeds and increments per
// step scale with it, lives in steps scale against it.
class Tuner
{
public:
    explicit Tuner(float factor) : m_f(factor) {}

    float F() const { return m_f; }
    // A number of steps: rounded to the nearest, ties to even.
    int32_t Steps(float n) const
    {
        // A life of 25 steps at factor 0.5 becomes 50, so the effect lasts as long in seconds when
        // twice as many steps run.
        const float steps = std::nearbyint(n / m_f);
        // The bounds are the largest floats that fit an int32_t, which keeps the cast defined; NaN
        // is taken out first because clamp would let it through.
        return std::isnan(steps) ? 0 : static_cast<int32_t>(std::clamp(steps, -2147483520.0f, 2147483520.0f));
    }
    void Life(int32_t type, Range life) const { ParticleType_SetLife(type, Steps(life.min), Steps(life.max)); }
    void Speed(int32_t type, Range speed, float incr) const
    {
        // At factor 0.5 a speed of 4 becomes 2 per step, covering the same distance over the
        // doubled life.
        ParticleType_SetSpeed(type, speed.min * m_f, speed.max * m_f, incr * m_f, 0.0f);
    }
    void Size(int32_t type, Range size, float incr) const
    {
        // The starting size is independent of the step rate, so only the growth is scaled.
        ParticleType_SetSize(type, size.min, size.max, incr * m_f, 0.0f);
    }

private:
    float m_f;
};

void Orient(int32_t type)
{
    ParticleType_SetOrientation(type, 0.0f, 360.0f, 0.0f, 0.0f, false);
}

void Direction(int32_t type, float min, float max)
{
    ParticleType_SetDirection(type, min, max, 0.0f, 0.0f);
}

// Checks each system on every effect, so one destroyed elsewhere is made again. The pair is
// persistent and shared by all effects.
void EnsureSystems()
{
    const bool layers = g_fFormat2;
    // A larger depth lies further back, so index 0 draws behind and index 1 in front; the values
    // depend on whether the game uses layers.
    const float depths[2] = {layers ? 50.0f : 100000.0f, layers ? -15000.0f : -100000.0f};
    for (int i = 0; i < 2; ++i) {
        if (ParticleSystem_Exists(s_systems[i]))
            continue;
        // Outside layer mode this stays -1 and is tried again next time.
        s_systems[i] = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(s_systems[i], depths[i]);
    }
}

// Makes the whole table at once, so later code can index any slot. The types are blank here; each
// effect function writes its own settings.
void EnsureTypes()
{
    if (s_typesMade)
        return;
    for (int32_t& type : s_types)
        type = ParticleType_Create();
    s_typesMade = true;
}

// The first four values and the life shape the flying particles; the burst values give the growth
// and life of the single cloud in the centre.
struct ExplosionSize
{
    float size, incr, speed, speedIncr;
    Range life;
    float burstIncr, burstLife;
};
constexpr ExplosionSize kExplosion[3] = {
    {0.1f, 0.05f, 2.0f, -0.1f, {10, 15}, 0.1f, 15},
    {0.3f, 0.1f, 4.0f, -0.18f, {12, 17}, 0.2f, 17},
    {0.4f, 0.2f, 7.0f, -0.2f, {15, 20}, 0.4f, 20},
};

// Combines 20 coloured particles flying out in all directions, slowing as they go, with one black
// particle that stays in place and grows faster. Both fade to nothing.
void Explosion(int32_t system, const Tuner& tune, int32_t size, float x, float y, uint32_t colour)
{
    const ExplosionSize& e = kExplosion[size];
    const int32_t a = s_types[TYPE_EXPLOSION + 2 * size];
    ParticleType_SetShape(a, SHAPE_EXPLOSION);
    tune.Size(a, {e.size, e.size}, e.incr);
    Orient(a);
    Direction(a, 0.0f, 360.0f);
    tune.Speed(a, {e.speed, e.speed}, e.speedIncr);
    ParticleType_SetAlpha2(a, 0.6f, 0.0f);
    tune.Life(a, e.life);
    Particle_CreateColour(system, x, y, a, colour, 20);
    const int32_t burst = s_types[TYPE_EXPLOSION + 2 * size + 1];
    ParticleType_SetShape(burst, SHAPE_EXPLOSION);
    tune.Size(burst, {e.size, e.size}, e.burstIncr);
    Orient(burst);
    ParticleType_SetAlpha2(burst, 0.8f, 0.0f);
    tune.Life(burst, {e.burstLife, e.burstLife});
    Particle_CreateColour(system, x, y, burst, 0, 1);
}

void Ring(int32_t system, const Tuner& tune, int32_t size, float x, float y, uint32_t colour, bool ellipse)
{
    constexpr float kRingIncr[3] = {0.15f, 0.25f, 0.4f};
    constexpr float kEllipseIncr[3] = {0.2f, 0.35f, 0.6f};
    constexpr Range kLife[3] = {{10, 12}, {13, 15}, {18, 20}};
    const int32_t type = s_types[(ellipse ? TYPE_ELLIPSE : TYPE_RING) + size];
    ParticleType_SetShape(type, SHAPE_RING);
    ParticleType_SetAlpha2(type, 1.0f, 0.0f);
    // Starts at size 0 and only grows. The small ring gains 0.15 a step for 10 to 12 steps, ending
    // near 1.5 to 1.8 times the 64-pixel shape, about 96 to 115 pixels across.
    tune.Size(type, {0.0f, 0.0f}, ellipse ? kEllipseIncr[size] : kRingIncr[size]);
    tune.Life(type, kLife[size]);
    // Halving the height is what turns the ring shape into an ellipse.
    if (ellipse)
        ParticleType_SetScale(type, 1.0f, 0.5f);
    Particle_CreateColour(system, x, y, type, colour, 1);
}

void Firework(int32_t system, const Tuner& tune, int32_t size, float x, float y, uint32_t colour)
{
    constexpr float kTopSpeed[3] = {3.0f, 6.0f, 8.0f};
    constexpr Range kLife[3] = {{15, 25}, {20, 30}, {30, 40}};
    constexpr float kGravity[3] = {0.1f, 0.15f, 0.17f};
    constexpr int32_t kCount[3] = {75, 150, 250};
    // All three sizes share this type, so size-dependent settings must be written again before the
    // particles are created.
    const int32_t type = s_types[TYPE_FIREWORK];
    ParticleType_SetShape(type, SHAPE_FLARE);
    tune.Size(type, {0.1f, 0.2f}, 0.0f);
    // The wide speed range fills the burst from its centre outwards instead of leaving a hollow
    // ring.
    tune.Speed(type, {0.5f, kTopSpeed[size]}, 0.0f);
    Direction(type, 0.0f, 360.0f);
    ParticleType_SetAlpha2(type, 1.0f, 0.4f);
    tune.Life(type, kLife[size]);
    ParticleType_SetGravity(type, kGravity[size] * tune.F(), 270.0f);
    Particle_CreateColour(system, x, y, type, colour, kCount[size]);
}

void Smoke(int32_t system, const Tuner& tune, int32_t size, float x, float y, uint32_t colour, bool rising)
{
    constexpr Range kSize[3] = {{0.2f, 0.4f}, {0.4f, 0.7f}, {0.4f, 1.0f}};
    constexpr float kLife[3] = {25, 30, 50};
    constexpr int32_t kCount[3] = {6, 11, 16};
    constexpr int32_t kSpread[3] = {5, 15, 30};
    constexpr Range kRise[3] = {{3, 4}, {5, 6}, {6, 7}};
    const int32_t type = s_types[(rising ? TYPE_SMOKE_RISING : TYPE_SMOKE) + size];
    ParticleType_SetShape(type, SHAPE_EXPLOSION);
    ParticleType_SetAlpha2(type, 0.4f, 0.0f);
    tune.Size(type, kSize[size], -0.01f);
    tune.Life(type, {kLife[size], kLife[size]});
    if (rising) {
        // Direction 90 is straight up. Plain smoke gets no speed and stays where it appears.
        Direction(type, 90.0f, 90.0f);
        tune.Speed(type, kRise[size], 0.0f);
    }
    const int32_t s = kSpread[size];
    for (int32_t i = 0; i < kCount[size]; ++i) {
        // Each offset lies around the centre by up to the spread, about 5 pixels either way for
        // the small size. Swapping the two draws would change the positions a given random seed
        // produces.
        const int32_t dy = Random_Int(2 * s); // the y offset is drawn first
        const int32_t dx = Random_Int(2 * s);
        const auto spread = static_cast<float>(s);
        Particle_CreateColour(system, x - spread + static_cast<float>(dx), y - spread + static_cast<float>(dy), type,
                              colour, 1);
    }
}

void Sparkle(int32_t system, const Tuner& tune, int32_t kind, int32_t size, float x, float y, uint32_t colour)
{
    constexpr float kStarMin[3] = {0.4f, 0.75f, 1.2f};
    constexpr float kStarMax[3] = {0.3f, 0.75f, 1.2f}; // the small star's maximum is below its minimum
    constexpr float kSize[3] = {0.4f, 0.75f, 1.2f};
    // The shrink matches the life so the nominal size reaches 0 at the end: 0.4 less 20 times
    // 0.02, 0.75 less 25 times 0.03, and 1.2 less 30 times 0.04.
    constexpr float kIncr[3] = {-0.02f, -0.03f, -0.04f};
    constexpr float kLife[3] = {20, 25, 30};
    const bool star = kind == EFFECT_STAR;
    // A kind that is neither star nor spark is treated as a flare; Effect_Create passes only these
    // three.
    const int32_t base = star ? TYPE_STAR : kind == EFFECT_SPARK ? TYPE_SPARK : TYPE_FLARE;
    const int32_t type = s_types[base + size];
    ParticleType_SetShape(type, star ? SHAPE_STAR : kind == EFFECT_SPARK ? SHAPE_SPARK : SHAPE_FLARE);
    tune.Size(type, star ? Range{kStarMin[size], kStarMax[size]} : Range{kSize[size], kSize[size]}, kIncr[size]);
    Orient(type);
    tune.Life(type, {kLife[size], kLife[size]});
    Particle_CreateColour(system, x, y, type, colour, 1);
}

void Cloud(int32_t system, const Tuner& tune, int32_t size, float x, float y, uint32_t colour)
{
    constexpr float kSize[3] = {2.0f, 4.0f, 8.0f};
    const int32_t type = s_types[TYPE_CLOUD + size];
    ParticleType_SetShape(type, SHAPE_EXPLOSION);
    tune.Size(type, {kSize[size], kSize[size]}, 0.0f);
    ParticleType_SetScale(type, 1.0f, 0.5f);
    // Fades in to 0.3 at mid-life and out again, so clouds neither pop up nor vanish abruptly.
    ParticleType_SetAlpha3(type, 0.0f, 0.3f, 0.0f);
    tune.Life(type, {100, 100});
    Particle_CreateColour(system, x, y, type, colour, 1);
}

// Rain or snow over the whole current room, falling in from above it.
void Weather(int32_t system, const Tuner& tune, int32_t size, uint32_t colour, bool snow)
{
    // The position given to Effect_Create is not used here; without a current room there is no
    // area to cover and nothing is made.
    const CRoom* room = Run_CurrentRoom;
    if (room == nullptr)
        return;
    const auto width = static_cast<float>(room->m_width), height = static_cast<float>(room->m_height);
    constexpr int32_t kRain[3] = {2, 5, 9};
    constexpr int32_t kSnow[3] = {1, 3, 7};
    const int32_t type = s_types[snow ? TYPE_SNOW : TYPE_RAIN];
    if (snow) {
        ParticleType_SetShape(type, SHAPE_SNOW);
        tune.Size(type, {0.1f, 0.25f}, 0.0f);
        Orient(type);
        tune.Speed(type, {2.5f, 3.0f}, 0.0f);
        ParticleType_SetDirection(type, 240.0f, 300.0f, 0.0f, 20.0f);
        ParticleType_SetAlpha1(type, 0.6f);
    } else {
        ParticleType_SetShape(type, SHAPE_LINE);
        tune.Size(type, {0.2f, 0.3f}, 0.0f);
        // The relative flag turns the line with its direction of travel, so the streak points the
        // way the rain falls.
        ParticleType_SetOrientation(type, 0.0f, 0.0f, 0.0f, 0.0f, true);
        tune.Speed(type, {7.0f, 7.0f}, 0.0f);
        Direction(type, 260.0f, 260.0f);
        ParticleType_SetAlpha1(type, 0.4f);
    }
    // The life follows the room height so particles can cross it: in a room 480 high, rain lives
    // 96 steps at speed 7 and travels 672 pixels. Snow at its slowest covers 1.25 times the
    // height.
    const float life = height * (snow ? 0.5f : 0.2f);
    tune.Life(type, {life, life});
    const float left = snow ? -60.0f : 0.0f;
    // One call adds only these few particles, so lasting weather needs the effect created again
    // and again.
    const int32_t count = snow ? kSnow[size] : kRain[size];
    for (int32_t i = 0; i < count; ++i) {
        // In a room 1000 wide, rain starts between 0 and 1200 and snow between -60 and 1140. Rain
        // drifts left, so the extra width on the right keeps that side covered; snow drifts both
        // ways.
        const float x = width * static_cast<float>(Random_Real(1.0)) * kRoomSpread + left; // x is drawn first
        // Starts 10 to 30 pixels above the room, so particles enter from outside the top edge.
        const float y = static_cast<float>(Random_Real(20.0)) - 30.0f;
        Particle_CreateColour(system, x, y, type, colour, 1);
    }
}

// Sizes other than 0 and 2 become medium, so 7 and -1 both give 1. This keeps the three-entry
// tables above from being read out of range.
int32_t SizeIndex(int32_t size)
{
    return size == 0 ? 0 : size == 2 ? 2 : 1;
}
} // namespace

void Effect_Create(bool above, int32_t kind, float x, float y, int32_t size, uint32_t colour)
{
    // Systems and types must exist before the effect functions index them. They are made even when
    // the kind turns out to be unknown and creates no particles.
    EnsureSystems();
    EnsureTypes();
    const Tuner tune(Effect_SpeedFactor());
    const int32_t system = s_systems[above ? 1 : 0];
    const int32_t s = SizeIndex(size);
    switch (kind) {
    case EFFECT_EXPLOSION: return Explosion(system, tune, s, x, y, colour);
    case EFFECT_RING: return Ring(system, tune, s, x, y, colour, false);
    case EFFECT_ELLIPSE: return Ring(system, tune, s, x, y, colour, true);
    case EFFECT_FIREWORK: return Firework(system, tune, s, x, y, colour);
    case EFFECT_SMOKE: return Smoke(system, tune, s, x, y, colour, false);
    case EFFECT_SMOKE_RISING: return Smoke(system, tune, s, x, y, colour, true);
    case EFFECT_STAR:
    case EFFECT_SPARK:
    case EFFECT_FLARE: return Sparkle(system, tune, kind, s, x, y, colour);
    case EFFECT_CLOUD: return Cloud(system, tune, s, x, y, colour);
    case EFFECT_RAIN: return Weather(system, tune, s, colour, false);
    case EFFECT_SNOW: return Weather(system, tune, s, colour, true);
    default: return;
    }
}

// Removes the particles of both systems but keeps the systems and types for the next effect.
void Effect_Clear()
{
    for (int32_t system : s_systems)
        ParticleSystem_ClearParticles(system);
}

// Gives the scale for Tuner: 1 at up to 30 steps a second, smaller above that, so effects tuned
// for 30 keep their pace at higher rates.
float Effect_SpeedFactor()
{
    double target = 0.0;
    if (g_fFormat2)
        target = std::trunc(FrameClock_GetFPS(&g_GameClock));
    else
        target = Room_GetSpeed();
    const double measured = g_FrameTiming.measuredRate;
    // Both rates must exceed 30 for scaling to apply; the negated comparisons also send NaN to the
    // plain factor of 1.
    if (!(target > kNormalRate) || !(measured > kNormalRate))
        return 1.0f;
    const auto t = static_cast<float>(target), m = static_cast<float>(measured);
    // The target is used while the game nearly keeps up: 60 wanted and 58 measured gives 0.5. With
    // only 40 measured the ratio is 1.5, so the measured rate decides and gives 0.75.
    return t / m < 1.2f ? kNormalRate / t : kNormalRate / m;
}

// Gives -1 until an effect has made the system, and again after Effect_Reset.
int32_t Effect_System(bool above)
{
    return s_systems[above ? 1 : 0];
}

// Only forgets the ids and destroys nothing; the next Effect_Create makes new systems and types.
void Effect_Reset()
{
    s_systems[0] = s_systems[1] = -1;
    s_typesMade = false;
}
