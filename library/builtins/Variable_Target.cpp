/*
 * Resolves what a variable or struct builtin is asked to work on: names to ids, argument 0 to an
 * object, and a check that refuses reserved names.
 */
#include "library/builtins/Variable_Target.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/InstanceResolve.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/registry/Variable_BuiltIn.h"

#include <cstring>

int32_t Variable_NameToId(const char* name, bool allocate)
{
    const int32_t builtin = Variable_BuiltIn_Find(name);
    // A builtin variable wins over an entry of the same name in the name table, which is not
    // consulted or extended in that case.
    if (builtin >= 0)
        return builtin;
    return allocate ? Code_Variable_FindAlloc_Slot_From_Name(nullptr, name) : Code_Variable_Find_Slot_From_Name(name);
}

ZqObjectBase* Variable_Target(RValue* args, ZqObjectBase* self, ZqObjectBase* other)
{
    if (RValue_GetKind(&args[0]) == VALUE_OBJECT)
        return args[0].pObj;
    return Instance_ResolveId(self, other, Arg_GetInt32(args, 0));
}

bool Variable_CheckPublicName(const char* name)
{
    if (std::strncmp(name, "@@", 2) != 0)
        return true;
    ReportError("illegal to use internal names (names that start with @@)");
    return false;
}
