// The binders of the script files: each makes, for every function of its
// file in declaration order, a method on the global struct under the
// function's name, so that the functions can be called through values.
// Files and functions come from the code table's list.
#include "game/Module/GameScript_Bind.h"
#include "game/Module/GameScripts_Code.h"

namespace {

const GameScriptRow kFunctions[] = {
#define SCRIPT(file, function, line) {&g_var_##function, &tsl_Script_##function, CODE_Script_##function, line},
#include "game/Module/GameCode_Entries.def"
};

// A file's functions follow its binder in the code table.
std::span<const GameScriptRow> FileFunctions(int32_t binder)
{
    const GameScriptRow* first = kFunctions;
    const GameScriptRow* end = kFunctions + std::size(kFunctions);
    while (first != end && first->codeIndex <= binder)
        ++first;
    const GameScriptRow* last = first;
    while (last != end && last->codeIndex == binder + 1 + (last - first))
        ++last;
    return {first, last};
}

} // namespace

#define BINDER(file)                                                                                    \
    RValue* tsl_GlobalScript_##file(ZqObjectBase* self, ZqObjectBase*, RValue* result, int, RValue**) \
    {                                                                                                   \
        return GameScript_BindFile(CODE_GlobalScript_##file, self, result,                              \
                                   FileFunctions(CODE_GlobalScript_##file));                            \
    }
#include "game/Module/GameCode_Entries.def"
