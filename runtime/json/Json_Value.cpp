/*
 * Converts script values to json-c trees and back. On the way out, Json_FromValue takes the lock
 * and the nesting guard, and FromValue picks a converter by kind, which calls FromValue again for
 * each child. On the way in, Json_ToValue does the same through ToStruct and ToArray. A null
 * json_object pointer stands for JSON null throughout, so a child without a JSON form still keeps
 * its key or position. Numbers that JSON cannot hold travel as special strings, which FromReal and
 * FromInt64 write and Json_StringToValue recognises.
 */
#include "runtime/json/Json_Value.h"

#include "base/console/ReportError.h"
#include "runtime/gc/GC_WriteBarrier.h"
#include "runtime/code/JS_Object.h"
#include "runtime/code/MethodCall.h"
#include "runtime/code/NestingLimit.h"
#include "runtime/code/PrintGuard.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/StructJson.h"
#include "runtime/code/TextBuilder.h"
#include "runtime/code/ZqObjectBase.h"
#include "runtime/json/Json_Text.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
json_object* FromValue(const RValue* v);

// The index a marked value holds.
int32_t NestedIndex(const RValue* v)
{
    const uint32_t kind = v->kind & ~DS_MARKS_MASK;
    if (kind == VALUE_INT32)
        return v->v32;
    if (kind == VALUE_INT64)
        return static_cast<int32_t>(v->v64);
    // NaN and infinity have no integer value and casting them is undefined, so they become -1.
    return std::isfinite(v->real) ? static_cast<int32_t>(v->real) : -1;
}

// A non-string key's text form, as string() writes it.
std::string KeyText(const RValue* key)
{
    ScopedTextBuilder text;
    TextBuilder_AppendValue(&text.builder, key);
    return TextBuilder_Text(&text.builder);
}

json_object* FromMap(const CDS_Map* map)
{
    // The guard refuses a container that is already being written further up, or nesting beyond
    // its limit; the null then stands in its place.
    PrintGuardEntry entry(map);
    if (!entry.Entered())
        return nullptr;
    json_object* object = json_object_new_object();
    map->ForEach([&](const DsMapEntry* pair) {
        // The marks are cleared on a local copy, so the map's own entry keeps them.
        RValue key = pair->key;
        key.kind &= ~DS_MARKS_MASK;
        const std::string name = RValue_GetKind(&key) == VALUE_STRING ? RValue_GetStringText(&key) : KeyText(&key);
        // The object takes over the child. Keys of different kinds that come to the same text
        // share one member, and the pair visited last wins.
        json_object_object_add(object, name.c_str(), FromValue(&pair->value));
    });
    return object;
}

json_object* FromList(CDS_List* list)
{
    PrintGuardEntry entry(list);
    if (!entry.Entered())
        return nullptr;
    json_object* array = json_object_new_array();
    for (int32_t i = 0; i < list->Size(); ++i)
        json_object_array_add(array, FromValue(list->GetItem(i)));
    return array;
}

json_object* FromArray(RefDynamicArrayOfRValue* array)
{
    PrintGuardEntry entry(array);
    if (array == nullptr || !entry.Entered())
        return nullptr;
    json_object* out = json_object_new_array();
    for (int32_t i = 0; i < array->Length(); ++i)
        json_object_array_add(out, FromValue(array->ElementAt(i)));
    return out;
}

json_object* FromReal(double d)
{
    if (std::isnan(d))
        return json_object_new_string(kJsonNaN);
    if (std::isinf(d))
        return json_object_new_string(d > 0 ? kJsonInfinity : kJsonMinusInfinity);
    return json_object_new_double(d);
}

// Chooses the plainest form that loses nothing. 5 is written as an integer and 2147483648 as a
// double. 9007199254740993 (2^53 + 1) rounds to ...992 as a double, fails the round trip and
// becomes @i64@20000000000001$i64$.
json_object* FromInt64(int64_t v)
{
    if (v >= -2147483647 && v <= 2147483646)
        return json_object_new_int64(v);
    // Exactly a double when the round trip keeps it (2^63 itself is outside int64).
    const double d = static_cast<double>(v);
    // The range test must come first: the largest int64 rounds up to 2^63, and casting that back
    // would be undefined.
    if (d < 9223372036854775808.0 && static_cast<int64_t>(d) == v)
        return json_object_new_double(d);
    return json_object_new_string(Json_Int64Text(v).c_str());
}

json_object* FromValue(const RValue* v)
{
    // Marks are tested before the kind, because the other kind bits of a marked value tell just
    // how its index is stored.
    if ((v->kind & DS_MARK_MAP) != 0)
    {
        const CDS_Map* map = g_DsMaps.Get(NestedIndex(v));
        return map != nullptr ? FromMap(map) : nullptr;
    }
    if ((v->kind & DS_MARK_LIST) != 0)
    {
        CDS_List* list = g_DsLists.Get(NestedIndex(v));
        return list != nullptr ? FromList(list) : nullptr;
    }
    // The switch compares the whole kind, so a value with bits outside the mask is settled here as
    // null.
    if ((v->kind & ~RVALUE_KIND_MASK) != 0)
        return nullptr;
    switch (v->kind)
    {
    case VALUE_INT32:
    case VALUE_REF:
        return json_object_new_int(v->v32);
    case VALUE_REAL:
        return FromReal(v->real);
    case VALUE_STRING:
        return json_object_new_string(RValue_GetStringText(v));
    case VALUE_ARRAY:
        return FromArray(v->pArray);
    case VALUE_PTR:
    {
        if (v->ptr == nullptr)
            return nullptr;
        char text[32];
        std::snprintf(text, sizeof text, "%p", v->ptr);
        return json_object_new_string(text);
    }
    case VALUE_OBJECT:
        return JS_IsMethodValue(v) ? nullptr : Struct_ToJson(v->pObj);
    case VALUE_INT64:
        return FromInt64(v->v64);
    case VALUE_BOOL:
        return json_object_new_boolean(v->real != 0.0); // NaN counts as true
    default:
        return nullptr;
    }
}

// FromValue writes this value as JSON null, so a null survives the trip both ways.
void SetNull(RValue* out)
{
    out->flags = 0;
    out->ptr = nullptr;
    out->kind = VALUE_PTR;
}

void ToStruct(RValue* out, json_object* object)
{
    ZqObjectBase* created = JS_NewPlainStruct(out);
    json_object_object_foreach(object, name, child)
    {
        ScopedValue value;
        Json_ToValue(&value.value, child);
        created->SetMemberValue(name, &value.value, 0);
    }
}

void ToArray(RValue* out, json_object* array)
{
    const auto count = static_cast<int32_t>(json_object_array_length(array));
    RefDynamicArrayOfRValue* created = Array_New();
    out->flags = 0;
    // The array is in out before its elements are converted, so out is complete even when the JSON
    // array is empty.
    out->pArray = created;
    out->kind = VALUE_ARRAY;
    if (count == 0)
        return;
    // GrowTo takes the last index, not the length: three elements need 2. An empty array has
    // returned above, as its last index would be -1.
    created->GrowTo(count - 1);
    for (int32_t i = count - 1; i >= 0; --i)
    {
        ScopedValue value;
        Json_ToValue(&value.value, json_object_array_get_idx(array, static_cast<size_t>(i)));
        RValue_Assign(created->ElementAt(i), &value.value);
        // The element was written straight into its slot, so the collector has to be told. Without
        // this, a cycle that has already marked the array could sweep a new struct or array held
        // by it. A nested array is passed through pObj too.
        if (RValue_GetKind(&value.value) == VALUE_OBJECT || RValue_GetKind(&value.value) == VALUE_ARRAY)
            GC_WriteBarrier(created, value.value.pObj);
    }
}
} // namespace

json_object* Json_FromValue(const RValue* value)
{
    DsLock lock;
    PrintGuardCall call;
    json_object* object = FromValue(value);
    // Conversions can nest, and an inner call returns its partial tree without a report. The
    // outermost call then drops the whole tree and reports once.
    if (call.Outermost() && PrintGuard_TooDeep())
    {
        json_object_put(object);
        ReportError("Arrays and structs nested more than %d deep cannot be written as JSON", kValueNestingLimit);
        return nullptr;
    }
    return object;
}

void Json_StringToValue(RValue* out, const char* text)
{
    const size_t length = std::strlen(text);
    unsigned long long bits = 0;
    out->flags = 0;
    // The two markers take 5 characters each, so more than 10 leaves room for a digit and keeps
    // text + length - 5 inside the string. "@i64@ff$i64$" has 12 characters and gives 255; a
    // string that lacks either marker stays a string.
    if (length > 10 && std::strcmp(text + length - 5, "$i64$") == 0 && std::sscanf(text, "@i64@%llx", &bits) == 1)
    {
        out->v64 = static_cast<int64_t>(bits);
        out->kind = VALUE_INT64;
    }
    else if (std::strcmp(text, kJsonNaN) == 0)
        RValue_FromReal(out, std::nan(""));
    else if (std::strcmp(text, kJsonInfinity) == 0)
        RValue_FromReal(out, INFINITY);
    else if (std::strcmp(text, kJsonMinusInfinity) == 0)
        RValue_FromReal(out, -INFINITY);
    else
        RValue_InitString(out, text);
}

void Json_ToValue(RValue* out, json_object* object)
{
    out->flags = 0;
    switch (json_object_get_type(object))
    {
    case json_type_boolean:
        RValue_FromReal(out, json_object_get_boolean(object) ? 1 : 0);
        break;
    case json_type_double:
        RValue_FromReal(out, json_object_get_double(object));
        break;
    case json_type_int:
    {
        const int64_t v = json_object_get_int64(object);
        // Integers within plus or minus 2147483647 become reals; 2147483648 and -2147483648 stay
        // 64-bit integers.
        if (v > 2147483647 || v < -2147483647)
        {
            out->v64 = v;
            out->kind = VALUE_INT64;
        }
        else
            RValue_FromReal(out, static_cast<double>(v));
        break;
    }
    case json_type_string:
        Json_StringToValue(out, json_object_get_string(object));
        break;
    case json_type_object:
        ToStruct(out, object);
        break;
    case json_type_array:
        ToArray(out, object);
        break;
    default:
        SetNull(out);
        break;
    }
}

bool Json_Parse(RValue* out, const char* text)
{
    // Set before parsing, so out is undefined rather than unset when the text does not parse.
    out->v64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    if (text == nullptr)
        return true;
    json_object* root = nullptr;
    if (!Json_TryParseText(text, &root))
        return false;
    // The text null arrives here with a null root and becomes a null pointer value, unlike a
    // missing text, which stays undefined.
    Json_ToValue(out, root);
    json_object_put(root);
    return true;
}
