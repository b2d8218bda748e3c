/*
 * Holds a constant table of effect function names, all bound to the same handler,
 * Builtin_DoNothing, and hands it out as a span.
 */
#include "graphics/d3d11/Builtins_Effects.h"

namespace
{
constexpr DrawingBuiltin kTable[] = {
    {"fx_create", Builtin_DoNothing, 1},
    {"fx_get_name", Builtin_DoNothing, 1},
    {"fx_get_parameter_names", Builtin_DoNothing, 1},
    {"fx_get_parameter", Builtin_DoNothing, 2},
    {"fx_get_parameters", Builtin_DoNothing, 1},
    {"fx_get_single_layer", Builtin_DoNothing, 1},
    {"fx_set_parameter", Builtin_DoNothing, -1},
    {"fx_set_parameters", Builtin_DoNothing, 2},
    {"fx_set_single_layer", Builtin_DoNothing, 2},
    {"layer_set_fx", Builtin_DoNothing, 2},
    {"layer_get_fx", Builtin_DoNothing, 1},
    {"layer_clear_fx", Builtin_DoNothing, 1},
    {"layer_enable_fx", Builtin_DoNothing, 2},
    {"layer_fx_is_enabled", Builtin_DoNothing, 1},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_EffectTable()
{
    // The span refers to the static table without copying it, so it stays valid for the whole run.
    return kTable;
}
