/*
 * Pins the generator's output for a known seed and checks that a saved state replays the same
 * numbers. The generator is shared by the process, so each test seeds it before drawing, and the
 * fixture holds the earlier state in m_saved meanwhile.
 */
#include "base/support/Random.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Restores the process-wide generator after each test.
class Random : public ::testing::Test
{
protected:
    void SetUp() override { Random_GetState(&m_saved); }
    void TearDown() override { Random_SetState(&m_saved); }

private:
    RandomState m_saved{};
};

TEST_F(Random, SeedOneGivesFixedSequence)
{
    EXPECT_EQ(Random_SetSeed(1), 1u);
    RandomState state{};
    Random_GetState(&state);
    EXPECT_EQ(state.seed, 1u);
    EXPECT_EQ(state.index, 0u);
    EXPECT_EQ(state.words[0], 41u); // (1 * 214013 + 2531011) >> 16
    // Each word feeds the next after its shift: (41 * 214013 + 2531011) >> 16 is 172.
    EXPECT_EQ(state.words[1], 172u);

    EXPECT_EQ(Random_Next(), 0xAE0B7C02u);
    EXPECT_EQ(Random_Next(), 0x97CDD7C5u);
    Random_SetSeed(1);
    EXPECT_EQ(Random_Next(), 0xAE0B7C02u);
    EXPECT_EQ(Random_Next(), 0x97CDD7C5u);
}

TEST_F(Random, RestoredStateRepeatsTheSequence)
{
    Random_SetSeed(12345);
    Random_Next();
    RandomState state{};
    Random_GetState(&state);
    uint32_t first[20];
    for (uint32_t& v : first)
        v = Random_Next(); // crosses the wrap of the index
    Random_SetState(&state);
    for (uint32_t v : first)
        EXPECT_EQ(Random_Next(), v);
    RandomState after{};
    Random_GetState(&after);
    EXPECT_EQ(after.seed, 12345u);
}

TEST_F(Random, IntAndRealStayInRange)
{
    Random_SetSeed(99);
    for (int n : {1, 7, -7, 1000, INT_MAX, INT_MIN}) {
        // Widened before negating, because -INT_MIN does not fit an int.
        const long long magnitude = n < 0 ? -static_cast<long long>(n) : n;
        for (int i = 0; i < 200; ++i) {
            const int v = Random_Int(n);
            ASSERT_GE(v, 0) << n;
            ASSERT_LT(v, magnitude) << n;
        }
    }
    // Peeks at the coming number: it draws once and puts the state back, so the real sequence has
    // not moved when Random_Int(0) is called.
    const uint32_t next = [] {
        RandomState state{};
        Random_GetState(&state);
        const uint32_t v = Random_Next();
        Random_SetState(&state);
        return v;
    }();
    EXPECT_EQ(Random_Int(0), 0);
    EXPECT_EQ(Random_Next(), next); // 0 draws nothing
    for (int i = 0; i < 1000; ++i) {
        const double r = Random_Real(3.0);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 3.0);
    }
}

TEST_F(Random, RestoredIndexStaysWithinTheState)
{
    Random_SetSeed(5);
    RandomState state{};
    Random_GetState(&state);
    // An index past the 16 words is reduced when the state is set, 19 to 3, so the draw at the end
    // starts from a word that exists.
    state.index = 16 + 3;
    Random_SetState(&state);
    Random_GetState(&state);
    EXPECT_EQ(state.index, 3u);
    Random_Next();
}

} // namespace
