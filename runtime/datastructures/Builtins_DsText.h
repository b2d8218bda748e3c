// The text-form builtins of lists and maps: ds_list_write / ds_list_read and
// ds_map_write / ds_map_read.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

void ds_list_write(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_list_read(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_map_write(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_map_read(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
