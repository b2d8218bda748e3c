// Shared pieces of the data-structure builtins: the registration row, the
// result setters and the index lookups that report a missing structure.
#pragma once

#include "runtime/code/ArgGetters.h"
#include "runtime/code/RValue.h"
#include "runtime/registry/Code_Function.h"
#include "runtime/datastructures/Support_DsTables.h"

#include <cstdint>

class CDS_List;
class CDS_Map;

// One builtin in registration order.
struct DsBuiltinRow
{
    const char* name;
    TSLBuiltinFunction function;
    int32_t argumentCount; // -1: any number
};

// A builtin's definition with every parameter it may leave unread.
#define DS_BUILTIN(name)                                                                                             \
    void name([[maybe_unused]] RValue& result, ZqObjectBase*, ZqObjectBase*, [[maybe_unused]] int argc,              \
              [[maybe_unused]] RValue* args)

void DsResult_Real(RValue& result, double d);
void DsResult_Bool(RValue& result, bool b);
void DsResult_String(RValue& result, const char* text);
// A copy of the value when there is one; else the result stays as it is.
void DsResult_CopyOutIf(RValue& result, const RValue* value);
// A value taken out of a structure handed to the result, its marks cleared.
void DsResult_MoveOut(RValue& result, RValue* removed);
// Hands a written text to the result and frees it.
void DsResult_Text(RValue& result, char* text);
// A copy of a stored value with its nested marks cleared.
void DsResult_CopyOut(RValue& result, const RValue* value);

// The structure named by argument i; a missing one is reported and gives null.
CDS_List* DsArg_List(const RValue* args, int i);
// Maps are looked up by callers that hold DsMutex.
CDS_Map* DsArg_Map(const RValue* args, int i);

// The structure of a table named by argument i; a missing one is reported
// and gives null.
template <typename T>
T* DsArg_Get(const DsTable<T>& table, const RValue* args, int i)
{
    T* container = table.Get(Arg_GetInt32(args, i));
    if (container == nullptr)
        DS_ReportMissing();
    return container;
}

// Destroys the structure named by argument 0; a missing one is reported.
template <typename T>
void DsArg_Destroy(DsTable<T>& table, const RValue* args)
{
    if (!table.Destroy(Arg_GetInt32(args, 0)))
        DS_ReportMissing();
}

// The legacy flag of the stack, queue and grid readers: a third argument above 0.
inline bool DsArg_LegacyFlag(int argc, const RValue* args) { return argc > 2 && Arg_GetInt32(args, 2) > 0; }
