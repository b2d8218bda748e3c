/*
 * Converts a struct to JSON by walking from the object along its prototype chain, with AddMembers
 * filling one shared output object. The guard entry lives until Struct_ToJson returns, so it
 * covers every nested conversion made meanwhile.
 */
#include "runtime/code/StructJson.h"

#include "runtime/code/ArrayAccess.h"
#include "runtime/code/Code_Variable.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/PrintGuard.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/json/Json_Value.h"

#include <json-c/json.h>

#include <vector>

namespace
{
// Adds the members of one object of the chain; names already present stay.
void AddMembers(json_object* out, ZqObjectBase* object)
{
    // The ids first: an accessor run while reading may change the map.
    std::vector<int32_t> ids;
    if (object->m_pMembers != nullptr)
        object->m_pMembers->ForEach([&](MemberMap::Element& e) { ids.push_back(e.key); });
    for (int32_t id : ids)
    {
        // Looked up afresh for each id, because an accessor run for an earlier member may have
        // removed this one.
        RValue* cell = object->FindMemberById(id);
        // Skipped before its name is entered, so an unset member does not hide a prototype's
        // member of the same name.
        if (cell == nullptr || RValue_GetKind(cell) == VALUE_UNSET || JS_IsMethodValue(cell))
            continue;
        const char* name = Code_Variable_GetName(0, id);
        if (json_object_object_get_ex(out, name, nullptr))
            continue;
        ScopedValue value;
        RValue_ArrayIndex(&value.value, cell, object, ARRAY_INDEX_WHOLE_VALUE, false, false);
        // The accessor's result is tested too, since the cell itself may not have shown a method.
        if (JS_IsMethodValue(&value.value))
            continue;
        json_object_object_add(out, name, Json_FromValue(&value.value));
    }
}
} // namespace

json_object* Struct_ToJson(ZqObjectBase* object)
{
    PrintGuardEntry entry(object);
    if (object == nullptr || !entry.Entered())
        return nullptr;
    json_object* out = json_object_new_object();
    for (ZqObjectBase* link = object; link != nullptr; link = link->m_pPrototype)
        AddMembers(out, link);
    return out;
}
