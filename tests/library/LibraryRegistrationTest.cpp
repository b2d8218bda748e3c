#include "tests/library/LibraryTestSupport.h"

#include <string>
#include <vector>

namespace
{
struct Entry
{
    const char* name;
    int32_t argumentCount;
};

// The maths group's numeric and geometry runs, then the miscellaneous
// group's event, alarm and game-speed runs, in registration order.
const Entry kExpected[] = {
    {"random", 1}, {"random_range", 2}, {"irandom", 1}, {"irandom_range", 2}, {"random_set_seed", 1},
    {"random_get_seed", 0}, {"randomize", 0}, {"randomise", 0}, {"abs", 1}, {"round", 1}, {"floor", 1},
    {"ceil", 1}, {"sign", 1}, {"frac", 1}, {"sqrt", 1}, {"sqr", 1}, {"exp", 1}, {"ln", 1}, {"log2", 1},
    {"log10", 1}, {"sin", 1}, {"cos", 1}, {"tan", 1}, {"arcsin", 1}, {"arccos", 1}, {"arctan", 1},
    {"arctan2", 2}, {"dsin", 1}, {"dcos", 1}, {"dtan", 1}, {"darcsin", 1}, {"darccos", 1}, {"darctan", 1},
    {"darctan2", 2}, {"degtorad", 1}, {"radtodeg", 1}, {"power", 2}, {"logn", 2}, {"min", -1}, {"max", -1},
    {"mean", -1}, {"median", -1}, {"choose", -1}, {"clamp", 3}, {"lerp", 3},
    {"point_distance", 4}, {"point_direction", 4}, {"lengthdir_x", 2}, {"lengthdir_y", 2},
    {"point_distance_3d", 6}, {"dot_product", 4}, {"dot_product_normalised", 4}, {"dot_product_normalized", 4},
    {"dot_product_3d", 6}, {"dot_product_3d_normalised", 6}, {"dot_product_3d_normalized", 6},
    {"math_set_epsilon", 1}, {"math_get_epsilon", 0}, {"angle_difference", 1},
    {"event_inherited", 0}, {"event_perform", 2}, {"event_perform_async", 2}, {"event_user", 1},
    {"event_perform_object", 3}, {"alarm_set", 2}, {"alarm_get", 1}, {"game_set_speed", 2},
    {"game_get_speed", 2},
};

TEST(LibraryRegistration, GroupsHoldTheirBuiltinsInOrder)
{
    LibraryTable table;
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(std::size(kExpected)));
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
    {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, kExpected[i].name);
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, kExpected[i].argumentCount);
        EXPECT_NE(g_pBuiltinFunctions[i].function, nullptr);
    }
    // Aliases share one function.
    const auto function = [](const char* name)
    {
        int32_t id = -1;
        Function_Find(name, id);
        return g_pBuiltinFunctions[id].function;
    };
    EXPECT_EQ(function("randomize"), function("randomise"));
    EXPECT_EQ(function("dot_product_normalised"), function("dot_product_normalized"));
    EXPECT_EQ(function("dot_product_3d_normalised"), function("dot_product_3d_normalized"));
}
} // namespace
