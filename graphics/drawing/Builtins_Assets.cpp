#include "graphics/drawing/Builtins_Assets.h"

#include "graphics/drawing/AssetKinds.h"
#include "runtime/Code/ArgGetters.h"

namespace
{

void F_AssetGetIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_Destroy(&r);
    RValue_FromReal(&r, Asset_FindByName(Arg_GetString(a, 0), nullptr));
}

void F_AssetGetType(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    int32_t kind = ASSET_NONE;
    Asset_FindByName(Arg_GetString(a, 0), &kind);
    RValue_Destroy(&r);
    RValue_FromReal(&r, kind);
}

constexpr DrawingBuiltin kTable[] = {
    {"script_exists", Builtin_DoNothing, 1},
    {"script_get_name", Builtin_DoNothing, 1},
    {"script_execute", Builtin_DoNothing, -1},
    {"script_execute_ext", Builtin_DoNothing, -1},
    {"path_exists", Builtin_DoNothing, 1},
    {"path_get_name", Builtin_DoNothing, 1},
    {"path_get_length", Builtin_DoNothing, 1},
    {"path_get_kind", Builtin_DoNothing, 1},
    {"path_get_closed", Builtin_DoNothing, 1},
    {"path_get_precision", Builtin_DoNothing, 1},
    {"path_get_number", Builtin_DoNothing, 1},
    {"path_get_point_x", Builtin_DoNothing, 2},
    {"path_get_point_y", Builtin_DoNothing, 2},
    {"path_get_point_speed", Builtin_DoNothing, 2},
    {"path_get_x", Builtin_DoNothing, 2},
    {"path_get_y", Builtin_DoNothing, 2},
    {"path_get_speed", Builtin_DoNothing, 2},
    {"path_set_kind", Builtin_DoNothing, 2},
    {"path_set_closed", Builtin_DoNothing, 2},
    {"path_set_precision", Builtin_DoNothing, 2},
    {"path_add", Builtin_DoNothing, 0},
    {"path_duplicate", Builtin_DoNothing, 1},
    {"path_assign", Builtin_DoNothing, 2},
    {"path_append", Builtin_DoNothing, 2},
    {"path_delete", Builtin_DoNothing, 1},
    {"path_add_point", Builtin_DoNothing, 4},
    {"path_insert_point", Builtin_DoNothing, 5},
    {"path_change_point", Builtin_DoNothing, 5},
    {"path_delete_point", Builtin_DoNothing, 2},
    {"path_clear_points", Builtin_DoNothing, 1},
    {"path_reverse", Builtin_DoNothing, 1},
    {"path_mirror", Builtin_DoNothing, 1},
    {"path_flip", Builtin_DoNothing, 1},
    {"path_rotate", Builtin_DoNothing, 2},
    {"path_rescale", Builtin_DoNothing, 3},
    {"path_shift", Builtin_DoNothing, 3},
    {"object_exists", Builtin_DoNothing, 1},
    {"object_get_name", Builtin_DoNothing, 1},
    {"object_get_sprite", Builtin_DoNothing, 1},
    {"object_get_solid", Builtin_DoNothing, 1},
    {"object_get_visible", Builtin_DoNothing, 1},
    {"object_get_persistent", Builtin_DoNothing, 1},
    {"object_get_mask", Builtin_DoNothing, 1},
    {"object_get_parent", Builtin_DoNothing, 1},
    {"object_get_physics", Builtin_DoNothing, 1},
    {"object_is_ancestor", Builtin_DoNothing, 2},
    {"object_set_sprite", Builtin_DoNothing, 2},
    {"object_set_solid", Builtin_DoNothing, 2},
    {"object_set_visible", Builtin_DoNothing, 2},
    {"object_set_persistent", Builtin_DoNothing, 2},
    {"object_set_mask", Builtin_DoNothing, 2},
    {"object_set_parent", Builtin_DoNothing, 2},
    {"object_add", Builtin_DoNothing, 0},
    {"object_delete", Builtin_DoNothing, 1},
    {"object_event_clear", Builtin_DoNothing, 3},
    {"object_event_add", Builtin_DoNothing, 4},
    {"room_exists", Builtin_DoNothing, 1},
    {"room_get_name", Builtin_DoNothing, 1},
    {"room_set_width", Builtin_DoNothing, 2},
    {"room_set_height", Builtin_DoNothing, 2},
    {"room_set_caption", Builtin_DoNothing, 2},
    {"room_set_persistent", Builtin_DoNothing, 2},
    {"room_set_background_color", Builtin_DoNothing, 3},
    {"room_set_background_colour", Builtin_DoNothing, 3},
    {"room_set_viewport", Builtin_DoNothing, 7},
    {"room_get_viewport", Builtin_DoNothing, 2},
    {"room_set_view_enabled", Builtin_DoNothing, 2},
    {"room_add", Builtin_DoNothing, 0},
    {"room_duplicate", Builtin_DoNothing, 1},
    {"room_assign", Builtin_DoNothing, 2},
    {"room_instance_add", Builtin_DoNothing, 4},
    {"room_instance_clear", Builtin_DoNothing, 1},
    {"room_get_camera", Builtin_DoNothing, 2},
    {"room_set_camera", Builtin_DoNothing, 3},
    {"asset_get_index", F_AssetGetIndex, 1},
    {"asset_get_type", F_AssetGetType, 1},
    {"tag_get_asset_ids", Builtin_DoNothing, 2},
    {"tag_get_assets", Builtin_DoNothing, 1},
    {"asset_get_tags", Builtin_DoNothing, 1},
    {"asset_add_tags", Builtin_DoNothing, 2},
    {"asset_remove_tags", Builtin_DoNothing, 2},
    {"asset_has_tags", Builtin_DoNothing, 2},
    {"asset_has_any_tag", Builtin_DoNothing, 2},
    {"asset_clear_tags", Builtin_DoNothing, 1},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_AssetTable()
{
    return kTable;
}
