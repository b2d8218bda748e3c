/*
 * Assembles the builtin groups whose functions live in many modules and feeds them to the function
 * registry in a fixed sequence. For graphics and resources, a list of names here decides the
 * position, tables fetched from the modules supply function and argument count, and one helper
 * joins the two by name. The file, miscellaneous and layer groups lean on the modules' own
 * registration functions and add a few rows or an argument. InitTSLFunctions clears the registry
 * and then runs these entry points, the layers from within its Tallow group; the order of those
 * calls counts as much as the order inside each list.
 */
#include "runner/registration/Code_RegistrationGroups.h"

#include "animation/Builtins_Sequences.h"
#include "animation/sequences/Builtins_LayerSequence.h"
#include "base/console/Console.h"
#include "base/gamedata/GameData_Header.h"
#include "base/options/Options.h"
#include "graphics/drawing/Builtins_Assets.h"
#include "graphics/drawing/Builtins_Fonts.h"
#include "graphics/drawing/Builtins_Primitives.h"
#include "graphics/drawing/Builtins_Scripts.h"
#include "graphics/drawing/Builtins_Skeleton.h"
#include "graphics/drawing/Builtins_SpriteDraw.h"
#include "graphics/drawing/Builtins_SpriteQuery.h"
#include "graphics/drawing/Builtins_SpriteResource.h"
#include "graphics/drawing/Builtins_Surfaces.h"
#include "graphics/drawing/DrawingBuiltin.h"
#include "graphics/textures/Builtins_Textures.h"
#include "graphics/textures/Gif_Recording.h"
#include "library/files/Builtins_File.h"
#include "library/builtins/Builtins_Date.h"
#include "library/builtins/Builtins_GC.h"
#include "library/builtins/Builtins_GameSpeed.h"
#include "library/builtins/LibraryBuiltin.h"
#include "library/builtins/Builtins_Variable.h"
#include "net/http/Builtins_Http.h"
#include "platform/extension/Builtins_Extension.h"
#include "platform/extension/Builtins_External.h"
#include "platform/window/Builtins_Window.h"
#include "platform/system/Builtins_Display.h"
#include "runner/debug/Builtins_Debug.h"
#include "runtime/registry/Code_Function.h"
#include "world/builtins/Builtins_Alarm.h"
#include "world/builtins/Builtins_AssetTags.h"
#include "world/builtins/Builtins_Objects.h"
#include "world/builtins/Builtins_Paths.h"
#include "world/builtins/Builtins_Rooms.h"
#include "world/builtins/Builtins_Event.h"
#include "world/rooms/Builtins_Effects.h"
#include "world/rooms/Layers_RegisterBuiltins.h"

#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>

namespace
{

// A builtin's index is its position in these lists: the order is part of the
// contract with translated game code and must not change.
constexpr const char* kGraphicOrder[] = {
    "display_get_width",
    "display_get_height",
    "display_get_frequency",
    "display_get_orientation",
    "display_reset",
    "display_mouse_get_x",
    "display_mouse_get_y",
    "display_mouse_set",
    "draw_enable_drawevent",
    "display_set_windows_alternate_sync",
    "display_set_ui_visibility",
    "display_set_timing_method",
    "display_get_timing_method",
    "display_set_sleep_margin",
    "display_get_sleep_margin",
    "window_set_visible",
    "window_get_visible",
    "window_set_fullscreen",
    "window_get_fullscreen",
    "window_set_showicons",
    "window_get_showicons",
    "window_set_stayontop",
    "window_get_stayontop",
    "window_set_sizeable",
    "window_get_sizeable",
    "window_set_showborder",
    "window_get_showborder",
    "window_set_caption",
    "window_get_caption",
    "window_set_cursor",
    "window_get_cursor",
    "window_set_color",
    "window_set_colour",
    "window_get_color",
    "window_get_colour",
    "window_set_min_width",
    "window_set_max_width",
    "window_set_min_height",
    "window_set_max_height",
    "window_set_position",
    "window_set_size",
    "window_set_rectangle",
    "window_center",
    "window_default",
    "window_get_x",
    "window_get_y",
    "window_get_width",
    "window_get_height",
    "window_get_visible_rects",
    "window_mouse_get_x",
    "window_mouse_get_y",
    "window_mouse_set",
    "window_view_mouse_get_x",
    "window_view_mouse_get_y",
    "window_view_mouse_set",
    "window_views_mouse_get_x",
    "window_views_mouse_get_y",
    "window_views_mouse_set",
    "screen_save",
    "screen_save_part",
    "draw_getpixel",
    "draw_getpixel_ext",
    "draw_set_color",
    "draw_set_colour",
    "draw_set_alpha",
    "draw_get_color",
    "draw_get_colour",
    "draw_get_alpha",
    "make_color_rgb",
    "make_colour_rgb",
    "make_color_hsv",
    "make_colour_hsv",
    "color_get_red",
    "colour_get_red",
    "color_get_green",
    "colour_get_green",
    "color_get_blue",
    "colour_get_blue",
    "color_get_hue",
    "colour_get_hue",
    "color_get_saturation",
    "colour_get_saturation",
    "color_get_value",
    "colour_get_value",
    "merge_color",
    "merge_colour",
    "draw_clear",
    "draw_clear_alpha",
    "draw_point",
    "draw_line",
    "draw_line_width",
    "draw_rectangle",
    "draw_roundrect",
    "draw_roundrect_ext",
    "draw_triangle",
    "draw_circle",
    "draw_ellipse",
    "draw_arrow",
    "draw_button",
    "draw_healthbar",
    "draw_path",
    "draw_point_color",
    "draw_point_colour",
    "draw_line_color",
    "draw_line_colour",
    "draw_line_width_color",
    "draw_line_width_colour",
    "draw_rectangle_color",
    "draw_rectangle_colour",
    "draw_roundrect_color",
    "draw_roundrect_colour",
    "draw_roundrect_color_ext",
    "draw_roundrect_colour_ext",
    "draw_triangle_color",
    "draw_triangle_colour",
    "draw_circle_color",
    "draw_circle_colour",
    "draw_ellipse_color",
    "draw_ellipse_colour",
    "draw_get_circle_precision",
    "draw_set_circle_precision",
    "draw_primitive_begin",
    "draw_primitive_begin_texture",
    "draw_primitive_end",
    "draw_vertex",
    "draw_vertex_color",
    "draw_vertex_colour",
    "draw_vertex_texture",
    "draw_vertex_texture_color",
    "draw_vertex_texture_colour",
    "sprite_get_uvs",
    "font_get_uvs",
    "font_get_info",
    "font_cache_glyph",
    "sprite_get_texture",
    "sprite_get_info",
    "font_get_texture",
    "font_enable_sdf",
    "font_get_sdf_enabled",
    "font_sdf_spread",
    "font_get_sdf_spread",
    "texture_get_width",
    "texture_get_height",
    "texture_preload",
    "texture_set_priority",
    "texture_global_scale",
    "texture_get_uvs",
    "draw_get_font",
    "draw_set_font",
    "draw_get_halign",
    "draw_set_halign",
    "draw_get_valign",
    "draw_set_valign",
    "string_width",
    "string_height",
    "string_width_ext",
    "string_height_ext",
    "draw_text",
    "draw_text_ext",
    "draw_text_transformed",
    "draw_text_ext_transformed",
    "draw_text_color",
    "draw_text_colour",
    "draw_text_transformed_color",
    "draw_text_transformed_colour",
    "draw_text_ext_color",
    "draw_text_ext_colour",
    "draw_text_ext_transformed_color",
    "draw_text_ext_transformed_colour",
    "draw_self",
    "draw_sprite",
    "draw_sprite_ext",
    "draw_sprite_pos",
    "draw_sprite_stretched",
    "draw_sprite_stretched_ext",
    "draw_sprite_part",
    "draw_sprite_part_ext",
    "draw_sprite_general",
    "draw_sprite_tiled",
    "draw_sprite_tiled_ext",
    "shader_enable_corner_id",
    "surface_create",
    "surface_create_ext",
    "surface_format_is_supported",
    "surface_get_format",
    "surface_resize",
    "surface_free",
    "surface_exists",
    "surface_get_width",
    "surface_get_height",
    "surface_get_texture",
    "surface_get_target",
    "surface_set_target",
    "surface_get_target_ext",
    "surface_set_target_ext",
    "surface_reset_target",
    "surface_depth_disable",
    "surface_get_depth_disable",
    "draw_surface",
    "draw_surface_ext",
    "draw_surface_stretched",
    "draw_surface_stretched_ext",
    "draw_surface_part",
    "draw_surface_part_ext",
    "draw_surface_general",
    "draw_surface_tiled",
    "draw_surface_tiled_ext",
    "surface_save",
    "surface_save_part",
    "surface_getpixel",
    "surface_getpixel_ext",
    "surface_copy",
    "surface_copy_part",
    "skeleton_animation_set",
    "skeleton_animation_get",
    "skeleton_animation_mix",
    "skeleton_animation_set_ext",
    "skeleton_animation_get_ext",
    "skeleton_animation_get_duration",
    "skeleton_animation_get_frames",
    "skeleton_animation_clear",
    "skeleton_skin_set",
    "skeleton_skin_get",
    "skeleton_skin_create",
    "skeleton_attachment_set",
    "skeleton_attachment_get",
    "skeleton_attachment_create",
    "skeleton_attachment_create_colour",
    "skeleton_attachment_create_color",
    "skeleton_attachment_replace",
    "skeleton_attachment_replace_colour",
    "skeleton_attachment_replace_color",
    "skeleton_attachment_destroy",
    "skeleton_attachment_exists",
    "skeleton_collision_draw_set",
    "skeleton_bone_data_get",
    "skeleton_bone_data_set",
    "skeleton_bone_state_get",
    "skeleton_bone_state_set",
    "draw_skeleton",
    "draw_skeleton_time",
    "draw_skeleton_instance",
    "draw_skeleton_collision",
    "draw_enable_skeleton_blendmodes",
    "draw_get_enable_skeleton_blendmodes",
    "skeleton_animation_list",
    "skeleton_skin_list",
    "skeleton_bone_list",
    "skeleton_slot_list",
    "skeleton_slot_data",
    "skeleton_slot_data_instance",
    "skeleton_slot_colour_set",
    "skeleton_slot_color_set",
    "skeleton_slot_colour_get",
    "skeleton_slot_color_get",
    "skeleton_slot_alpha_get",
    "skeleton_animation_get_frame",
    "skeleton_animation_set_frame",
    "skeleton_animation_is_looping",
    "skeleton_animation_is_finished",
    "skeleton_animation_get_position",
    "skeleton_animation_set_position",
    "skeleton_animation_get_event_frames",
    "skeleton_get_minmax",
    "skeleton_get_num_bounds",
    "skeleton_get_bounds",
    "skeleton_find_slot",
    "draw_enable_swf_aa",
    "draw_set_swf_aa_level",
    "draw_get_swf_aa_level",
};

// With n builtins already registered, sprite_exists takes index n, sprite_get_name n + 1 and
// sprite_get_number n + 2. Even a name appended at the very end moves the builtins of the groups
// that run afterwards, from Interaction.. on, up by one. Entries that look misplaced, such as
// font_set_cache_size among the sprite names, must stay where they are. Spellings such as
// room_set_background_color and room_set_background_colour are separate entries, each with an
// index of its own and each needing its own table row.
constexpr const char* kResourceOrder[] = {
    "sprite_exists",
    "sprite_get_name",
    "sprite_get_number",
    "sprite_get_width",
    "sprite_get_height",
    "sprite_get_xoffset",
    "sprite_get_yoffset",
    "sprite_get_bbox_mode",
    "sprite_get_bbox_left",
    "sprite_get_bbox_right",
    "sprite_get_bbox_top",
    "sprite_get_bbox_bottom",
    "sprite_collision_mask",
    "sprite_set_cache_size",
    "sprite_set_cache_size_ext",
    "font_set_cache_size",
    "sprite_get_tpe",
    "sprite_set_offset",
    "sprite_set_bbox_mode",
    "sprite_set_bbox",
    "sprite_set_alpha_from_sprite",
    "sprite_add",
    "sprite_add_ext",
    "sprite_create_from_surface",
    "sprite_add_from_surface",
    "sprite_replace",
    "sprite_save_strip",
    "sprite_delete",
    "sprite_duplicate",
    "sprite_assign",
    "sprite_merge",
    "sprite_save",
    "sprite_prefetch",
    "sprite_prefetch_multi",
    "sprite_flush",
    "sprite_flush_multi",
    "sprite_set_speed",
    "sprite_get_speed_type",
    "sprite_get_speed",
    "sprite_get_nineslice",
    "sprite_set_nineslice",
    "sprite_nineslice_create",
    "texture_is_ready",
    "texture_prefetch",
    "texture_flush",
    "texturegroup_get_textures",
    "texturegroup_get_sprites",
    "texturegroup_get_fonts",
    "texturegroup_get_tilesets",
    "texturegroup_load",
    "texturegroup_unload",
    "texturegroup_get_status",
    "texturegroup_set_mode",
    "texture_debug_messages",
    "font_exists",
    "font_get_name",
    "font_get_fontname",
    "font_get_size",
    "font_get_bold",
    "font_get_italic",
    "font_get_first",
    "font_get_last",
    "font_add_enable_aa",
    "font_add_get_enable_aa",
    "font_add",
    "font_add_sprite",
    "font_add_sprite_ext",
    "font_replace_sprite",
    "font_replace_sprite_ext",
    "font_delete",
    "script_exists",
    "script_get_name",
    "script_execute",
    "script_execute_ext",
    "path_exists",
    "path_get_name",
    "path_get_length",
    "path_get_kind",
    "path_get_closed",
    "path_get_precision",
    "path_get_number",
    "path_get_point_x",
    "path_get_point_y",
    "path_get_point_speed",
    "path_get_x",
    "path_get_y",
    "path_get_speed",
    "path_set_kind",
    "path_set_closed",
    "path_set_precision",
    "path_add",
    "path_duplicate",
    "path_assign",
    "path_append",
    "path_delete",
    "path_add_point",
    "path_insert_point",
    "path_change_point",
    "path_delete_point",
    "path_clear_points",
    "path_reverse",
    "path_mirror",
    "path_flip",
    "path_rotate",
    "path_rescale",
    "path_shift",
    "timeline_exists",
    "timeline_get_name",
    "timeline_add",
    "timeline_delete",
    "timeline_moment_clear",
    "timeline_clear",
    "timeline_moment_add",
    "timeline_moment_add_script",
    "timeline_size",
    "timeline_max_moment",
    "object_exists",
    "object_get_name",
    "object_get_sprite",
    "object_get_solid",
    "object_get_visible",
    "object_get_persistent",
    "object_get_mask",
    "object_get_parent",
    "object_get_physics",
    "object_is_ancestor",
    "object_set_sprite",
    "object_set_solid",
    "object_set_visible",
    "object_set_persistent",
    "object_set_mask",
    "object_set_parent",
    "object_add",
    "object_delete",
    "object_event_clear",
    "object_event_add",
    "room_exists",
    "room_get_name",
    "room_set_width",
    "room_set_height",
    "room_set_caption",
    "room_set_persistent",
    "room_set_background_color",
    "room_set_background_colour",
    "room_set_viewport",
    "room_get_viewport",
    "room_set_view_enabled",
    "room_add",
    "room_duplicate",
    "room_assign",
    "room_instance_add",
    "room_instance_clear",
    "room_get_camera",
    "room_set_camera",
    "asset_get_index",
    "asset_get_type",
    "sequence_length",
    "sequence_fps",
    "sequence_loopmode",
    "sequence_name",
    "sequence_get_length",
    "sequence_get_fps",
    "sequence_get_loopmode",
    "sequence_get_name",
    "sequence_get_tracks",
    "sequence_track_get_name",
    "sequence_track_get_type",
    "sequence_track_get_animcurves",
    "sequence_track_get_numkeyframes",
    "sequence_track_get_keyframe",
    "sequence_track_get_tracks",
    "animcurve_get",
    "animcurve_get_channel",
    "animcurve_get_channel_index",
    "animcurve_channel_evaluate",
    "sequence_create",
    "sequence_destroy",
    "sequence_get",
    "sequence_exists",
    "animcurve_create",
    "animcurve_destroy",
    "animcurve_exists",
    "animcurve_channel_new",
    "animcurve_point_new",
    "sequence_keyframe_new",
    "sequence_keyframedata_new",
    "sequence_track_new",
    "sequence_get_objects",
    "sequence_instance_override_object",
    "fx_create",
    "fx_get_name",
    "fx_get_parameter_names",
    "fx_get_parameter",
    "fx_get_parameters",
    "fx_get_single_layer",
    "fx_set_parameter",
    "fx_set_parameters",
    "fx_set_single_layer",
    "layer_set_fx",
    "layer_get_fx",
    "layer_clear_fx",
    "layer_enable_fx",
    "layer_fx_is_enabled",
    "tag_get_asset_ids",
    "tag_get_assets",
    "asset_get_tags",
    "asset_add_tags",
    "asset_remove_tags",
    "asset_has_tags",
    "asset_has_any_tag",
    "asset_clear_tags",
};

using TableList = std::initializer_list<std::span<const DrawingBuiltin>>;

// Registers the names in order, each with the function and argument count of
// the first table row of that name.
void RegisterInOrder(std::span<const char* const> order, TableList tables)
{
    // Keyed by string_view so that names compare by their characters; const char* keys would
    // compare addresses, and a literal in the list need not share one with the same text in a
    // module's table. Keys and values point into the tables instead of copying them, so the tables
    // must stay in place until this call ends, and a row's name must not be null.
    std::unordered_map<std::string_view, const DrawingBuiltin*> rows;
    // emplace leaves an existing key alone: if two tables carried the same name, the row from the
    // table that the caller lists earlier would stay and the later one would be ignored. The order
    // of the tables is therefore a priority and has no say in the indices. Assigning through
    // rows[row.name] would turn this round and let the last table win.
    for (std::span<const DrawingBuiltin> table : tables)
        for (const DrawingBuiltin& row : table)
            rows.emplace(row.name, &row);
    // The name list drives the loop, so the modules may keep or rearrange their table rows in
    // whatever order suits them. A row that the list does not name is passed over without a
    // message, which means that a new builtin needs both a table row and a list entry. It also
    // lets one table serve two groups, each picking out just the names in its own list.
    for (const char* name : order)
    {
        // The match is exact, case and spelling included: the entry draw_set_color does not find a
        // row called draw_set_colour.
        const auto found = rows.find(name);
        if (found == rows.end())
        {
            // Registering something else in its place would shift every later
            // index, so the gap is reported loudly instead.
            g_pMainConsole->Output("No builtin table provides %s\n", name);
            continue;
        }
        // One list entry leads to one Function_Add call, so a name listed twice would be added
        // twice. The name passed on is the list's own literal, which lasts for the whole run, and
        // no pointer into the local map escapes.
        Function_Add(name, found->second->function, found->second->argumentCount, 0);
    }
}

} // namespace

// Runs as the Graphic.. group, after the game and math groups, so its first name,
// display_get_width, follows whatever those have registered. It must run once per cleared table,
// because a second call would go through the whole list again.
void Builtins_RegisterGraphics()
{
    // Each of these functions yields a view of rows that its own module keeps. The braced list is
    // a temporary that lives until the call returns, long enough for RegisterInOrder, which reads
    // it only while filling its map. A further table is best added at the end, where it cannot
    // override a row that an earlier table already supplies.
    RegisterInOrder(kGraphicOrder, {Builtins_DisplayTable(), Builtins_PrimitiveTable(), Builtins_PathDrawTable(),
                                    Builtins_SurfaceTable(), Builtins_SpriteQueryTable(), Builtins_FontTable(),
                                    Builtins_TextureTable(), Builtins_SpriteDrawTable(), Builtins_SkeletonTable()});
}

// Runs after the file group, so where this list starts depends on how many builtins
// Function_File_Init has added before it.
void Builtins_RegisterResource()
{
    // The texture and font tables are passed here as well as in the graphics call, since their
    // rows are shared out between the two lists by name; nothing is registered twice as long as no
    // name stands in both lists. The texture table precedes the font table here, the other way
    // round from the graphics call, which would matter only for a name that both tables hold.
    RegisterInOrder(kResourceOrder, {Builtins_SpriteResourceTable(), Builtins_TextureTable(), Builtins_FontTable(),
                                     Builtins_AssetTable(), Builtins_SequenceTable(), Builtins_EffectTable(),
                                     Builtins_ScriptTable(), Builtins_PathTable(), Builtins_ObjectTable(),
                                     Builtins_RoomTable(), Builtins_AssetTagTable()});
}

// Hands the HTTP rows to the file module instead of registering them in a call before or after it,
// either of which would place them outside the file group's sequence. Function_File_Init decides
// where among its own builtins they go.
void Builtins_RegisterFile()
{
    // Each row gives name, function and argument count: http_get takes one argument, http_request
    // four. The array is a local and vanishes on return, so Function_File_Init may not hold on to
    // a pointer to the rows; the name literals and the functions outlive it.
    const LibraryBuiltinRow httpRequests[] = {
        {"http_post_string", F_HttpPostString, 2},
        {"http_get", F_HttpGet, 1},
        {"http_get_file", F_HttpGetFile, 2},
        {"http_request", F_HttpRequest, 4},
    };
    Function_File_Init(httpRequests);
}

// Both g_fStorePlatform and g_fFormat2 must have their final values before this runs: the choice
// is made here, at registration, and changing a flag later adds or removes no builtin. A skipped
// call reserves no places. If the GIF builtins number k, for example, the alarms start k places
// lower when g_fFormat2 is false than when it is true, and so does what follows them.
void Builtins_RegisterMisc()
{
    // Comes ahead of the flag checks, so nothing in this function can shift the event builtins.
    Event_RegisterBuiltins();
    // No native libraries in store builds.
    if (g_fStorePlatform == 0)
        External_RegisterBuiltins();
    // Registered on store and other platforms alike, though the place where these builtins start
    // depends on whether the native library calls went in just above.
    Debug_RegisterBuiltins();
    // GIF recording exists for the second data format only.
    if (g_fFormat2)
        Gif_RegisterBuiltins();
    // Alarms and variables sit between the two g_fFormat2 checks. Merging the checks into one
    // would carry either the GIF or the collector builtins past them and so change the indices of
    // game code that was translated against this order.
    Alarm_RegisterBuiltins();
    Variable_RegisterBuiltins();
    // The collector's builtins exist for the second data format only.
    if (g_fFormat2)
        GC_RegisterBuiltins();
    // The clipboard rows are written out here to put them between the collector and the date
    // builtins. Only the setter takes an argument. As with the HTTP rows, the array is gone once
    // the function returns.
    const LibraryBuiltinRow clipboard[] = {
        {"clipboard_has_text", F_ClipboardHasText, 0},
        {"clipboard_set_text", F_ClipboardSetText, 1},
        {"clipboard_get_text", F_ClipboardGetText, 0},
    };
    // The array goes in without a separate count, so a row added above needs no second edit here;
    // it still shifts everything registered later, from the dates on.
    Library_AddRows(clipboard);
    Date_RegisterBuiltins();
    GameSpeed_RegisterBuiltins();
    // Ends the group. Anything registered after this line would land directly in front of the
    // Time.. group, which InitTSLFunctions runs next, and move its indices.
    Extension_RegisterBuiltins();
}

// Called from the Tallow.. group, after the Tallow and platform shell builtins, and not as a group
// of its own. The names that attach effects to layers, such as layer_set_fx and
// layer_fx_is_enabled, do not come from here: kResourceOrder lists them, so their turn came much
// earlier.
void Builtins_RegisterLayers()
{
    // Layer_SequenceBuiltins is handed over instead of being registered by a second call, because
    // a separate call could place the sequence builtins only before or after the whole layer set,
    // not among it.
    Layers_RegisterBuiltins(Layer_SequenceBuiltins);
}
