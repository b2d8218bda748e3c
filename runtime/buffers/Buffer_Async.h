// Asynchronous save and load of buffers: records gather alone or in a named
// group and become one request each, which the step's asynchronous-results
// stage carries out and reports as event 72 with "id", "status" and "error".
#pragma once

#include "runtime/code/RValue.h"

class ZqObjectBase;

void buffer_save_async(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void buffer_load_async(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void buffer_async_group_begin(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void buffer_async_group_end(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void buffer_async_group_option(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
