// What the library's builtin groups share: the builtin shape for their
// declarations, the row a registration adds, and the common form of one
// real argument with a real result.
#pragma once

#include "runtime/code/ArgGetters.h"
#include "runtime/objects/ScriptFunction.h"
#include "runtime/registry/Code_Function.h"

#include <cstddef>

#define LIBRARY_BUILTIN(name) void name(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)

struct LibraryBuiltinRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount; // -1: any number; metadata, never checked at the call
};

constexpr int32_t kLibraryAnyArgumentCount = -1;

// Adds the rows in their order.
template <size_t Count>
void Library_AddRows(const LibraryBuiltinRow (&rows)[Count])
{
    Function_AddRows(rows, static_cast<int32_t>(Count), 1);
}

// The result becomes the object (structs, methods and the like).
inline void Library_SetObjectResult(RValue& result, ZqObjectBase* object)
{
    RValue_Destroy(&result);
    result.flags = 0;
    result.pObj = object;
    result.kind = VALUE_OBJECT;
}

template <double (*Function)(double)>
void Math_UnaryBuiltin(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&result, Function(Arg_GetReal(args, 0)));
}
