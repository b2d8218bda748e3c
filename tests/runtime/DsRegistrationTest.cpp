/*
 * Checks the general, list and map builtin tables by position and name. For each table the row
 * count is asserted first, so the indexed reads after it stay inside the table. The list table is
 * compared name by name, while the map table is checked at three positions and then scanned for
 * null functions and repeated names.
 */
#include "runtime/datastructures/Builtins_DsGeneral.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
// Registration order fixes builtin indices, so the rows are checked against
// the order scripts were compiled with.
TEST(DsRegistration, RowsFollowTheRegistrationOrder)
{
    ASSERT_EQ(g_DsGeneralBuiltinCount, 2);
    EXPECT_STREQ(g_DsGeneralBuiltins[0].name, "ds_set_precision");
    EXPECT_STREQ(g_DsGeneralBuiltins[1].name, "ds_exists");

    const char* listOrder[] = {"ds_list_create", "ds_list_destroy", "ds_list_clear", "ds_list_copy",
                               "ds_list_size", "ds_list_empty", "ds_list_add", "ds_list_insert",
                               "ds_list_replace", "ds_list_delete", "ds_list_find_index", "ds_list_find_value",
                               "ds_list_is_map", "ds_list_is_list", "ds_list_mark_as_list", "ds_list_mark_as_map",
                               "ds_list_sort", "ds_list_shuffle", "ds_list_write", "ds_list_read",
                               "ds_list_set", "ds_list_set_post", "ds_list_set_pre"};
    // Has to be fatal: the loop below runs to the table's count, and a longer table would read
    // past the 23 names in listOrder.
    ASSERT_EQ(g_DsListBuiltinCount, static_cast<int32_t>(std::size(listOrder)));
    for (int32_t i = 0; i < g_DsListBuiltinCount; ++i)
        EXPECT_STREQ(g_DsListBuiltins[i].name, listOrder[i]) << i;
    EXPECT_EQ(g_DsListBuiltins[6].argumentCount, -1);

    ASSERT_EQ(g_DsMapBuiltinCount, 32);
    EXPECT_STREQ(g_DsMapBuiltins[0].name, "ds_map_create");
    EXPECT_STREQ(g_DsMapBuiltins[25].name, "ds_map_find_last");
    EXPECT_STREQ(g_DsMapBuiltins[31].name, "ds_map_secure_save_buffer");
    std::set<std::string> names;
    for (int32_t i = 0; i < g_DsMapBuiltinCount; ++i)
    {
        EXPECT_NE(g_DsMapBuiltins[i].function, nullptr) << i;
        // insert().second is false for a name already in the set, so a duplicate fails at its
        // second row.
        EXPECT_TRUE(names.insert(g_DsMapBuiltins[i].name).second) << g_DsMapBuiltins[i].name;
    }
}
} // namespace
