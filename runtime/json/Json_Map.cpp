/*
 * Turns JSON objects into maps and maps back into JSON text. Decoding parses the text, then
 * FillMap and ToStored work down the tree: a nested object comes back through
 * Json_NewMapFromObject, a nested array becomes a list, and the parent stores the child's marked
 * index. Encoding wraps the map's index in a marked value and leaves the walk to Json_FromValue.
 * DsLock is taken again at each nested object while the outer call still holds it, so it has to be
 * re-entrant.
 */
#include "runtime/json/Json_Map.h"

#include "base/memory/MemoryManager.h"
#include "base/memory/VMString.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/datastructures/Builtins_DsList.h"
#include "runtime/datastructures/Builtins_DsMap.h"
#include "runtime/json/Json_Text.h"
#include "runtime/json/Json_Value.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

#include <json-c/json.h>

namespace
{
void ToStored(RValue* out, json_object* json, bool inArray);

void FillMap(CDS_Map* map, json_object* object)
{
    json_object_object_foreach(object, name, child)
    {
        ScopedValue key;
        ScopedValue value;
        RValue_InitString(&key.value, name);
        ToStored(&value.value, child, false);
        map->Add(&key.value, &value.value);
    }
}

// The index goes in as a real and the mark then replaces the whole kind, so the mark must come
// last. NestedIndex in Json_Value.cpp clears the mark, finds neither integer kind and reads the
// real.
void Mark(RValue* out, int32_t index, uint32_t mark)
{
    RValue_FromReal(out, index);
    out->kind = mark;
}

// The value a map or list stores for a JSON value: nested objects and arrays
// become new maps and lists referred to by marked index.
void ToStored(RValue* out, json_object* json, bool inArray)
{
    out->flags = 0;
    switch (json_object_get_type(json))
    {
    // json-c hands over a JSON null as a null pointer, which has this type. The element of [null]
    // is stored as undefined, the member of {"a":null} as a null pointer value.
    case json_type_null:
        out->v64 = 0;
        out->kind = inArray ? VALUE_UNDEFINED : VALUE_PTR;
        break;
    case json_type_boolean:
        RValue_FromReal(out, json_object_get_boolean(json) ? 1 : 0);
        break;
    case json_type_double:
        RValue_FromReal(out, json_object_get_double(json));
        break;
    case json_type_int:
        RValue_FromReal(out, json_object_get_int(json));
        break;
    case json_type_string:
        Json_StringToValue(out, json_object_get_string(json));
        break;
    case json_type_object:
        Mark(out, Json_NewMapFromObject(json), DS_MARK_MAP);
        break;
    case json_type_array:
    {
        const int32_t index = DsList_CreateIndex();
        CDS_List* list = g_DsLists.Get(index);
        const size_t count = json_object_array_length(json);
        for (size_t i = 0; i < count; ++i)
        {
            ScopedValue element;
            ToStored(&element.value, json_object_array_get_idx(json, i), true);
            list->Add(&element.value);
        }
        Mark(out, index, DS_MARK_LIST);
        break;
    }
    }
}
} // namespace

int32_t Json_NewMapFromObject(json_object* object)
{
    DsLock lock;
    const int32_t index = DsMap_CreateIndex(DS_MAP_DEFAULT_BUCKETS);
    FillMap(g_DsMaps.Get(index), object);
    return index;
}

void Json_EncodeMapToText(int32_t mapIndex, char** text)
{
    DsLock lock;
    if (g_DsMaps.Get(mapIndex) == nullptr)
        return;
    RValue marked;
    Mark(&marked, mapIndex, DS_MARK_MAP);
    // This is null when the conversion fails, as for nesting that is too deep; the old text is
    // then replaced by "null".
    json_object* object = Json_FromValue(&marked);
    MemoryManager::Free(*text);
    *text = VM_StrDup(Json_Print(object, kJsonSpaced).c_str());
    json_object_put(object);
}

int32_t Json_DecodeTextToMap(const char* text, int32_t mapIndex)
{
    json_object* root = Json_ParseText(text);
    if (root == nullptr)
        return -1;
    int32_t result = -1;
    if (json_object_get_type(root) == json_type_object)
    {
        DsLock lock;
        if (mapIndex < 0)
            result = Json_NewMapFromObject(root);
        else if (CDS_Map* map = g_DsMaps.Get(mapIndex))
            FillMap(map, root);
    }
    // Reached for each text that gave a tree, also when the root is an array such as [1,2] and
    // nothing was stored.
    json_object_put(root);
    return result;
}
