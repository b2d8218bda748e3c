/*
 * Registers the game-function group by walking a fixed list of names and looking up the function
 * behind each one at registration time. The list alone decides order and argument counts; the
 * tables of the instance, room, collision, motion, path and motion-planning modules supply only
 * the function pointers. Those tables can therefore be reordered freely, while reordering the list
 * changes the indexes. The interaction and physics groups take no part in this lookup and are
 * handed to their own modules, which add their builtins themselves.
 */
#include "world/builtins/Builtins_World.h"

#include "runtime/registry/Code_Function.h"
#include "world/builtins/Builtins_PlaceAndMove.h"
#include "world/builtins/Builtins_Collision.h"
#include "world/builtins/Builtins_Instance.h"
#include "world/builtins/Builtins_Motion.h"
#include "world/builtins/Builtins_Physics.h"
#include "world/builtins/Builtins_Room.h"
#include "world/builtins/Builtins_Interaction.h"
#include "world/motion/Builtins_MotionPlanning.h"
#include "world/paths/Builtins_PathFollow.h"

#include <cstring>

namespace {

// One entry of the ordered list. It holds no function pointer, because Implementation finds that
// by name when the group is registered.
struct GameFunctionName
{
    // The key of the lookup as well as the registered name, so it must match the spelling in the
    // implementing table exactly, including case.
    const char* name;
    // This count is the one passed to Function_Add; a count kept in an implementing table is not
    // consulted here.
    int32_t argumentCount; // -1: any number
};

// The order fixes each builtin's index, which translated game code calls.
constexpr GameFunctionName kGameFunctions[] = {
    {"move_random", 2},
    {"place_free", 2},
    {"place_empty", 2},
    {"place_meeting", 3},
    {"place_snapped", 2},
    {"move_snap", 2},
    {"move_towards_point", 3},
    {"move_contact_solid", 2},
    {"move_contact_all", 2},
    {"move_outside_solid", 2},
    {"move_outside_all", 2},
    {"move_and_collide", 5},
    {"move_bounce_solid", 1},
    {"move_bounce_all", 1},
    {"move_wrap", 3},
    {"motion_set", 2},
    {"motion_add", 2},
    {"distance_to_point", 2},
    {"distance_to_object", 1},
    {"path_start", 4},
    {"path_end", 0},
    {"mp_linear_step", 4},
    {"mp_linear_path", 5},
    {"mp_linear_step_object", 4},
    {"mp_linear_path_object", 5},
    {"mp_potential_settings", 4},
    {"mp_potential_step", 4},
    {"mp_potential_path", 6},
    {"mp_potential_step_object", 4},
    {"mp_potential_path_object", 6},
    {"mp_grid_create", 6},
    {"mp_grid_destroy", 1},
    {"mp_grid_clear_all", 1},
    {"mp_grid_clear_cell", 3},
    {"mp_grid_clear_rectangle", 5},
    {"mp_grid_add_cell", 3},
    {"mp_grid_get_cell", 3},
    {"mp_grid_add_rectangle", 5},
    {"mp_grid_add_instances", 3},
    {"mp_grid_path", 7},
    {"mp_grid_draw", 1},
    {"mp_grid_to_ds_grid", 1},
    {"collision_point", 5},
    {"collision_point_list", 7},
    {"collision_rectangle", 7},
    {"collision_rectangle_list", 9},
    {"collision_circle", 6},
    {"collision_circle_list", 8},
    {"collision_ellipse", 7},
    {"collision_ellipse_list", 9},
    {"collision_line", 7},
    {"collision_line_list", 9},
    {"instance_find", 2},
    {"instance_exists", 1},
    {"instance_number", 1},
    {"instance_position", 3},
    {"instance_position_list", 4},
    {"instance_nearest", 3},
    {"instance_furthest", 3},
    {"instance_place", 3},
    {"instance_place_list", 5},
    {"instance_create_depth", 4},
    {"instance_create_layer", 4},
    {"instance_copy", 1},
    {"instance_change", 2},
    {"instance_destroy", -1},
    {"position_empty", 2},
    {"position_meeting", 3},
    {"position_destroy", 2},
    {"position_change", 4},
    {"instance_id_get", 1},
    {"instance_deactivate_all", 1},
    {"instance_deactivate_object", 1},
    {"instance_deactivate_region", 6},
    {"instance_activate_all", 0},
    {"instance_activate_object", 1},
    {"instance_activate_region", 5},
    {"room_goto", 1},
    {"room_goto_previous", 0},
    {"room_goto_next", 0},
    {"room_previous", 1},
    {"room_next", 1},
    {"room_restart", 0},
    {"game_end", -1},
    {"game_restart", 0},
    {"game_load", 1},
    {"game_save", 1},
    {"game_save_buffer", 1},
    {"game_load_buffer", 1},
    {"transition_define", 2},
    {"transition_exists", 1},
    {"sleep", 1},
    {"scheduler_resolution_set", 1},
    {"scheduler_resolution_get", 0},
    {"point_in_rectangle", 6},
    {"point_in_triangle", 8},
    {"point_in_circle", 5},
    {"rectangle_in_rectangle", 8},
    {"rectangle_in_triangle", 10},
    {"rectangle_in_circle", 7},
};
constexpr int32_t kGameFunctionCount = static_cast<int32_t>(sizeof(kGameFunctions) / sizeof(kGameFunctions[0]));
// Stops the build when an entry is added or dropped without updating the number. Two swapped
// entries keep the count at 100 and pass, although both change their index.
static_assert(kGameFunctionCount == 100);

// A template because the module tables use different row types; a row needs only a name and a
// function member. The count is passed separately since the tables are extern arrays whose size is
// not known here.
template <typename Row>
TSLBuiltinFunction FindIn(const Row* rows, int32_t count, const char* name)
{
    for (int32_t i = 0; i < count; ++i) {
        // Compares the text, not the pointers, as each table has its own string literals. The
        // first match ends the search, so a later row with the same name is never reached.
        if (std::strcmp(rows[i].name, name) == 0)
            return rows[i].function;
    }
    return nullptr;
}

// Every name of the group is in one of the tables below
// (GameFunctionRegistration.HoldsTheGroupInItsOrder checks that none is left
// without its function).
TSLBuiltinFunction Implementation(const char* name)
{
    // The tables are tried one after another and the first hit wins, so a name present in two of
    // them resolves to the earlier table. A name found only in g_PathBuiltins, for instance, is
    // returned by the sixth search after five misses.
    if (TSLBuiltinFunction f = FindIn(g_InstanceBuiltins, g_InstanceBuiltinCount, name))
        return f;
    if (TSLBuiltinFunction f = FindIn(g_RoomBuiltins, g_RoomBuiltinCount, name))
        return f;
    if (TSLBuiltinFunction f = FindIn(g_CollisionCommandBuiltins, g_CollisionCommandBuiltinCount, name))
        return f;
    if (TSLBuiltinFunction f = FindIn(g_CollisionBuiltins, g_CollisionBuiltinCount, name))
        return f;
    if (TSLBuiltinFunction f = FindIn(g_MotionBuiltins, g_MotionBuiltinCount, name))
        return f;
    if (TSLBuiltinFunction f = FindIn(g_PathBuiltins, g_PathBuiltinCount, name))
        return f;
    if (TSLBuiltinFunction f = FindIn(g_MotionPlanningBuiltins, g_MotionPlanningBuiltinCount, name))
        return f;
    // Reached only when all seven tables lack the name; the null then goes to Function_Add
    // unchecked.
    return nullptr;
}

} // namespace

// Adds the whole group in one pass, with a fresh table search for each name.
void Builtins_RegisterGame()
{
    // Must run from front to back: move_random is added first, place_free second, and that
    // sequence gives the indexes.
    for (const GameFunctionName& f : kGameFunctions)
        Function_Add(f.name, Implementation(f.name), f.argumentCount, 1);
}

void Builtins_RegisterInteraction()
{
    Interaction_RegisterBuiltins();
}

// The order within this group comes from g_PhysicsBuiltins, so a new physics builtin belongs in
// that table and not in the list above.
void Builtins_RegisterPhysics()
{
    Physics_RegisterBuiltins();
}
