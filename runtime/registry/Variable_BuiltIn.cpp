/*
 * Keeps the builtin variables in a fixed array, with a hash map from name to row index.
 * Registration starts with Variable_BuiltIn_Begin and adds rows in order, with
 * Variable_BuiltIn_EndInstanceRows called right after the per-instance ones. Since a row's
 * position is its id, changing the order changes the ids. Access by id goes through the row's
 * getter or setter, and those share the conversion and output helpers at the end.
 */
#include "runtime/registry/Variable_BuiltIn.h"

#include "base/console/MessageBox.h"
#include "base/containers/HashMap.h"
#include "base/memory/VMString.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/code/Variable_Global.h"
#include "runtime/objects/CInstance.h"
#include "runtime/registry/GameState.h"
#include "runtime/registry/Variable_BuiltIn_Rows.h"

#include <cmath>
#include <cstring>

BuiltinVariable g_BuiltinVariables[BUILTIN_VARIABLE_MAX_ROWS];
int32_t g_BuiltinVariableCount = 0;
int32_t g_InstanceBuiltinBoundary = 0;
uint32_t g_BuiltinVariablesVersion = 0;

namespace {

using BuiltinNameMap = CHashMap<const char*, int32_t>;

// Keys are the rows' own name copies, so a lookup compares the texts and a
// name that merely shares a hash with a builtin never resolves to it.
BuiltinNameMap* s_nameMap = nullptr;

void ClearRows()
{
    for (BuiltinVariable& row : g_BuiltinVariables) {
        VM_Free(row.name);
        row = BuiltinVariable{};
    }
    g_BuiltinVariableCount = 0;
    ++g_BuiltinVariablesVersion;
}

} // namespace

void Variable_BuiltIn_Begin()
{
    delete s_nameMap;
    s_nameMap = new BuiltinNameMap(128);
    ClearRows();
}

void Variable_BuiltIn_AddRows(BuiltinVariableRows rows)
{
    for (int32_t i = 0; i < rows.count; ++i)
        Variable_BuiltIn_Add(rows.rows[i].name, rows.rows[i].getter, rows.rows[i].setter, false, rows.rows[i].field);
}

void Variable_BuiltIn_EndInstanceRows()
{
    // With 3 rows registered so far the boundary is 3: ids 0 to 2 are per-instance and id 3 is the
    // first that is not.
    g_InstanceBuiltinBoundary = g_BuiltinVariableCount;
}

void Variable_BuiltIn_Free()
{
    // The map's keys are the row names: it goes first.
    delete s_nameMap;
    s_nameMap = nullptr;
    ClearRows();
    g_InstanceBuiltinBoundary = 0;
    Variable_Global_FreeDeclarations();
    // The captions are null from here until Variable_GameState_Reset creates them again.
    Variable_GameState_Free();
}

void Variable_BuiltIn_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter, bool,
                          BuiltinFloatField field)
{
    // At 500 rows the ids 0 to 499 are taken, and another row would be written past the array.
    if (g_BuiltinVariableCount == BUILTIN_VARIABLE_MAX_ROWS) {
        ShowMessageBox("INTERNAL ERROR: Adding too many variables");
        return;
    }
    if (s_nameMap == nullptr)
        s_nameMap = new BuiltinNameMap(128);
    const int32_t r = g_BuiltinVariableCount;
    BuiltinVariable& row = g_BuiltinVariables[r];
    VM_Free(row.name);
    row.name = VM_StrDup(name);
    row.getter = getter;
    row.setter = setter;
    row.field = field;
    row.writable = setter != nullptr ? 1 : 0;
    // The key is the row's copy, not the caller's text, so it stays valid for as long as the row
    // keeps its name.
    s_nameMap->Insert(row.name, r);
    g_BuiltinVariableCount = r + 1;
    ++g_BuiltinVariablesVersion;
}

int32_t Variable_BuiltIn_Find(const char* name)
{
    if (s_nameMap == nullptr || name == nullptr)
        return -1;
    const int32_t* index = s_nameMap->FindValue(name);
    // Row 0 is a valid result, so a missing name has to be told by the null pointer and reported
    // as -1.
    return index != nullptr ? *index : -1;
}

const char* Variable_BuiltIn_GetName(int32_t index)
{
    if (index < 0 || index >= g_BuiltinVariableCount)
        return "<unknown built-in variable>";
    return g_BuiltinVariables[index].name;
}

bool Variable_BuiltIn_Get(ZqObjectBase* self, int32_t index, int32_t arrayIndex, RValue* out)
{
    // Getters such as BuiltIn_GetZero destroy out before writing, so it must hold a valid value by
    // then. Whatever it held before this call is overwritten without being released.
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    // The unsigned cast turns a negative index into a value above the limit, so this one test
    // rejects both ends.
    if (static_cast<uint32_t>(index) > BUILTIN_VARIABLE_ID_LIMIT || index >= g_BuiltinVariableCount)
        return false;
    return g_BuiltinVariables[index].getter(self, arrayIndex, out);
}

bool Variable_BuiltIn_Set(ZqObjectBase* self, int32_t index, int32_t arrayIndex, const RValue* value)
{
    if (static_cast<uint32_t>(index) > BUILTIN_VARIABLE_ID_LIMIT || index >= g_BuiltinVariableCount)
        return false;
    BuiltinVariableSetter setter = g_BuiltinVariables[index].setter;
    // A read-only row has no setter and reports false.
    return setter != nullptr && setter(self, arrayIndex, value);
}

// Helpers shared by the row groups.

CInstance* BuiltIn_Instance(ZqObjectBase* self)
{
    // The kind is checked before the cast, because self may be another kind of object, such as the
    // global one.
    return self != nullptr && self->m_objectKind == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(self)
                                                                         : nullptr;
}

bool BuiltIn_OutReal(RValue* out, double value)
{
    RValue_Destroy(out);
    out->flags = 0;
    RValue_FromReal(out, value);
    return true;
}

// Values outside the int32 range (and NaN) become INT32_MIN, as the
// processor's own conversion gives them.
int32_t BuiltIn_Round(const RValue* value)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return Real_TruncToInt32(std::nearbyint(RValue_Real(value)));
}

int32_t BuiltIn_Trunc(const RValue* value)
{
    // 2.9 gives 2 and -2.9 gives -2.
    return Real_TruncToInt32(RValue_Real(value));
}

int32_t BuiltIn_RoundFloat(const RValue* value)
{
    // Narrowing first can change the result: 0.5000000001 becomes 0.5f and gives 0, while
    // BuiltIn_Round gives 1.
    return Real_TruncToInt32(std::nearbyint(static_cast<float>(RValue_Real(value))));
}

bool BuiltIn_RuleN(const RValue* value)
{
    // Negative values count as true here: -1 passes this rule but fails BuiltIn_RuleH.
    return BuiltIn_RoundFloat(value) != 0;
}

bool BuiltIn_RuleH(const RValue* value)
{
    return BuiltIn_Round(value) > 0;
}

bool BuiltIn_GetZero(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, 0.0);
}

bool BuiltIn_GetMinusOne(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutReal(out, -1.0);
}

bool BuiltIn_OutUndefined(RValue* out)
{
    RValue_Destroy(out);
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    return true;
}

bool BuiltIn_GetUndefined(ZqObjectBase*, int32_t, RValue* out)
{
    return BuiltIn_OutUndefined(out);
}

bool BuiltIn_GetEmptyString(ZqObjectBase*, int32_t, RValue* out)
{
    RValue_Destroy(out);
    out->flags = 0;
    RValue_InitString(out, "");
    return true;
}

bool BuiltIn_SetIgnored(ZqObjectBase*, int32_t, const RValue*)
{
    // True makes the write count as done, whereas a row with a null setter makes
    // Variable_BuiltIn_Set return false.
    return true;
}
