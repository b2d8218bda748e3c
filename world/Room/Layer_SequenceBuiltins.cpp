/*
 * Supplies one block of builtin rows as a static table and its length. The four tileset rows have
 * handlers of their own, while the sequence rows share a single handler that ignores its arguments
 * and writes -1 to the result.
 */
#include "world/Room/Layer_Builtins.h"

#include "world/Background/Builtins_Tileset.h"

namespace
{
// Sequence elements are not built yet: these answer -1 and change nothing,
// so that the builtins keep their table places.
void F_NotBuiltYet(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    // The result is always set, so a script that uses the value gets a defined number.
    RValue_FromReal(&result, -1.0);
}
} // namespace

const LayerBuiltinRow* Layer_SequenceBuiltins(int32_t* count)
{
    // Static storage keeps the returned pointer valid after the call. The order of the rows is
    // part of the contract: inserting or removing one shifts the place of every row after it. The
    // length is computed from the array, here 4 tileset rows and 27 sequence rows, so *count
    // becomes 31 and follows when a row is added.
    static const LayerBuiltinRow rows[] = {
        {"tileset_get_texture", F_TilesetGetTexture, 1},
        {"tileset_get_uvs", F_TilesetGetUVs, 1},
        {"tileset_get_name", F_TilesetGetName, 1},
        {"tileset_get_info", F_TilesetGetInfo, 1},
        {"layer_sequence_create", F_NotBuiltYet, 4},
        {"layer_sequence_destroy", F_NotBuiltYet, 1},
        {"layer_sequence_exists", F_NotBuiltYet, 2},
        {"layer_sequence_x", F_NotBuiltYet, 2},
        {"layer_sequence_y", F_NotBuiltYet, 2},
        {"layer_sequence_angle", F_NotBuiltYet, 2},
        {"layer_sequence_xscale", F_NotBuiltYet, 2},
        {"layer_sequence_yscale", F_NotBuiltYet, 2},
        {"layer_sequence_headpos", F_NotBuiltYet, 2},
        {"layer_sequence_headdir", F_NotBuiltYet, 2},
        {"layer_sequence_pause", F_NotBuiltYet, 1},
        {"layer_sequence_play", F_NotBuiltYet, 1},
        {"layer_sequence_speedscale", F_NotBuiltYet, 2},
        {"layer_sequence_get_x", F_NotBuiltYet, 1},
        {"layer_sequence_get_y", F_NotBuiltYet, 1},
        {"layer_sequence_get_angle", F_NotBuiltYet, 1},
        {"layer_sequence_get_xscale", F_NotBuiltYet, 1},
        {"layer_sequence_get_yscale", F_NotBuiltYet, 1},
        {"layer_sequence_get_headpos", F_NotBuiltYet, 1},
        {"layer_sequence_get_headdir", F_NotBuiltYet, 1},
        {"layer_sequence_get_sequence", F_NotBuiltYet, 1},
        {"layer_sequence_get_instance", F_NotBuiltYet, 1},
        {"layer_sequence_is_paused", F_NotBuiltYet, 1},
        {"layer_sequence_is_finished", F_NotBuiltYet, 1},
        {"layer_sequence_get_speedscale", F_NotBuiltYet, 1},
        {"layer_sequence_get_length", F_NotBuiltYet, 1},
        {"sequence_instance_exists", F_NotBuiltYet, 1},
    };
    *count = static_cast<int32_t>(sizeof rows / sizeof rows[0]);
    return rows;
}
