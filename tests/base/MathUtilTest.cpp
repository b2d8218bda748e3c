/*
 * Runs Math_WrapF over a table of value, modulus and expected result, and counts 32-bit units with
 * StrLen32. Each table row is a test of its own and prints as "a by b" when it fails.
 */
#include "base/support/MathUtil.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct WrapCase
{
    float a;
    float b;
    float expected;
    friend std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.a << " by " << c.b; }
};

class MathWrapF : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MathWrapF, WrapsIntoRange)
{
    const WrapCase c = GetParam();
    EXPECT_FLOAT_EQ(Math_WrapF(c.a, c.b), c.expected) << c.a << " wrapped by " << c.b;
}

// A negative value comes up into the range (-1 by 360 gives 359), a value equal to the modulus
// gives 0, and a modulus of zero or below returns the value unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, MathWrapF,
                         ::testing::Values(WrapCase{-1.0f, 360.0f, 359.0f}, WrapCase{5.0f, 0.0f, 5.0f},
                                           WrapCase{5.0f, -3.0f, 5.0f}, WrapCase{0.0f, 360.0f, 0.0f},
                                           WrapCase{359.5f, 360.0f, 359.5f}, WrapCase{360.0f, 360.0f, 0.0f},
                                           WrapCase{725.0f, 360.0f, 5.0f}, WrapCase{-720.0f, 360.0f, 0.0f},
                                           WrapCase{-0.25f, 1.0f, 0.75f}, WrapCase{7.5f, 2.5f, 0.0f}));

TEST(StrLen32, CountsUnitsBeforeTheTerminator)
{
    const uint32_t text[] = {'h', 0xE9, 0x1F600, 'o', 0, 'x', 0};
    const uint32_t empty[] = {0};
    EXPECT_EQ(StrLen32(text), 4u);
    EXPECT_EQ(StrLen32(empty), 0u);
}

} // namespace
