#include "graphics/drawing/Builtins_Skeleton.h"

namespace
{
constexpr DrawingBuiltin kTable[] = {
    {"skeleton_animation_set", Builtin_DoNothing, 1},
    {"skeleton_animation_get", Builtin_DoNothing, 0},
    {"skeleton_animation_mix", Builtin_DoNothing, 3},
    {"skeleton_animation_set_ext", Builtin_DoNothing, 2},
    {"skeleton_animation_get_ext", Builtin_DoNothing, 1},
    {"skeleton_animation_get_duration", Builtin_DoNothing, 1},
    {"skeleton_animation_get_frames", Builtin_DoNothing, 1},
    {"skeleton_animation_clear", Builtin_DoNothing, 1},
    {"skeleton_skin_set", Builtin_DoNothing, 2},
    {"skeleton_skin_get", Builtin_DoNothing, 2},
    {"skeleton_skin_create", Builtin_DoNothing, 2},
    {"skeleton_attachment_set", Builtin_DoNothing, 2},
    {"skeleton_attachment_get", Builtin_DoNothing, 2},
    {"skeleton_attachment_create", Builtin_DoNothing, 8},
    {"skeleton_attachment_create_colour", Builtin_DoNothing, 10},
    {"skeleton_attachment_create_color", Builtin_DoNothing, 10},
    {"skeleton_attachment_replace", Builtin_DoNothing, 8},
    {"skeleton_attachment_replace_colour", Builtin_DoNothing, 10},
    {"skeleton_attachment_replace_color", Builtin_DoNothing, 10},
    {"skeleton_attachment_destroy", Builtin_DoNothing, 1},
    {"skeleton_attachment_exists", Builtin_DoNothing, 1},
    {"skeleton_collision_draw_set", Builtin_DoNothing, 1},
    {"skeleton_bone_data_get", Builtin_DoNothing, 2},
    {"skeleton_bone_data_set", Builtin_DoNothing, 2},
    {"skeleton_bone_state_get", Builtin_DoNothing, 2},
    {"skeleton_bone_state_set", Builtin_DoNothing, 2},
    {"draw_skeleton", Builtin_DoNothing, 11},
    {"draw_skeleton_time", Builtin_DoNothing, 11},
    {"draw_skeleton_instance", Builtin_DoNothing, 4},
    {"draw_skeleton_collision", Builtin_DoNothing, 9},
    {"skeleton_animation_list", Builtin_DoNothing, 2},
    {"skeleton_skin_list", Builtin_DoNothing, 2},
    {"skeleton_bone_list", Builtin_DoNothing, 2},
    {"skeleton_slot_list", Builtin_DoNothing, 2},
    {"skeleton_slot_data", Builtin_DoNothing, 2},
    {"skeleton_slot_data_instance", Builtin_DoNothing, 1},
    {"skeleton_slot_colour_set", Builtin_DoNothing, 3},
    {"skeleton_slot_color_set", Builtin_DoNothing, 3},
    {"skeleton_slot_colour_get", Builtin_DoNothing, 1},
    {"skeleton_slot_color_get", Builtin_DoNothing, 1},
    {"skeleton_slot_alpha_get", Builtin_DoNothing, 1},
    {"skeleton_animation_get_frame", Builtin_DoNothing, 1},
    {"skeleton_animation_set_frame", Builtin_DoNothing, 2},
    {"skeleton_animation_is_looping", Builtin_DoNothing, 1},
    {"skeleton_animation_is_finished", Builtin_DoNothing, 1},
    {"skeleton_animation_get_position", Builtin_DoNothing, 1},
    {"skeleton_animation_set_position", Builtin_DoNothing, 2},
    {"skeleton_animation_get_event_frames", Builtin_DoNothing, 2},
    {"skeleton_get_minmax", Builtin_DoNothing, 0},
    {"skeleton_get_num_bounds", Builtin_DoNothing, 0},
    {"skeleton_get_bounds", Builtin_DoNothing, 1},
    {"skeleton_find_slot", Builtin_DoNothing, 3},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_SkeletonTable()
{
    return kTable;
}
