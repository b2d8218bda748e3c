// Shared pieces of the data-structure builtins: the registration row, the
// result setters and the index lookups that report a missing structure.
#pragma once

#include "runner/Code/Code_Function.h"
#include "runtime/Code/RValue.h"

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

void DsResult_Real(RValue& result, double d);
void DsResult_Bool(RValue& result, bool b);
void DsResult_String(RValue& result, const char* text);
// A copy of a stored value with its nested marks cleared.
void DsResult_CopyOut(RValue& result, const RValue* value);

// The structure named by argument i; a missing one is reported and gives null.
CDS_List* DsArg_List(const RValue* args, int i);
// Maps are looked up by callers that hold DsMutex.
CDS_Map* DsArg_Map(const RValue* args, int i);
