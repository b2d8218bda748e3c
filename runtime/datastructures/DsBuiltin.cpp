/*
 * Shared helpers that store a builtin's answer in result and turn script arguments into lists and
 * maps. The setters destroy the old content of result before they overwrite it.
 */
#include "runtime/datastructures/DsBuiltin.h"

#include "base/memory/MemoryManager.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

void DsResult_Real(RValue& result, double d)
{
    RValue_Destroy(&result);
    RValue_FromReal(&result, d);
}

void DsResult_Bool(RValue& result, bool b)
{
    RValue_Destroy(&result);
    RValue_FromBool(&result, b);
}

void DsResult_String(RValue& result, const char* text)
{
    RValue_Destroy(&result);
    result.flags = 0;
    RValue_InitString(&result, text != nullptr ? text : "");
}

void DsResult_CopyOutIf(RValue& result, const RValue* value)
{
    if (value != nullptr)
        DsResult_CopyOut(result, value);
}

void DsResult_MoveOut(RValue& result, RValue* removed)
{
    // The value changes owner by plain assignment, so the caller must not destroy removed
    // afterwards. The mark bits are cleared from kind on the way out.
    RValue_Destroy(&result);
    result = *removed;
    result.kind &= ~DS_MARKS_MASK;
}

void DsResult_Text(RValue& result, char* text)
{
    DsResult_String(result, text);
    MemoryManager::Free(text);
}

void DsResult_CopyOut(RValue& result, const RValue* value)
{
    // Copied before result is destroyed, so value may even be result itself.
    RValue copy;
    DS_CopyOut(&copy, value);
    RValue_Destroy(&result);
    result = copy;
}

CDS_List* DsArg_List(const RValue* args, int i) { return DsList_Get(Arg_GetInt32(args, i)); }

CDS_Map* DsArg_Map(const RValue* args, int i)
{
    // Takes no lock; the map builtins hold DsLock around this call and the use of the pointer.
    CDS_Map* map = g_DsMaps.Get(Arg_GetInt32(args, i));
    if (map == nullptr)
        DS_ReportMissing();
    return map;
}
