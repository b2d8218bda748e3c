// The ds_map builtins (the secure file forms are in Builtins_DsMapSecure).
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

#include <cstdint>

#define DS_MAP_BUILTIN(name) void name(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args)
DS_MAP_BUILTIN(ds_map_create);
DS_MAP_BUILTIN(ds_map_destroy);
DS_MAP_BUILTIN(ds_map_clear);
DS_MAP_BUILTIN(ds_map_copy);
DS_MAP_BUILTIN(ds_map_size);
DS_MAP_BUILTIN(ds_map_empty);
DS_MAP_BUILTIN(ds_map_add);
DS_MAP_BUILTIN(ds_map_set);
DS_MAP_BUILTIN(ds_map_set_pre);
DS_MAP_BUILTIN(ds_map_set_post);
DS_MAP_BUILTIN(ds_map_add_list);
DS_MAP_BUILTIN(ds_map_add_map);
DS_MAP_BUILTIN(ds_map_replace);
DS_MAP_BUILTIN(ds_map_replace_list);
DS_MAP_BUILTIN(ds_map_replace_map);
DS_MAP_BUILTIN(ds_map_delete);
DS_MAP_BUILTIN(ds_map_exists);
DS_MAP_BUILTIN(ds_map_keys_to_array);
DS_MAP_BUILTIN(ds_map_values_to_array);
DS_MAP_BUILTIN(ds_map_find_value);
DS_MAP_BUILTIN(ds_map_is_map);
DS_MAP_BUILTIN(ds_map_is_list);
DS_MAP_BUILTIN(ds_map_find_previous);
DS_MAP_BUILTIN(ds_map_find_next);
DS_MAP_BUILTIN(ds_map_find_first);
DS_MAP_BUILTIN(ds_map_find_last);
#undef DS_MAP_BUILTIN

// A new map with the given bucket count under DsMutex; its index.
int32_t DsMap_CreateIndex(int32_t bucketCount);

// The map builtins in registration order (the text-form pair ds_map_write /
// ds_map_read follows find_last, then the four secure builtins).
extern const DsBuiltinRow g_DsMapBuiltins[];
extern const int32_t g_DsMapBuiltinCount;
