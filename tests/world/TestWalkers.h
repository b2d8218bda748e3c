// Instances that walk 1 to 3 px a step on each axis over a square of whole
// positions, turning back at its edges: the moving crowd of the tests and
// benchmarks of collisions among moving instances.
#pragma once

#include "runtime/objects/CInstance.h"
#include "world/instances/InstanceMotion.h"

#include <cstdint>
#include <random>
#include <vector>

struct TestWalker
{
    CInstance* instance;
    int32_t x;
    int32_t y;
    int32_t vx;
    int32_t vy;
};

class TestWalkers
{
public:
    // count walkers at random places of [0, side] x [0, side]; make(x, y)
    // makes each one's instance there.
    template <typename Make>
    TestWalkers(int32_t count, int32_t side, uint32_t seed, Make&& make) : m_side(side)
    {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int32_t> pos(0, side);
        std::uniform_int_distribution<int32_t> speed(1, 3);
        for (int32_t i = 0; i < count; ++i)
        {
            TestWalker w{nullptr, pos(rng), pos(rng), speed(rng), speed(rng)};
            w.vx *= rng() % 2 == 0 ? 1 : -1;
            w.vy *= rng() % 2 == 0 ? 1 : -1;
            w.instance = make(static_cast<float>(w.x), static_cast<float>(w.y));
            m_walkers.push_back(w);
        }
    }

    // Moves the walker one step, its instance with it.
    void Step(TestWalker& w) const
    {
        Bounce(w.x, w.vx);
        Bounce(w.y, w.vy);
        Instance_SetPosition(w.instance, static_cast<float>(w.x), static_cast<float>(w.y));
    }

    std::vector<TestWalker>& All() { return m_walkers; }
    const std::vector<TestWalker>& All() const { return m_walkers; }

private:
    void Bounce(int32_t& p, int32_t& v) const
    {
        p += v;
        if (p < 0 || p > m_side)
        {
            v = -v;
            p += 2 * v;
        }
    }

    int32_t m_side;
    std::vector<TestWalker> m_walkers;
};
