/*
 * Translates data-structure maps to JSON text and back, following nested maps, lists and arrays.
 * Encoding recurses through EncodeValue, which picks the form by mark or kind, while an EncodePath
 * carries the structures still open so that cycles end. Decoding recurses through DecodeValue,
 * which creates a new map or list for each nested object or array and stores its index with a
 * mark. Both entry points take the data-structure lock before touching the tables, and release the
 * json-c tree at the end.
 */
#include "library/json/Json_Map.h"

#include "runtime/Code/RValue.h"
#include "runtime/Code/RefDynamicArrayOfRValue.h"
#include "runtime/Code/VMString.h"
#include "runtime/Function/Function_DsList.h"
#include "runtime/Function/Function_DsMap.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Support/Support_DsList.h"
#include "runtime/Support/Support_DsMap.h"
#include "runtime/Support/Support_DsTables.h"
#include "runtime/Support/Support_DsValue.h"

#include <json-c/json.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Structures on the path being written: a mark that leads back to one of
// them (a structure holding itself, directly or through others) is written
// as null instead of recursing forever.
struct EncodePath
{
    // Holds only the current path, not everything visited, so a structure referenced twice side by
    // side is written out both times.
    std::vector<const void*> open;
    bool Contains(const void* p) const
    {
        for (const void* q : open)
            if (q == p)
                return true;
        return false;
    }
};

json_object* EncodeValue(const RValue* v, EncodePath& path);

json_object* EncodeMap(const CDS_Map* map, EncodePath& path)
{
    json_object* object = json_object_new_object();
    path.open.push_back(map);
    map->ForEach([&](const DsMapEntry* entry) {
        // Works on a copy of the key, so clearing the marks leaves the map's own entry unchanged.
        RValue key = entry->key;
        key.kind &= ~DS_MARKS_MASK;
        std::string name;
        if (RValue_GetKind(&key) == VALUE_STRING)
            name = RValue_GetStringText(&key);
        else
        {
            // JSON names must be strings, so another kind of key uses its JSON text: the int32 key
            // 5 becomes "5". The text belongs to keyJson and is copied into name before the
            // release.
            json_object* keyJson = EncodeValue(&key, path);
            name = json_object_to_json_string_ext(keyJson, JSON_C_TO_STRING_PLAIN);
            json_object_put(keyJson);
        }
        // The object takes over the child's reference, so the child is not released here. A name
        // that occurs twice, such as from the keys 5 and "5", keeps the value added last.
        json_object_object_add(object, name.c_str(), EncodeValue(&entry->value, path));
    });
    path.open.pop_back();
    return object;
}

json_object* EncodeList(CDS_List* list, EncodePath& path)
{
    json_object* array = json_object_new_array();
    path.open.push_back(list);
    for (int32_t i = 0; i < list->Size(); ++i)
        json_object_array_add(array, EncodeValue(list->GetItem(i), path));
    path.open.pop_back();
    return array;
}

json_object* EncodeArray(RefDynamicArrayOfRValue* array, EncodePath& path)
{
    json_object* out = json_object_new_array();
    // Unlike a repeated map or list, which becomes null, an array already on the path is written
    // as an empty array.
    if (array == nullptr || path.Contains(array))
        return out;
    path.open.push_back(array);
    for (int32_t i = 0; i < array->Length(); ++i)
        json_object_array_add(out, EncodeValue(array->ElementAt(i), path));
    path.open.pop_back();
    return out;
}

// Reads the table index out of a marked value, ignoring the marks. A non-finite real or an
// unsuitable kind gives -1.
int32_t NestedIndex(const RValue* v)
{
    const uint32_t kind = v->kind & ~DS_MARKS_MASK;
    if (kind == VALUE_REAL || kind == VALUE_BOOL)
        return std::isfinite(v->real) ? static_cast<int32_t>(v->real) : -1;
    if (kind == VALUE_INT32)
        return v->v32;
    if (kind == VALUE_INT64)
        return static_cast<int32_t>(v->v64);
    return -1;
}

json_object* EncodeValue(const RValue* v, EncodePath& path)
{
    if ((v->kind & DS_MARK_MAP) != 0)
    {
        const CDS_Map* map = g_DsMaps.Get(NestedIndex(v));
        // In json-c a null pointer stands for the JSON value null, so a missing or already open
        // map is still written.
        return (map != nullptr && !path.Contains(map)) ? EncodeMap(map, path) : nullptr;
    }
    if ((v->kind & DS_MARK_LIST) != 0)
    {
        CDS_List* list = g_DsLists.Get(NestedIndex(v));
        return (list != nullptr && !path.Contains(list)) ? EncodeList(list, path) : nullptr;
    }
    switch (RValue_GetKind(v))
    {
    case VALUE_REAL:
        return json_object_new_double(v->real);
    case VALUE_INT32:
        return json_object_new_int64(v->v32);
    case VALUE_INT64:
        return json_object_new_int64(v->v64);
    case VALUE_BOOL:
        return json_object_new_boolean(v->real != 0.0);
    case VALUE_STRING:
        return json_object_new_string(RValue_GetStringText(v));
    case VALUE_ARRAY:
        return EncodeArray(v->pArray, path);
    default:
        return nullptr;
    }
}

void DecodeValue(json_object* json, RValue* out);

int32_t DecodeObjectInto(json_object* json, CDS_Map* map)
{
    json_object_object_foreach(json, name, child)
    {
        RValue key;
        RValue value;
        RValue_InitString(&key, name);
        DecodeValue(child, &value);
        map->Add(&key, &value);
        RValue_Destroy(&key);
        RValue_Destroy(&value);
    }
    return 0;
}

// Nested objects and arrays become new maps and lists owned by mark.
void DecodeValue(json_object* json, RValue* out)
{
    out->flags = 0;
    switch (json_object_get_type(json))
    {
    case json_type_boolean:
        RValue_FromBool(out, json_object_get_boolean(json) != 0);
        break;
    case json_type_double:
    case json_type_int:
        // Integers become reals too, so those beyond 2^53 can lose digits: 9007199254740993 is
        // stored as 9007199254740992.
        RValue_FromReal(out, json_object_get_double(json));
        break;
    case json_type_string:
        RValue_InitString(out, json_object_get_string(json));
        break;
    case json_type_object:
    {
        // The nested map is filled before its index is returned, so the parent receives a finished
        // structure.
        const int32_t index = DsMap_CreateIndex(DS_MAP_DEFAULT_BUCKETS);
        DecodeObjectInto(json, g_DsMaps.Get(index));
        RValue_FromReal(out, index);
        out->kind = DS_MARK_MAP;
        break;
    }
    case json_type_array:
    {
        const int32_t index = DsList_CreateIndex();
        CDS_List* list = g_DsLists.Get(index);
        const size_t count = json_object_array_length(json);
        for (size_t i = 0; i < count; ++i)
        {
            RValue element;
            DecodeValue(json_object_array_get_idx(json, i), &element);
            list->Add(&element);
            RValue_Destroy(&element);
        }
        RValue_FromReal(out, index);
        // Comes after RValue_FromReal, which sets the kind itself; EncodeValue later recognises
        // the list by this mark.
        out->kind = DS_MARK_LIST;
        break;
    }
    default:
        // JSON null arrives here and becomes undefined.
        out->v64 = 0;
        out->kind = VALUE_UNDEFINED;
        break;
    }
}
} // namespace

void Json_EncodeMap(int32_t mapIndex, char** text)
{
    DsLock lock;
    const CDS_Map* map = g_DsMaps.Get(mapIndex);
    // An unknown map leaves the caller's text as it was.
    if (map == nullptr)
        return;
    EncodePath path;
    json_object* object = EncodeMap(map, path);
    // The caller's previous text is released and replaced by a new copy, so it must come from the
    // same memory manager. The copy is needed because json-c's printed text belongs to the object
    // and goes away with it.
    MemoryManager::Free(*text);
    *text = VM_StrDup(json_object_to_json_string_ext(object, JSON_C_TO_STRING_PLAIN));
    json_object_put(object);
}

// An index of -1 asks for a new map, whose index is returned. Filling an existing map returns -1
// just as a failure does, so the result doesn't tell the two apart.
int32_t Json_DecodeToMap(const char* text, int32_t mapIndex)
{
    if (text == nullptr)
        return -1;
    json_object* root = json_tokener_parse(text);
    if (root == nullptr)
        return -1;
    int32_t result = -1;
    // Any other root, such as an array or a number, is dropped without creating a map.
    if (json_object_get_type(root) == json_type_object)
    {
        DsLock lock;
        if (mapIndex == -1)
        {
            result = DsMap_CreateIndex(DS_MAP_DEFAULT_BUCKETS);
            DecodeObjectInto(root, g_DsMaps.Get(result));
        }
        else if (CDS_Map* map = g_DsMaps.Get(mapIndex))
            DecodeObjectInto(root, map);
    }
    json_object_put(root);
    return result;
}
