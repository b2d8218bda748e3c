/*
 * Two builtins that serve the ds structures as a whole: one sets the shared g_DsEpsilon, the other
 * looks an index up in the table that a kind argument selects.
 */
#include "runtime/datastructures/Builtins_DsGeneral.h"

#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <cmath>

void ds_set_precision(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The sign is dropped: -0.01 is stored as 0.01.
    g_DsEpsilon = std::fabs(Arg_GetReal(args, 0));
}

void ds_exists(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t kind = Arg_GetInt32(args, 1);
    // Held across the table lookup, so no other holder of the lock can change the table meanwhile.
    DsLock lock;
    bool live = false;
    switch (kind)
    {
    case DS_KIND_MAP:
        live = g_DsMaps.Get(index) != nullptr;
        break;
    case DS_KIND_LIST:
        live = g_DsLists.Get(index) != nullptr;
        break;
    case DS_KIND_STACK:
        live = g_DsStacks.Get(index) != nullptr;
        break;
    case DS_KIND_QUEUE:
        live = g_DsQueues.Get(index) != nullptr;
        break;
    case DS_KIND_GRID:
        live = g_DsGrids.Get(index) != nullptr;
        break;
    case DS_KIND_PRIORITY:
        live = g_DsPriorities.Get(index) != nullptr;
        break;
    // An unknown kind is no error; live stays false and the script gets 0.
    default:
        break;
    }
    DsResult_Real(result, live ? 1.0 : 0.0);
}

const DsBuiltinRow g_DsGeneralBuiltins[] = {
    {"ds_set_precision", ds_set_precision, 1},
    {"ds_exists", ds_exists, 2},
};
const int32_t g_DsGeneralBuiltinCount =
    static_cast<int32_t>(sizeof(g_DsGeneralBuiltins) / sizeof(g_DsGeneralBuiltins[0]));
