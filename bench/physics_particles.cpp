// 20,000 particles of a physics world advanced by one world step (an empty
// library step, then the particles' removal pass, integration and bounds)
// against a plain loop doing the same integration over four float arrays.
// Ratio: world step over plain loop.
#include "bench/PairedTiming.h"
#include "tests/world/PhysicsTestRoom.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float kScale = 0.1f;
constexpr int32_t kParticles = 20000;
constexpr float kDt = 1.0f / 60;

struct PlainParticles
{
    std::vector<float> x, y, vx, vy;

    void Step(float gy, float dt)
    {
        const float dv = gy * dt;
        const size_t n = x.size();
        for (size_t i = 0; i < n; ++i) {
            vy[i] += dv;
            x[i] += vx[i] * dt;
            y[i] += vy[i] * dt;
        }
    }
};

void BM_ParticleStep(benchmark::State& state)
{
    PhysicsTestRoom room(kScale, 60, 1);
    PhysicsParticles& particles = room.World()->Particles();
    PlainParticles plain;
    for (int32_t i = 0; i < kParticles; ++i) {
        const b2Vec2 p(static_cast<float>(i % 200) * 0.15f, static_cast<float>(i / 200) * 0.15f);
        const b2Vec2 v(0.5f, 0.0f);
        particles.Create(0, p, v, ParticleColour{}, 0);
        plain.x.push_back(p.x);
        plain.y.push_back(p.y);
        plain.vx.push_back(v.x);
        plain.vy.push_back(v.y);
    }
    PairedTiming timing;
    for (auto _ : state) {
        timing.Baseline([&] {
            plain.Step(PHYSICS_DEFAULT_GRAVITY_Y, kDt);
            benchmark::DoNotOptimize(plain.y.data());
        });
        timing.Subject([&] { room.World()->Update(60, false); });
    }
    benchmark::DoNotOptimize(particles.Y()[kParticles - 1]);
    timing.Report(state, "plain", "world", kParticles);
}
BENCHMARK(BM_ParticleStep)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
