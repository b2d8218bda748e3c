/*
 * Checks two groups of script builtins in two ways: the table they register, row by row against a
 * fixed list, and what they do when called by name. GroupBuiltins registers both groups together,
 * and its Call looks a name up in that table, packs the arguments and runs the function. Two
 * fixtures build on it, one with a real main window and one with a single loaded sprite. The
 * function table, window state, display settings and debug flags are globals, so whatever changes
 * them here clears them or puts the old value back afterwards.
 */
#include "platform/system/Builtins_Display.h"
#include "graphics/backend/DisplaySettings.h"
#include "runner/registration/Code_RegistrationGroups.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/sprites/Sprite.h"
#include "graphics/textures/Builtins_Textures.h"
#include "graphics/textures/ImagePNG.h"
#include "graphics/textures/TextureLoadManager.h"
#include "host/window/HostWindow.h"
#include "platform/window/GameWindow.h"
#include "platform/window/MainWindow.h"
#include "base/window/MainWindowState.h"
#include "runtime/registry/Code_Function.h"
#include "base/options/Options.h"
#include "runtime/code/ValueConversion.h"
#include "tests/graphics/sprites/SpriteFile.h"
#include "tests/support/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace
{

// One expected row. Its place in the array is the expected position, so rows cannot be sorted or
// grouped differently without failing the test.
struct ExpectedBuiltin
{
    // Compared as text, so case and spelling must match exactly.
    const char* name;
    // The number that is registered, which need not be the number a builtin can handle:
    // display_reset is listed with 1 but takes a second argument in a test below.
    int32_t argumentCount;
};

// The two groups as the game code's builtin indices expect them: position,
// name and registered argument count (-1: any number).
const ExpectedBuiltin kGraphicGroup[] = {
    {"display_get_width", 0},
    {"display_get_height", 0},
    {"display_get_frequency", 0},
    {"display_get_orientation", 0},
    {"display_reset", 1},
    {"display_mouse_get_x", 0},
    {"display_mouse_get_y", 0},
    {"display_mouse_set", 2},
    {"draw_enable_drawevent", 1},
    {"display_set_windows_alternate_sync", 1},
    {"display_set_ui_visibility", 1},
    {"display_set_timing_method", 1},
    {"display_get_timing_method", 0},
    {"display_set_sleep_margin", 1},
    {"display_get_sleep_margin", 0},
    {"window_set_visible", 1},
    {"window_get_visible", 0},
    {"window_set_fullscreen", 1},
    {"window_get_fullscreen", 0},
    {"window_set_showicons", 1},
    {"window_get_showicons", 0},
    {"window_set_stayontop", 1},
    {"window_get_stayontop", 0},
    {"window_set_sizeable", 1},
    {"window_get_sizeable", 0},
    {"window_set_showborder", 1},
    {"window_get_showborder", 0},
    {"window_set_caption", 1},
    {"window_get_caption", 0},
    {"window_set_cursor", 1},
    {"window_get_cursor", 0},
    {"window_set_color", 1},
    {"window_set_colour", 1},
    {"window_get_color", 0},
    {"window_get_colour", 0},
    {"window_set_min_width", 1},
    {"window_set_max_width", 1},
    {"window_set_min_height", 1},
    {"window_set_max_height", 1},
    {"window_set_position", 2},
    {"window_set_size", 2},
    {"window_set_rectangle", 4},
    {"window_center", 0},
    {"window_default", 0},
    {"window_get_x", 0},
    {"window_get_y", 0},
    {"window_get_width", 0},
    {"window_get_height", 0},
    {"window_get_visible_rects", 4},
    {"window_mouse_get_x", 0},
    {"window_mouse_get_y", 0},
    {"window_mouse_set", 2},
    {"window_view_mouse_get_x", 1},
    {"window_view_mouse_get_y", 1},
    {"window_view_mouse_set", 3},
    {"window_views_mouse_get_x", 0},
    {"window_views_mouse_get_y", 0},
    {"window_views_mouse_set", 2},
    {"screen_save", 1},
    {"screen_save_part", 5},
    {"draw_getpixel", 2},
    {"draw_getpixel_ext", 2},
    {"draw_set_color", 1},
    {"draw_set_colour", 1},
    {"draw_set_alpha", 1},
    {"draw_get_color", 0},
    {"draw_get_colour", 0},
    {"draw_get_alpha", 0},
    {"make_color_rgb", 3},
    {"make_colour_rgb", 3},
    {"make_color_hsv", 3},
    {"make_colour_hsv", 3},
    {"color_get_red", 1},
    {"colour_get_red", 1},
    {"color_get_green", 1},
    {"colour_get_green", 1},
    {"color_get_blue", 1},
    {"colour_get_blue", 1},
    {"color_get_hue", 1},
    {"colour_get_hue", 1},
    {"color_get_saturation", 1},
    {"colour_get_saturation", 1},
    {"color_get_value", 1},
    {"colour_get_value", 1},
    {"merge_color", 3},
    {"merge_colour", 3},
    {"draw_clear", 1},
    {"draw_clear_alpha", 2},
    {"draw_point", 2},
    {"draw_line", 4},
    {"draw_line_width", 5},
    {"draw_rectangle", 5},
    {"draw_roundrect", 5},
    {"draw_roundrect_ext", 7},
    {"draw_triangle", 7},
    {"draw_circle", 4},
    {"draw_ellipse", 5},
    {"draw_arrow", 5},
    {"draw_button", 5},
    {"draw_healthbar", 11},
    {"draw_path", 4},
    {"draw_point_color", 3},
    {"draw_point_colour", 3},
    {"draw_line_color", 6},
    {"draw_line_colour", 6},
    {"draw_line_width_color", 7},
    {"draw_line_width_colour", 7},
    {"draw_rectangle_color", 9},
    {"draw_rectangle_colour", 9},
    {"draw_roundrect_color", 7},
    {"draw_roundrect_colour", 7},
    {"draw_roundrect_color_ext", 9},
    {"draw_roundrect_colour_ext", 9},
    {"draw_triangle_color", 10},
    {"draw_triangle_colour", 10},
    {"draw_circle_color", 6},
    {"draw_circle_colour", 6},
    {"draw_ellipse_color", 7},
    {"draw_ellipse_colour", 7},
    {"draw_get_circle_precision", 0},
    {"draw_set_circle_precision", 1},
    {"draw_primitive_begin", 1},
    {"draw_primitive_begin_texture", 2},
    {"draw_primitive_end", 0},
    {"draw_vertex", 2},
    {"draw_vertex_color", 4},
    {"draw_vertex_colour", 4},
    {"draw_vertex_texture", 4},
    {"draw_vertex_texture_color", 6},
    {"draw_vertex_texture_colour", 6},
    {"sprite_get_uvs", 2},
    {"font_get_uvs", 2},
    {"font_get_info", 1},
    {"font_cache_glyph", 2},
    {"sprite_get_texture", 2},
    {"sprite_get_info", 1},
    {"font_get_texture", 1},
    {"font_enable_sdf", 2},
    {"font_get_sdf_enabled", 1},
    {"font_sdf_spread", 2},
    {"font_get_sdf_spread", 1},
    {"texture_get_width", 1},
    {"texture_get_height", 1},
    {"texture_preload", 1},
    {"texture_set_priority", 2},
    {"texture_global_scale", 1},
    {"texture_get_uvs", 1},
    {"draw_get_font", 0},
    {"draw_set_font", 1},
    {"draw_get_halign", 0},
    {"draw_set_halign", 1},
    {"draw_get_valign", 0},
    {"draw_set_valign", 1},
    {"string_width", 1},
    {"string_height", 1},
    {"string_width_ext", 3},
    {"string_height_ext", 3},
    {"draw_text", 3},
    {"draw_text_ext", 5},
    {"draw_text_transformed", 6},
    {"draw_text_ext_transformed", 8},
    {"draw_text_color", 8},
    {"draw_text_colour", 8},
    {"draw_text_transformed_color", 11},
    {"draw_text_transformed_colour", 11},
    {"draw_text_ext_color", 10},
    {"draw_text_ext_colour", 10},
    {"draw_text_ext_transformed_color", 13},
    {"draw_text_ext_transformed_colour", 13},
    {"draw_self", 0},
    {"draw_sprite", 4},
    {"draw_sprite_ext", 9},
    {"draw_sprite_pos", 11},
    {"draw_sprite_stretched", 6},
    {"draw_sprite_stretched_ext", 8},
    {"draw_sprite_part", 8},
    {"draw_sprite_part_ext", 12},
    {"draw_sprite_general", 16},
    {"draw_sprite_tiled", 4},
    {"draw_sprite_tiled_ext", 8},
    {"shader_enable_corner_id", 1},
    {"surface_create", -1},
    {"surface_create_ext", 3},
    {"surface_format_is_supported", 1},
    {"surface_get_format", 1},
    {"surface_resize", 3},
    {"surface_free", 1},
    {"surface_exists", 1},
    {"surface_get_width", 1},
    {"surface_get_height", 1},
    {"surface_get_texture", 1},
    {"surface_get_target", 0},
    {"surface_set_target", 1},
    {"surface_get_target_ext", 1},
    {"surface_set_target_ext", 2},
    {"surface_reset_target", 0},
    {"surface_depth_disable", 1},
    {"surface_get_depth_disable", 0},
    {"draw_surface", 3},
    {"draw_surface_ext", 8},
    {"draw_surface_stretched", 5},
    {"draw_surface_stretched_ext", 7},
    {"draw_surface_part", 7},
    {"draw_surface_part_ext", 11},
    {"draw_surface_general", 15},
    {"draw_surface_tiled", 3},
    {"draw_surface_tiled_ext", 7},
    {"surface_save", 2},
    {"surface_save_part", 6},
    {"surface_getpixel", 3},
    {"surface_getpixel_ext", 3},
    {"surface_copy", 4},
    {"surface_copy_part", 8},
    {"skeleton_animation_set", 1},
    {"skeleton_animation_get", 0},
    {"skeleton_animation_mix", 3},
    {"skeleton_animation_set_ext", 2},
    {"skeleton_animation_get_ext", 1},
    {"skeleton_animation_get_duration", 1},
    {"skeleton_animation_get_frames", 1},
    {"skeleton_animation_clear", 1},
    {"skeleton_skin_set", 2},
    {"skeleton_skin_get", 2},
    {"skeleton_skin_create", 2},
    {"skeleton_attachment_set", 2},
    {"skeleton_attachment_get", 2},
    {"skeleton_attachment_create", 8},
    {"skeleton_attachment_create_colour", 10},
    {"skeleton_attachment_create_color", 10},
    {"skeleton_attachment_replace", 8},
    {"skeleton_attachment_replace_colour", 10},
    {"skeleton_attachment_replace_color", 10},
    {"skeleton_attachment_destroy", 1},
    {"skeleton_attachment_exists", 1},
    {"skeleton_collision_draw_set", 1},
    {"skeleton_bone_data_get", 2},
    {"skeleton_bone_data_set", 2},
    {"skeleton_bone_state_get", 2},
    {"skeleton_bone_state_set", 2},
    {"draw_skeleton", 11},
    {"draw_skeleton_time", 11},
    {"draw_skeleton_instance", 4},
    {"draw_skeleton_collision", 9},
    {"draw_enable_skeleton_blendmodes", 1},
    {"draw_get_enable_skeleton_blendmodes", 0},
    {"skeleton_animation_list", 2},
    {"skeleton_skin_list", 2},
    {"skeleton_bone_list", 2},
    {"skeleton_slot_list", 2},
    {"skeleton_slot_data", 2},
    {"skeleton_slot_data_instance", 1},
    {"skeleton_slot_colour_set", 3},
    {"skeleton_slot_color_set", 3},
    {"skeleton_slot_colour_get", 1},
    {"skeleton_slot_color_get", 1},
    {"skeleton_slot_alpha_get", 1},
    {"skeleton_animation_get_frame", 1},
    {"skeleton_animation_set_frame", 2},
    {"skeleton_animation_is_looping", 1},
    {"skeleton_animation_is_finished", 1},
    {"skeleton_animation_get_position", 1},
    {"skeleton_animation_set_position", 2},
    {"skeleton_animation_get_event_frames", 2},
    {"skeleton_get_minmax", 0},
    {"skeleton_get_num_bounds", 0},
    {"skeleton_get_bounds", 1},
    {"skeleton_find_slot", 3},
    {"draw_enable_swf_aa", 1},
    {"draw_set_swf_aa_level", 1},
    {"draw_get_swf_aa_level", 0},
};

// Positions count from the start of this group, because ExpectGroup empties the table first. Both
// spellings of a name have a row of their own, so leaving one out would move each later name up by
// one.
const ExpectedBuiltin kResourceGroup[] = {
    {"sprite_exists", 1},
    {"sprite_get_name", 1},
    {"sprite_get_number", 1},
    {"sprite_get_width", 1},
    {"sprite_get_height", 1},
    {"sprite_get_xoffset", 1},
    {"sprite_get_yoffset", 1},
    {"sprite_get_bbox_mode", 1},
    {"sprite_get_bbox_left", 1},
    {"sprite_get_bbox_right", 1},
    {"sprite_get_bbox_top", 1},
    {"sprite_get_bbox_bottom", 1},
    {"sprite_collision_mask", 9},
    {"sprite_set_cache_size", 2},
    {"sprite_set_cache_size_ext", 3},
    {"font_set_cache_size", 2},
    {"sprite_get_tpe", 2},
    {"sprite_set_offset", 3},
    {"sprite_set_bbox_mode", 2},
    {"sprite_set_bbox", 5},
    {"sprite_set_alpha_from_sprite", 2},
    {"sprite_add", 6},
    {"sprite_add_ext", 5},
    {"sprite_create_from_surface", 9},
    {"sprite_add_from_surface", 8},
    {"sprite_replace", 7},
    {"sprite_save_strip", 2},
    {"sprite_delete", 1},
    {"sprite_duplicate", 1},
    {"sprite_assign", 2},
    {"sprite_merge", 2},
    {"sprite_save", 3},
    {"sprite_prefetch", 1},
    {"sprite_prefetch_multi", 1},
    {"sprite_flush", 1},
    {"sprite_flush_multi", 1},
    {"sprite_set_speed", 3},
    {"sprite_get_speed_type", 1},
    {"sprite_get_speed", 1},
    {"sprite_get_nineslice", 1},
    {"sprite_set_nineslice", 2},
    {"sprite_nineslice_create", 0},
    {"texture_is_ready", 1},
    {"texture_prefetch", 1},
    {"texture_flush", 1},
    {"texturegroup_get_textures", 1},
    {"texturegroup_get_sprites", 1},
    {"texturegroup_get_fonts", 1},
    {"texturegroup_get_tilesets", 1},
    {"texturegroup_load", -1},
    {"texturegroup_unload", 1},
    {"texturegroup_get_status", 1},
    {"texturegroup_set_mode", -1},
    {"texture_debug_messages", 1},
    {"font_exists", 1},
    {"font_get_name", 1},
    {"font_get_fontname", 1},
    {"font_get_size", 1},
    {"font_get_bold", 1},
    {"font_get_italic", 1},
    {"font_get_first", 1},
    {"font_get_last", 1},
    {"font_add_enable_aa", 1},
    {"font_add_get_enable_aa", 0},
    {"font_add", 6},
    {"font_add_sprite", 4},
    {"font_add_sprite_ext", 4},
    {"font_replace_sprite", 5},
    {"font_replace_sprite_ext", 5},
    {"font_delete", 1},
    {"script_exists", 1},
    {"script_get_name", 1},
    {"script_execute", -1},
    {"script_execute_ext", -1},
    {"path_exists", 1},
    {"path_get_name", 1},
    {"path_get_length", 1},
    {"path_get_kind", 1},
    {"path_get_closed", 1},
    {"path_get_precision", 1},
    {"path_get_number", 1},
    {"path_get_point_x", 2},
    {"path_get_point_y", 2},
    {"path_get_point_speed", 2},
    {"path_get_x", 2},
    {"path_get_y", 2},
    {"path_get_speed", 2},
    {"path_set_kind", 2},
    {"path_set_closed", 2},
    {"path_set_precision", 2},
    {"path_add", 0},
    {"path_duplicate", 1},
    {"path_assign", 2},
    {"path_append", 2},
    {"path_delete", 1},
    {"path_add_point", 4},
    {"path_insert_point", 5},
    {"path_change_point", 5},
    {"path_delete_point", 2},
    {"path_clear_points", 1},
    {"path_reverse", 1},
    {"path_mirror", 1},
    {"path_flip", 1},
    {"path_rotate", 2},
    {"path_rescale", 3},
    {"path_shift", 3},
    {"timeline_exists", 1},
    {"timeline_get_name", 1},
    {"timeline_add", 0},
    {"timeline_delete", 1},
    {"timeline_moment_clear", 2},
    {"timeline_clear", 1},
    {"timeline_moment_add", 3},
    {"timeline_moment_add_script", 3},
    {"timeline_size", 1},
    {"timeline_max_moment", 1},
    {"object_exists", 1},
    {"object_get_name", 1},
    {"object_get_sprite", 1},
    {"object_get_solid", 1},
    {"object_get_visible", 1},
    {"object_get_persistent", 1},
    {"object_get_mask", 1},
    {"object_get_parent", 1},
    {"object_get_physics", 1},
    {"object_is_ancestor", 2},
    {"object_set_sprite", 2},
    {"object_set_solid", 2},
    {"object_set_visible", 2},
    {"object_set_persistent", 2},
    {"object_set_mask", 2},
    {"object_set_parent", 2},
    {"object_add", 0},
    {"object_delete", 1},
    {"object_event_clear", 3},
    {"object_event_add", 4},
    {"room_exists", 1},
    {"room_get_name", 1},
    {"room_set_width", 2},
    {"room_set_height", 2},
    {"room_set_caption", 2},
    {"room_set_persistent", 2},
    {"room_set_background_color", 3},
    {"room_set_background_colour", 3},
    {"room_set_viewport", 7},
    {"room_get_viewport", 2},
    {"room_set_view_enabled", 2},
    {"room_add", 0},
    {"room_duplicate", 1},
    {"room_assign", 2},
    {"room_instance_add", 4},
    {"room_instance_clear", 1},
    {"room_get_camera", 2},
    {"room_set_camera", 3},
    {"asset_get_index", 1},
    {"asset_get_type", 1},
    {"sequence_length", 2},
    {"sequence_fps", 2},
    {"sequence_loopmode", 2},
    {"sequence_name", 2},
    {"sequence_get_length", 1},
    {"sequence_get_fps", 1},
    {"sequence_get_loopmode", 1},
    {"sequence_get_name", 1},
    {"sequence_get_tracks", 1},
    {"sequence_track_get_name", 1},
    {"sequence_track_get_type", 1},
    {"sequence_track_get_animcurves", 1},
    {"sequence_track_get_numkeyframes", 1},
    {"sequence_track_get_keyframe", 2},
    {"sequence_track_get_tracks", 1},
    {"animcurve_get", 1},
    {"animcurve_get_channel", 2},
    {"animcurve_get_channel_index", 2},
    {"animcurve_channel_evaluate", 2},
    {"sequence_create", 0},
    {"sequence_destroy", 1},
    {"sequence_get", 1},
    {"sequence_exists", 1},
    {"animcurve_create", 0},
    {"animcurve_destroy", 1},
    {"animcurve_exists", 1},
    {"animcurve_channel_new", 0},
    {"animcurve_point_new", 0},
    {"sequence_keyframe_new", 1},
    {"sequence_keyframedata_new", 1},
    {"sequence_track_new", 1},
    {"sequence_get_objects", 1},
    {"sequence_instance_override_object", 3},
    {"fx_create", 1},
    {"fx_get_name", 1},
    {"fx_get_parameter_names", 1},
    {"fx_get_parameter", 2},
    {"fx_get_parameters", 1},
    {"fx_get_single_layer", 1},
    {"fx_set_parameter", -1},
    {"fx_set_parameters", 2},
    {"fx_set_single_layer", 2},
    {"layer_set_fx", 2},
    {"layer_get_fx", 1},
    {"layer_clear_fx", 1},
    {"layer_enable_fx", 2},
    {"layer_fx_is_enabled", 1},
    {"tag_get_asset_ids", 2},
    {"tag_get_assets", 1},
    {"asset_get_tags", 1},
    {"asset_add_tags", 2},
    {"asset_remove_tags", 2},
    {"asset_has_tags", 2},
    {"asset_has_any_tag", 2},
    {"asset_clear_tags", 1},
};

// Registers one group into an empty table and compares it with the list by position, not by name,
// so a swapped pair fails even though both names are present.
void ExpectGroup(void (*registerGroup)(), std::span<const ExpectedBuiltin> expected)
{
    // Without this, rows left by earlier registrations would shift the group away from index 0 and
    // spoil the count.
    Function_Clear();
    registerGroup();
    // Stops here on a different count, so the loop below reads no row past the registered ones.
    // The final clear is then skipped, which is why users of the table in these tests also clear
    // it before they register.
    ASSERT_EQ(g_BuiltinFunctionCount, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Positions in the message count from 1, so a mismatch at index 0 is reported as position
        // 1.
        EXPECT_STREQ(g_pBuiltinFunctions[i].name, expected[i].name) << "position " << i + 1;
        EXPECT_EQ(g_pBuiltinFunctions[i].argumentCount, expected[i].argumentCount) << expected[i].name;
        // A name registered with no function behind it would pass the two checks above.
        EXPECT_NE(g_pBuiltinFunctions[i].function, nullptr) << expected[i].name;
    }
    Function_Clear();
}

TEST(BuiltinGroupsTest, TheGraphicGroupRegistersItsNamesInOrder)
{
    // The array turns into a span that carries its length, so adding a row needs no separate
    // count.
    ExpectGroup(Builtins_RegisterGraphics, kGraphicGroup);
}

TEST(BuiltinGroupsTest, TheResourceGroupRegistersItsNamesInOrder)
{
    ExpectGroup(Builtins_RegisterResource, kResourceGroup);
}

TEST(BuiltinGroupsTest, BothBackgroundColourSpellingsShareOneImplementation)
{
    Function_Clear();
    Builtins_RegisterResource();
    // Both stay -1 if the lookup fails; the assertions then end the test before -1 is used as an
    // index.
    int32_t colour = -1, color = -1;
    ASSERT_TRUE(Function_Find("room_set_background_colour", colour));
    ASSERT_TRUE(Function_Find("room_set_background_color", color));
    // Compares the function addresses: two separate functions that behave alike would still fail.
    EXPECT_EQ(g_pBuiltinFunctions[colour].function, g_pBuiltinFunctions[color].function);
    Function_Clear();
}

// Calls a registered builtin of the two groups by name.
class GroupBuiltins : public ::testing::Test
{
protected:
    // Both groups go into one table, so a test can mix builtins of either. They are found by name,
    // and their position in the joint table does not matter.
    void SetUp() override
    {
        Function_Clear();
        Builtins_RegisterGraphics();
        Builtins_RegisterResource();
    }
    void TearDown() override { Function_Clear(); }

    // Runs a builtin directly from the table. The registered argument count is not checked on the
    // way, so tests can pass too many arguments and see how the function itself reacts.
    TestValue Call(const char* name, std::vector<TestValue> args = {})
    {
        int32_t id = -1;
        // An ASSERT macro cannot be used in a function that returns a value. An unknown name is
        // therefore reported here, the call is skipped because id is still -1, and the result
        // stays undefined.
        EXPECT_TRUE(Function_Find(name, id)) << name;
        TestValue result = Undefined();
        std::vector<RValue> raw;
        // The function reads its arguments from one contiguous array of RValue, so the inner
        // values are gathered here. args is a parameter held by value and stays alive until the
        // call is over.
        for (TestValue& a : args)
            raw.push_back(a.v);
        if (id >= 0)
            g_pBuiltinFunctions[id].function(result.v, nullptr, nullptr, static_cast<int>(raw.size()), raw.data());
        // An array result is handed to the fixture's objects member, which lives as long as the
        // test, so the caller can go on reading the array.
        if (RValue_GetKind(&result.v) == VALUE_ARRAY)
            objects.Track(result.v.pArray);
        return result;
    }
    // For builtins that answer with a number or a truth value; true comes back as 1 and false as
    // 0.
    double Number(const char* name, std::vector<TestValue> args = {})
    {
        TestValue v = Call(name, std::move(args));
        return RValue_ToReal(&v.v);
    }
    // Copies an array result into plain doubles that can be compared as a whole. It reads the
    // array pointer without looking at the kind, so the caller must know that the value is an
    // array.
    static std::vector<double> Numbers(const TestValue& array)
    {
        std::vector<double> out;
        const RefDynamicArrayOfRValue* a = array.v.pArray;
        // The null test comes first in the condition, so a null array gives an empty list instead
        // of a call to Length().
        for (int32_t i = 0; a != nullptr && i < a->Length(); ++i)
            out.push_back(RValue_ToReal(&a->m_pElements[i]));
        return out;
    }

    // Keeps the arrays that tests create and those that builtins return.
    TestObjects objects;
};

// Tries the first index, a later one and a negative one. The whole message is compared, so any
// change to its wording in the builtin fails here.
TEST_F(GroupBuiltins, DrawingAPathThatDoesNotExistIsAnError)
{
    // No game is loaded, so no index names a path.
    for (double path : {0.0, 3.0, -1.0})
        EXPECT_EQ(ReportedError([&] { Call("draw_path", {Num(path), Num(10), Num(20), Bool(false)}); }),
                  "Trying to drawn non-existing path.")
            << path;
}

TEST_F(GroupBuiltins, DisplayTimingAndSleepMarginKeepWhatIsSet)
{
    // Both globals are copied first and written back at the end. The checks between are EXPECTs,
    // which do not leave the test on failure, so the restore is reached.
    const DisplaySettings keep = g_DisplaySettings;
    const int32_t keepMargin = g_SleepMargin;
    Call("display_set_timing_method", {Num(0)});
    EXPECT_EQ(Number("display_get_timing_method"), 0);
    // 2 is refused without an error, and the 0 set before it stays.
    Call("display_set_timing_method", {Num(2)});
    EXPECT_EQ(Number("display_get_timing_method"), 0);
    // Setting 1 afterwards shows that the setter still works, and that the 0 read above was not a
    // fixed answer.
    Call("display_set_timing_method", {Num(1)});
    EXPECT_EQ(Number("display_get_timing_method"), 1);
    Call("display_set_sleep_margin", {Num(4)});
    EXPECT_EQ(Number("display_get_sleep_margin"), 4);
    EXPECT_EQ(Number("display_get_orientation"), 0);
    g_DisplaySettings = keep;
    g_SleepMargin = keepMargin;
}

TEST_F(GroupBuiltins, WindowSettingsAreKeptAndReported)
{
    // This fixture creates no window, so the getters below can only answer from the stored state.
    WindowState_Reset();
    // The colour is stored with a full alpha byte, 0x123456 becoming 0xFF123456, and the getter
    // takes that byte off again.
    Call("window_set_colour", {Num(0x123456)});
    EXPECT_EQ(Number("window_get_color"), 0x123456);
    EXPECT_EQ(g_WindowState.colour, 0xFF123456u);
    Call("window_set_caption", {Str("Brawl")});
    TestValue caption = Call("window_get_caption");
    EXPECT_STREQ(RValue_GetStringText(&caption.v), "Brawl");
    // Cursor numbers may be negative, and the sign has to survive storing and reading.
    Call("window_set_cursor", {Num(-21)});
    EXPECT_EQ(Number("window_get_cursor"), -21);
    // A width of 0 makes the whole request invalid: the height of 600 is fine by itself, but is
    // not stored either.
    Call("window_set_size", {Num(0), Num(600)});
    EXPECT_EQ(g_WindowState.requestedHeight, 0);
    // Nothing has set these since the reset, so each reports off.
    for (const char* getter : {"window_get_showicons", "window_get_stayontop", "window_get_sizeable"})
        EXPECT_EQ(Number(getter), 0) << getter;
    // The call returns no value, which a script sees as undefined.
    EXPECT_EQ(RValue_GetKind(Call("window_default").get()), VALUE_UNDEFINED);
    WindowState_Reset();
}

// The window builtins on a real (offscreen) main window.
class WindowBuiltins : public GroupBuiltins
{
protected:
    // The video layer must be up before a window can be created. Each step is asserted, so a
    // failure ends the set-up with the host's own error text.
    void SetUp() override
    {
        GroupBuiltins::SetUp();
        WindowState_Reset();
        ASSERT_TRUE(HostVideo_Init()) << HostVideo_LastError();
        // The size given here is what the first checks of the window test expect to read back.
        g_MainWindow.handle = HostWindow_Create("start", 0, 0, 160, 120, HostWindowStyle{true, false}, nullptr);
        ASSERT_NE(g_MainWindow.handle, nullptr) << HostVideo_LastError();
    }
    // Also runs after a failed SetUp, when there may be no window to destroy. The window goes
    // before the state that holds its handle is reset.
    void TearDown() override
    {
        if (g_MainWindow.handle)
            Window_Destroy(g_MainWindow.handle);
        // Drops the destroyed handle and also any resize countdown that a test left running.
        g_MainWindow = MainWindowState{};
        WindowState_Reset();
        GroupBuiltins::TearDown();
    }
};

TEST_F(WindowBuiltins, RequestedValuesReachTheWindowAndAreReported)
{
    // No size has been requested yet, so 160 x 120 must come from the window itself.
    EXPECT_EQ(Number("window_get_width"), 160);
    EXPECT_EQ(Number("window_get_height"), 120);
    Call("window_set_caption", {Str("Brawlmark Plus")});
    // Checked on the host window as well as through the getter, since a caption that was only
    // stored would satisfy the getter alone.
    EXPECT_STREQ(HostWindow_GetTitle(g_MainWindow.handle), "Brawlmark Plus");
    TestValue caption = Call("window_get_caption");
    EXPECT_STREQ(RValue_GetStringText(&caption.v), "Brawlmark Plus");

    Call("window_set_size", {Num(200), Num(150)});
    EXPECT_EQ(Number("window_get_width"), 200);
    EXPECT_EQ(Number("window_get_height"), 150);
    // A size that differs from the current one starts the countdown at 10.
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 10);
    // The same size again only stores the request.
    g_MainWindow.pendingResize.countdown = 0;
    // With the countdown set to 0 beforehand, a restart would show as 10.
    Call("window_set_size", {Num(200), Num(150)});
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 0);

    Call("window_set_showborder", {Bool(false)});
    EXPECT_EQ(Number("window_get_showborder"), 0);
    // Switching to fullscreen leaves the countdown at 10, just as a new size does.
    Call("window_set_fullscreen", {Bool(true)});
    EXPECT_EQ(Number("window_get_fullscreen"), 1);
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 10);
    // Returns to windowed mode before TearDown destroys the window.
    Call("window_set_fullscreen", {Bool(false)});
    EXPECT_EQ(Number("window_get_fullscreen"), 0);
}

// A reset sets the countdown to 1, where a new size sets it to 10. The second argument, when
// given, also replaces the vsync setting.
TEST_F(WindowBuiltins, DisplayResetStartsTheResetAtTheNextFrame)
{
    const uint8_t vsync = g_DisplaySettings.vsync;
    Call("display_reset", {Num(8)});
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 1);
    EXPECT_EQ(g_DisplaySettings.vsync, vsync) << "one argument keeps the vsync setting";
    // Set to 0 so that the next 1 can only come from the second call.
    g_MainWindow.pendingResize.countdown = 0;
    // Passes the opposite of the current setting, so the value has to change whichever way it
    // started: 1 must become 0, and 0 must become 1.
    Call("display_reset", {Num(0), Bool(!vsync)});
    EXPECT_EQ(g_MainWindow.pendingResize.countdown, 1);
    EXPECT_EQ(g_DisplaySettings.vsync, vsync ? 0 : 1);
    // The setting is global and outlives the window, so the old value goes back.
    g_DisplaySettings.vsync = vsync;
}

TEST_F(GroupBuiltins, VisibleRectsGiveEightNumbersPerDisplay)
{
    // How many displays there are depends on the machine, so only the grouping is checked. Two
    // displays would give 16 numbers, and an empty list passes too, since 0 % 8 is 0.
    TestValue rects = Call("window_get_visible_rects", {Num(0), Num(0), Num(100), Num(100)});
    // Must hold before Numbers reads the value as an array.
    ASSERT_EQ(RValue_GetKind(&rects.v), VALUE_ARRAY);
    EXPECT_EQ(Numbers(rects).size() % 8, 0u);
}

// Neither -1 nor 0 names a texture entry. Both get a usable answer instead of an error: the first
// four numbers run from corner (0, 0) to corner (1, 1).
TEST_F(GroupBuiltins, TextureUVsOfSomethingThatIsNoEntryCoverTheWholePage)
{
    for (double t : {-1.0, 0.0})
        EXPECT_EQ(Numbers(Call("texture_get_uvs", {Num(t)})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
}

TEST_F(GroupBuiltins, TheGlobalTextureScaleTakesOnlyPowersOfTwo)
{
    const int32_t keep = g_TextureScale;
    // 3 is positive but no power of two, as 3 & 2 leaves 2. 0 would pass the usual test n & (n -
    // 1) == 0, so it needs the check for a positive number, and -2 covers the negative side.
    for (double bad : {3.0, 0.0, -2.0})
    {
        EXPECT_EQ(ReportedError([&] { Call("texture_global_scale", {Num(bad)}); }),
                  "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        // The error comes before the scale is stored, so a refused value changes nothing.
        EXPECT_EQ(g_TextureScale, keep);
    }
    Call("texture_global_scale", {Num(8)});
    EXPECT_EQ(g_TextureScale, 8);
    // The scale is global, so the old value is put back for later tests.
    g_TextureScale = keep;
}

TEST_F(GroupBuiltins, TextureGroupListsNeedOneNameAndAreEmptyForUnknownGroups)
{
    // The builtin counts its arguments itself and names itself in the error.
    EXPECT_EQ(ReportedError([&] { Call("texturegroup_get_sprites", {Str("a"), Str("b")}); }),
              "texturegroup_get_sprites() - needs the name of the texture group");
    // An unknown group gives an empty array, not undefined, so a script can loop over the answer
    // without a check.
    TestValue none = Call("texturegroup_get_sprites", {Str("no_such_group")});
    ASSERT_EQ(RValue_GetKind(&none.v), VALUE_ARRAY);
    EXPECT_TRUE(Numbers(none).empty());
    // Flushing or unloading an unknown group answers -1, unlike the list query above.
    EXPECT_EQ(Number("texture_flush", {Str("no_such_group")}), -1);
    EXPECT_EQ(Number("texturegroup_unload", {Str("no_such_group")}), -1);
}

TEST_F(GroupBuiltins, TextureGroupModeSetsLoadingDebugOverlayAndFallbackSprite)
{
    // A local manager stands in for the global one. The old pointer must go back before the test
    // returns, or the global would point at a destroyed object.
    TextureLoadManager manager;
    TextureLoadManager* keep = g_pTextureLoadManager;
    const int32_t flags = g_DebugFlags;
    g_pTextureLoadManager = &manager;
    // A bit set beforehand shows whether a call leaves the flags alone, adds to them or replaces
    // them.
    g_DebugFlags = 0x10;
    Call("texturegroup_set_mode", {Bool(true)});
    // The argument has the opposite sense to the field: true turns automatic loading off, and
    // false turns it on.
    EXPECT_FALSE(manager.automaticLoading);
    EXPECT_EQ(g_DebugFlags, 0x10) << "one argument leaves the overlay alone";
    Call("texturegroup_set_mode", {Bool(false), Bool(true), Num(12)});
    EXPECT_TRUE(manager.automaticLoading);
    EXPECT_TRUE(manager.debug);
    // The flags are replaced, not combined: keeping the earlier bit would give 0x10 | 0x80 = 0x90.
    EXPECT_EQ(g_DebugFlags, 0x80);
    // An index with no sprite behind it is stored as -1, not as the 12 that was passed.
    EXPECT_EQ(manager.fallbackSprite, -1) << "no sprite 12";
    Call("texturegroup_set_mode", {Bool(false), Bool(false)});
    // A second argument of false clears the flags completely.
    EXPECT_EQ(g_DebugFlags, 0);
    g_pTextureLoadManager = keep;
    g_DebugFlags = flags;
}

// Adds one sprite at index 0, 24 x 16 with its origin at (3, 4). The four numbers all differ, so a
// getter that returned the wrong field would be noticed.
class SpriteBuiltins : public GroupBuiltins
{
protected:
    void SetUp() override
    {
        GroupBuiltins::SetUp();
        gamedata::GameDataWriter w;
        gamedata::SpriteDesc s;
        s.name = "spr_hero";
        s.width = 24;
        s.height = 16;
        s.originX = 3;
        s.originY = 4;
        s.countInList = true;
        gamedata::WriteSprites(w, {}, {s});
        // Asserted because each test of this fixture relies on sprite 0 being there.
        ASSERT_TRUE(sprites.Load(w));
    }
    // A member rather than a local of SetUp, so that it lives through the test body.
    SpriteFile sprites;
};

// Follows one sprite through reading, changing and deletion. The order matters, since everything
// after the first delete asks about an index that is no longer in use.
TEST_F(SpriteBuiltins, QueriesOfExistingAndDeletedSprites)
{
    EXPECT_EQ(Number("sprite_exists", {Num(0)}), 1);
    EXPECT_EQ(Number("sprite_get_width", {Num(0)}), 24);
    EXPECT_EQ(Number("sprite_get_height", {Num(0)}), 16);
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(0)}), 3);
    // Moves the origin to the middle of the 24 x 16 sprite; both numbers differ from the loaded
    // (3, 4), so the getters must see the change.
    Call("sprite_set_offset", {Num(0), Num(12), Num(8)});
    EXPECT_EQ(Number("sprite_get_xoffset", {Num(0)}), 12);
    EXPECT_EQ(Number("sprite_get_yoffset", {Num(0)}), 8);
    Call("sprite_set_speed", {Num(0), Num(15), Num(1)});
    EXPECT_EQ(Number("sprite_get_speed", {Num(0)}), 15);
    EXPECT_EQ(Number("sprite_get_speed_type", {Num(0)}), 1);

    EXPECT_EQ(Number("sprite_delete", {Num(0)}), 1);
    // Deleting again is no error: the first call answers 1, the second -1.
    EXPECT_EQ(Number("sprite_delete", {Num(0)}), -1);
    EXPECT_EQ(Number("sprite_exists", {Num(0)}), 0);
    // The number getters answer -1 for a deleted sprite, while sprite_exists answers 0.
    EXPECT_EQ(Number("sprite_get_width", {Num(0)}), -1);
    EXPECT_EQ(Number("sprite_get_speed", {Num(0)}), -1);
    TestValue name = Call("sprite_get_name", {Num(0)});
    // The name comes back as a string holding this text, not as an undefined value.
    EXPECT_STREQ(RValue_GetStringText(&name.v), "<undefined>");
}

TEST_F(SpriteBuiltins, PrefetchAndFlushOfMissingSpritesReturnZero)
{
    EXPECT_EQ(Number("sprite_prefetch", {Num(7)}), 0);
    EXPECT_EQ(Number("sprite_flush", {Num(7)}), 0);
    // Sprite 0 does exist, yet the answer is 0 as for the missing sprite 7, so this result does
    // not tell the two apart.
    EXPECT_EQ(Number("sprite_prefetch", {Num(0)}), 0);
    // The multi form expects an array, so a plain number is answered with -1 even though it names
    // an existing sprite.
    EXPECT_EQ(Number("sprite_flush_multi", {Num(0)}), -1);
    // A missing sprite in the array does not make the call fail: 7 and 0 together still give 0.
    EXPECT_EQ(Number("sprite_prefetch_multi", {objects.Array({Num(7), Num(0)})}), 0);
}

} // namespace
