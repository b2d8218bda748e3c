#include "world/paths/Builtins_PathFollow.h"

#include "runtime/code/ArgGetters.h"
#include "runtime/objects/CInstance.h"
#include "world/paths/Path_Follow.h"

#include <iterator>

namespace {

// path_start(path, speed, end action, absolute): at scale 1, unturned.
void F_PathStart(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue* args)
{
    if (CInstance* instance = Builtin_SelfInstance(self))
        Instance_StartPath(instance, Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), 1.0f, 0.0f,
                           !Arg_GetBool(args, 3), Arg_GetInt32(args, 2));
}

// Leaves the instance where it is; the rest of its path state stays.
void F_PathEnd(RValue&, ZqObjectBase* self, ZqObjectBase*, int, RValue*)
{
    if (CInstance* instance = Builtin_SelfInstance(self))
        Instance_StartPath(instance, -1, 0.0f, 1.0f, 0.0f, false, PATH_END_STOP);
}

} // namespace

const GameFunctionRow g_PathBuiltins[] = {
    {"path_start", F_PathStart, 4},
    {"path_end", F_PathEnd, 0},
};
const int32_t g_PathBuiltinCount = static_cast<int32_t>(std::size(g_PathBuiltins));
