// One frame of a particle system holding 100,000 live particles: the update
// (ageing, motion with gravity, size, colour and alpha over the life) and
// the draw into the vertex batch, CPU side only (no device: the flush drops
// the batch). The limit is a plain C++ loop applying the same motion
// (speed and direction increments, gravity, the step) to float arrays.
// Reports the ratio, particles per millisecond and the allocations of the
// timed frames, none in the steady frame. A second benchmark checks that
// creating particles takes time linear in their number.
#include "animation/particles/ParticleDraw.h"
#include "animation/particles/ParticleEmitters.h"
#include "animation/particles/ParticleLayers.h"
#include "animation/particles/ParticleSystems.h"
#include "animation/particles/ParticleTypes.h"
#include "animation/particles/ParticleUpdate.h"
#include "animation/particles/Particles.h"
#include "base/gamedata/GameData_Header.h"
#include "base/support/Random.h"
#include "bench/AllocationCount.h"
#include "bench/PairedTiming.h"
#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/VertexBatch.h"
#include "graphics/textures/BuiltinImages.h"
#include "graphics/textures/BuiltinImages_Table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t kParticles = 100000;
constexpr float kSpeedIncr = -0.001f, kDirIncr = 0.5f, kGravity = 0.02f, kGravityDir = 270.0f;
constexpr float kPi = 3.1415927f;

// The same motion on arrays of floats.
struct PlainParticles
{
    std::vector<float> x, y, speed, direction;

    explicit PlainParticles(const std::vector<CParticle>& from)
    {
        for (const CParticle& p : from) {
            x.push_back(p.x);
            y.push_back(p.y);
            speed.push_back(p.speed);
            direction.push_back(p.direction);
        }
    }

    void Move()
    {
        const float e = kGravityDir * kPi / 180.0f;
        const float gx = kGravity * std::cos(e), gy = kGravity * std::sin(e);
        for (size_t i = 0; i < x.size(); ++i) {
            const float s = std::max(speed[i] + kSpeedIncr, 0.0f);
            const float d = (direction[i] + kDirIncr) * kPi / 180.0f;
            const float vx = s * std::cos(d) + gx, vy = -(s * std::sin(d)) - gy;
            const float a = std::atan2(vy, vx) * 180.0f / kPi;
            const float nd = a <= 0.0f ? -a : 360.0f - a;
            direction[i] = nd - 360.0f * std::floor(nd / 360.0f);
            speed[i] = std::sqrt(vx * vx + vy * vy);
            const float r = direction[i] * kPi / 180.0f;
            x[i] += std::cos(r) * speed[i];
            y[i] -= std::sin(r) * speed[i];
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(y.data());
    }
};

void BM_ParticleFrame(benchmark::State& state)
{
    g_fFormat2 = true;
    Particle_Reset();
    Random_SetSeed(1);
    EmbeddedImage_Register(BuiltinImages_Table());
    Particle_CreateTextures();
    RenderStateManager::Reset();

    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 1);
    ParticleType_SetLife(type, 1000000000, 1000000000);
    ParticleType_SetSpeed(type, 1.0f, 3.0f, kSpeedIncr, 0.0f);
    ParticleType_SetDirection(type, 0.0f, 360.0f, kDirIncr, 0.0f);
    ParticleType_SetGravity(type, kGravity, kGravityDir);
    ParticleType_SetOrientation(type, 0.0f, 360.0f, 1.0f, 0.0f, false);
    ParticleType_SetSize(type, 0.2f, 0.5f, -0.00001f, 0.0f);
    ParticleType_SetColour2(type, 0x40C0FF, 0x2040FF);
    ParticleType_SetAlpha2(type, 1.0f, 0.2f);
    const int32_t system = ParticleSystem_Create(-1, true);
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, 0.0f, 640.0f, 0.0f, 480.0f, 0, 0);
    ParticleEmitter_Burst(system, emitter, type, kParticles);

    PlainParticles plain(ParticleSystem_Get(system)->emitters.front().particles);
    const auto frame = [system] {
        ParticleSystem_Update(system);
        ParticleSystem_Draw(system, 0xFFFFFF, 1.0f);
        Graphics::Flush();
        Graphics_EndFrameBatchStats();
    };
    frame(); // grows the batch once

    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] { plain.Move(); });
        timing.Subject([&] {
            AllocationScope counting;
            frame();
        });
    }
    timing.Report(state, "plain", "particles", kParticles);
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount_Take()) / frames;
    // particles_ns is the time of one particle in a frame.
    const double perParticle = state.counters["particles_ns"];
    state.counters["particles_per_ms"] = perParticle > 0.0 ? 1e6 / perParticle : 0.0;
    state.counters["live"] = ParticleSystem_ParticleCount(system);
    Particle_FreeAll();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// part_particles_create of 1,000,000 particles into an empty system beside
// ten creations of 100,000, each into its own empty system: the same
// particles in all, so a ratio near 1 shows creation linear in the count
// (under 2 is the bar; growth by a fixed step made it about 10 and more).
constexpr int32_t kSmallBatch = 100000, kSmallBatches = 10, kLargeBatch = kSmallBatch * kSmallBatches;

std::vector<int32_t> FreshSystems(int32_t count, int32_t& type)
{
    Particle_Reset();
    type = ParticleType_Create();
    std::vector<int32_t> systems;
    for (int32_t i = 0; i < count; ++i)
        systems.push_back(ParticleSystem_Create(-1, true));
    return systems;
}

void BM_ParticleCreation(benchmark::State& state)
{
    g_fFormat2 = true;
    Random_SetSeed(1);
    PairedTiming timing;
    for (auto _ : state) {
        int32_t type = 0;
        std::vector<int32_t> systems = FreshSystems(kSmallBatches, type);
        timing.Baseline([&] {
            for (const int32_t system : systems)
                Particle_Create(system, 320.0f, 240.0f, type, kSmallBatch);
        });
        systems = FreshSystems(1, type);
        timing.Subject([&] { Particle_Create(systems.front(), 320.0f, 240.0f, type, kLargeBatch); });
        state.counters["live"] = ParticleSystem_ParticleCount(systems.front());
    }
    timing.Report(state, "tenfold_100k", "one_1m", kLargeBatch);
    // Per-particle nanoseconds over a million particles read as the
    // milliseconds of the whole creation.
    state.counters["tenfold_100k_ms"] = state.counters["tenfold_100k_ns"].value;
    state.counters["one_1m_ms"] = state.counters["one_1m_ns"].value;
    Particle_Reset();
}
BENCHMARK(BM_ParticleCreation)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
