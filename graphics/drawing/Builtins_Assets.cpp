/*
 * Looks assets up by name for scripts: both builtins go through Asset_FindByName, one returning
 * its result and the other the kind it writes out.
 */
#include "graphics/drawing/Builtins_Assets.h"

#include "runtime/code/ArgGetters.h"
#include "runtime/registry/AssetKinds.h"

namespace
{

void F_AssetGetIndex(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_Destroy(&r);
    RValue_FromReal(&r, Asset_FindByName(Arg_GetString(a, 0), nullptr));
}

void F_AssetGetType(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // Preset so that the answer is defined even if the lookup writes no kind.
    int32_t kind = ASSET_NONE;
    Asset_FindByName(Arg_GetString(a, 0), &kind);
    RValue_Destroy(&r);
    RValue_FromReal(&r, kind);
}

constexpr DrawingBuiltin kTable[] = {
    {"asset_get_index", F_AssetGetIndex, 1},
    {"asset_get_type", F_AssetGetType, 1},
};
} // namespace

std::span<const DrawingBuiltin> Builtins_AssetTable()
{
    return kTable;
}
