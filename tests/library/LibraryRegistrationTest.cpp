/*
 * Registers the maths and miscellaneous groups into an emptied builtin table and checks what ends
 * up there under different format and store switches. A FormatAndStore object sets the two global
 * switches and a LibraryTable declared after it runs the registration, so the switches must be in
 * place first. The first test compares the table slot by slot with a fixed list, and the second
 * counts and looks up names when parts of that list are left out. Both work on process-wide state,
 * which the helper objects put back or clear when their scope ends.
 */
#include "tests/library/LibraryTestSupport.h"

#include <string>
#include <vector>

namespace
{
// One expected slot of the builtin table. Its position in kExpected matters as much as its
// contents, because it is compared with the slot of the same index.
struct Entry
{
    // Compared as text, so case and the @@ marks of a name such as @@array_set_owner@@ count.
    const char* name;
    // Compared literally with the registered count, -1 included. CallBuiltin does not consult this
    // count, so a wrong one shows up here and not in the tests that call the builtin.
    int32_t argumentCount;
};

// The maths group (kinds, methods and arrays; numbers; conversions and
// strings; geometry; weak references), then the miscellaneous group, in
// registration order, for second-format game data outside store builds.
const Entry kExpected[] = {
    {"is_bool", 1}, {"is_real", 1}, {"is_numeric", 1}, {"is_string", 1}, {"is_array", 1}, {"is_undefined", 1},
    {"is_int32", 1}, {"is_int64", 1}, {"is_ptr", 1}, {"is_struct", 1}, {"is_callable", 1}, {"zqAsm", 1},
    {"method", 2}, {"method_get_index", 1}, {"method_get_self", 1}, {"method_call", -1}, {"is_method", 1},
    {"is_nan", 1}, {"is_infinity", 1}, {"typeof", 1}, {"instanceof", 1}, {"is_instanceof", 2}, {"array_length", 1},
    {"array_length_1d", 1}, {"array_length_2d", 2}, {"array_height_2d", 1}, {"array_get", 2}, {"array_set", 3},
    {"array_set_pre", 3}, {"array_set_post", 3}, {"array_get_2D", 2}, {"array_set_2D", 3}, {"array_set_2D_pre", 3},
    {"array_set_2D_post", 3}, {"array_equals", 2}, {"array_create", -1}, {"array_copy", 5}, {"array_resize", 2},
    {"array_push", -1}, {"array_pop", 1}, {"array_shift", 1}, {"array_insert", -1}, {"array_delete", 3},
    {"array_sort", 2}, {"array_shuffle", -1}, {"array_shuffle_ext", -1}, {"array_first", 1}, {"array_last", 1},
    {"array_create_ext", 2}, {"array_find_index", -1}, {"array_get_index", -1}, {"array_contains", -1},
    {"array_contains_ext", -1}, {"array_any", -1}, {"array_all", -1}, {"array_foreach", -1}, {"array_reduce", -1},
    {"array_filter", -1}, {"array_filter_ext", -1}, {"array_map", -1}, {"array_map_ext", -1},
    {"array_copy_while", -1}, {"array_unique", -1}, {"array_unique_ext", -1}, {"array_reverse", -1},
    {"array_reverse_ext", -1}, {"array_concat", -1}, {"array_union", -1}, {"array_intersection", -1},
    {"@@array_set_owner@@", 1}, {"random", 1}, {"random_range", 2}, {"irandom", 1}, {"irandom_range", 2},
    {"random_set_seed", 1}, {"random_get_seed", 0}, {"randomize", 0}, {"randomise", 0}, {"abs", 1}, {"round", 1},
    {"floor", 1}, {"ceil", 1}, {"sign", 1}, {"frac", 1}, {"sqrt", 1}, {"sqr", 1}, {"exp", 1}, {"ln", 1}, {"log2", 1},
    {"log10", 1}, {"sin", 1}, {"cos", 1}, {"tan", 1}, {"arcsin", 1}, {"arccos", 1}, {"arctan", 1}, {"arctan2", 2},
    {"dsin", 1}, {"dcos", 1}, {"dtan", 1}, {"darcsin", 1}, {"darccos", 1}, {"darctan", 1}, {"darctan2", 2},
    {"degtorad", 1}, {"radtodeg", 1}, {"power", 2}, {"logn", 2}, {"min", -1}, {"max", -1}, {"mean", -1},
    {"median", -1}, {"choose", -1}, {"clamp", 3}, {"lerp", 3}, {"real", 1}, {"bool", 1}, {"string", -1},
    {"int64", 1}, {"ptr", 1}, {"string_format", 3}, {"chr", 1}, {"ansi_char", 1}, {"ord", 1}, {"string_length", 1},
    {"string_pos", 2}, {"string_pos_ext", 3}, {"string_last_pos", 2}, {"string_last_pos_ext", 3}, {"string_copy", 3},
    {"string_char_at", 2}, {"string_ord_at", 2}, {"string_byte_length", 1}, {"string_byte_at", 2},
    {"string_set_byte_at", 3}, {"string_delete", 3}, {"string_insert", 3}, {"string_lower", 1}, {"string_upper", 1},
    {"string_repeat", 2}, {"string_letters", 1}, {"string_digits", 1}, {"string_lettersdigits", 1},
    {"string_replace", 3}, {"string_replace_all", 3}, {"string_count", 2}, {"string_hash_to_newline", 1},
    {"string_ext", 2}, {"string_trim_start", 1}, {"string_trim_end", 1}, {"string_trim", 1},
    {"string_starts_with", 2}, {"string_ends_with", 2}, {"string_split", -1}, {"string_split_ext", -1},
    {"string_join", -1}, {"string_join_ext", -1}, {"string_concat", -1}, {"string_concat_ext", -1},
    {"string_foreach", -1}, {"point_distance", 4}, {"point_direction", 4}, {"lengthdir_x", 2}, {"lengthdir_y", 2},
    {"point_distance_3d", 6}, {"dot_product", 4}, {"dot_product_normalised", 4}, {"dot_product_normalized", 4},
    {"dot_product_3d", 6}, {"dot_product_3d_normalised", 6}, {"dot_product_3d_normalized", 6},
    {"math_set_epsilon", 1}, {"math_get_epsilon", 0}, {"angle_difference", 1}, {"weak_ref_create", 1},
    {"weak_ref_alive", 1}, {"weak_ref_any_alive", -1},
    {"event_inherited", 0}, {"event_perform", 2}, {"event_perform_async", 2}, {"event_user", 1},
    {"event_perform_object", 3}, {"external_define", -1}, {"external_call", -1}, {"external_free", 1},
    {"window_handle", 0}, {"window_device", 0}, {"show_debug_message", -1}, {"show_debug_message_ext", 2},
    {"show_debug_overlay", 1}, {"debug_event", -1}, {"debug_get_callstack", 0},
    {"gif_add_surface", 3}, {"gif_save", 2}, {"gif_save_buffer", 1}, {"gif_open", -1},
    {"alarm_set", 2},
    {"alarm_get", 1}, {"variable_global_exists", 1}, {"variable_global_get", 1}, {"variable_global_set", 2},
    {"variable_instance_exists", 2}, {"variable_instance_get", 2}, {"variable_instance_set", 3},
    {"variable_instance_get_names", 1}, {"variable_instance_names_count", 1}, {"variable_struct_exists", 2},
    {"variable_struct_get", 2}, {"variable_struct_set", 3}, {"variable_struct_set_pre", 3},
    {"variable_struct_set_post", 3}, {"variable_struct_get_names", 1}, {"variable_struct_names_count", 1},
    {"variable_struct_remove", 2}, {"variable_clone", -1}, {"variable_get_hash", 1}, {"struct_exists", 2},
    {"struct_get", 2}, {"struct_get_from_hash", 2}, {"struct_set", 3}, {"struct_set_from_hash", 3},
    {"struct_get_names", 1}, {"struct_names_count", 1}, {"struct_remove", 2}, {"struct_foreach", 2},
    {"static_get", 1}, {"static_set", 2}, {"gc_collect", 0}, {"gc_enable", 1}, {"gc_is_enabled", 0},
    {"gc_get_stats", 0}, {"gc_target_frame_time", 1}, {"gc_get_target_frame_time", 1},
    {"clipboard_has_text", 0}, {"clipboard_set_text", 1}, {"clipboard_get_text", 0},
    {"date_current_datetime", 0}, {"date_create_datetime", 6}, {"date_valid_datetime", 6}, {"date_inc_year", 2},
    {"date_inc_month", 2}, {"date_inc_week", 2}, {"date_inc_day", 2}, {"date_inc_hour", 2},
    {"date_inc_minute", 2}, {"date_inc_second", 2}, {"date_get_year", 1}, {"date_get_month", 1},
    {"date_get_week", 1}, {"date_get_day", 1}, {"date_get_hour", 1}, {"date_get_minute", 1},
    {"date_get_second", 1}, {"date_get_weekday", 1}, {"date_get_day_of_year", 1}, {"date_get_hour_of_year", 1},
    {"date_get_minute_of_year", 1}, {"date_get_second_of_year", 1}, {"date_year_span", 2},
    {"date_month_span", 2}, {"date_week_span", 2}, {"date_day_span", 2}, {"date_hour_span", 2},
    {"date_minute_span", 2}, {"date_second_span", 2}, {"date_compare_datetime", 2}, {"date_compare_date", 2},
    {"date_compare_time", 2}, {"date_date_of", 1}, {"date_time_of", 1}, {"date_datetime_string", 1},
    {"date_date_string", 1}, {"date_time_string", 1}, {"date_days_in_month", 1}, {"date_days_in_year", 1},
    {"date_leap_year", 1}, {"date_is_today", 1}, {"date_set_timezone", 1}, {"date_get_timezone", 0},
    {"game_set_speed", 2}, {"game_get_speed", 2}, {"extension_exists", 1}, {"extension_get_version", 1},
    {"extension_get_options", 1}, {"extension_get_option_count", 1}, {"extension_get_option_names", 1},
    {"extension_get_option_value", 2},
};

// Tells whether a name can be looked up in the table as it stands now, so the answer holds just
// for the LibraryTable alive at the call. Starting the id at -1 means a lookup that reports
// success without supplying an index still counts as not registered.
bool Registered(const char* name)
{
    int32_t id = -1;
    return Function_Find(name, id) && id >= 0;
}

// Uses the settings under which the whole of kExpected applies: second format on, store value 0.
// Inserting, removing or moving a builtin in either group shifts the later slots, so kExpected has
// to be edited at the same position.
TEST(LibraryRegistration, GroupsHoldTheirBuiltinsInOrder)
{
    // Must come before the table, whose constructor does the registering. Destruction runs the
    // other way round: the table is cleared first, then the switches get their old values back.
    const FormatAndStore settings(true, 0);
    LibraryTable table;
    // Fatal on purpose: the loop below runs to the table's count and uses the same index in
    // kExpected, so a longer table would read past the end of the list.
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(std::size(kExpected)));
    for (int32_t i = 0; i < g_BuiltinFunctionCount; ++i)
    {
        // Adds the expected name to each failure in this pass. After a misplaced entry many slots
        // fail, and the first name traced is where the order broke.
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, kExpected[i].name);
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, kExpected[i].argumentCount);
        // A name and count can match while the slot has no code behind it, so the pointer is
        // checked separately.
        EXPECT_NE(g_pBuiltinFunctions[i].function, nullptr);
    }
    // Aliases share one function.
    const auto function = [](const char* name)
    {
        // The id found by name is the index into g_pBuiltinFunctions, the same numbering the loop
        // above walks.
        int32_t id = -1;
        Function_Find(name, id);
        return g_pBuiltinFunctions[id].function;
    };
    // Comparing function pointers proves that two names run the same code, which equal argument
    // counts cannot show. If one of a pair is given its own function, its line here has to go.
    EXPECT_EQ(function("array_length"), function("array_length_1d"));
    EXPECT_EQ(function("randomize"), function("randomise"));
    EXPECT_EQ(function("dot_product_normalised"), function("dot_product_normalized"));
    EXPECT_EQ(function("dot_product_3d_normalised"), function("dot_product_3d_normalized"));
    // Sharing also crosses families: the instance getter and the struct getter are one function,
    // so a change to either name's behaviour changes both.
    EXPECT_EQ(function("variable_instance_get"), function("struct_get"));
    EXPECT_EQ(function("variable_struct_names_count"), function("struct_names_count"));
}

// Shows which builtins come and go with the switches. Each block builds its own settings and
// table, and leaving the block clears that table and restores the switches before the next
// registration.
TEST(LibraryRegistration, CollectorAndExternalBuiltinsDependOnFormatAndStore)
{
    // The full count, taken from kExpected so that adding an ordinary builtin needs no edit here.
    // Adding one that depends on a switch does change the 13 subtracted below.
    const size_t all = std::size(kExpected);
    {
        // First format in a store build, where both conditions take builtins away at once.
        const FormatAndStore settings(false, 1);
        LibraryTable table;
        // In kExpected 13 is the sum of the six gc_ entries, the three external_ entries and the
        // four gif_ entries: 6 + 3 + 4.
        EXPECT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(all - 13));
        // One name stands for each family left out; the count above covers the remaining members.
        EXPECT_FALSE(Registered("gc_collect"));
        EXPECT_FALSE(Registered("external_define"));
        EXPECT_FALSE(Registered("gif_open"));
        // A neighbour of the gc_ entries that must stay, showing that the miscellaneous group is
        // thinned out and not dropped.
        EXPECT_TRUE(Registered("variable_clone"));
    }
    {
        // Changing just the format while staying in a store build separates the two conditions:
        // the gc_ family returns with the second format, while the external_ family stays away
        // because of the store value.
        const FormatAndStore settings(true, 1);
        LibraryTable table;
        EXPECT_TRUE(Registered("gc_get_stats"));
        EXPECT_FALSE(Registered("external_call"));
    }
}
} // namespace
