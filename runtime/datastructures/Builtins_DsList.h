// The ds_list builtins.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

#include <cstdint>

// The builtins share one signature so that a table row can hold any of them: the answer goes to
// result and the arguments are args[0] to args[argc - 1]. The list functions ignore self and
// other.
void ds_list_create(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_destroy(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_clear(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_copy(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_size(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_empty(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Takes the list index and one or more values; with fewer than two arguments it reports the error
// and adds nothing.
void ds_list_add(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// The position comes before the value, as in the replace and set functions.
void ds_list_insert(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_replace(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_delete(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_find_index(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_find_value(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// A plain number that happens to be a map's index does not count; the element must carry the map
// mark.
void ds_list_is_map(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_is_list(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Changes the stored element in place and returns a copy of it.
void ds_list_mark_as_list(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_mark_as_map(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_sort(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_shuffle(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_set(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Returns the value that was displaced, while ds_list_set_pre returns the one written: replacing 3
// by 4 gives 3 here and 4 there.
void ds_list_set_post(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_set_pre(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

// A new empty list under DsMutex; its index.
int32_t DsList_CreateIndex();

// The list builtins in registration order (the text-form pair
// ds_list_write / ds_list_read sits between shuffle and set).
extern const DsBuiltinRow g_DsListBuiltins[];
extern const int32_t g_DsListBuiltinCount;
