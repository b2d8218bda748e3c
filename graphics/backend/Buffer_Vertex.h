// The buffer builtins that copy vertex buffers' bytes into byte buffers.
#pragma once

#include "runtime/Code/RValue.h"

class ZqObjectBase;

void buffer_create_from_vertex_buffer(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void buffer_create_from_vertex_buffer_ext(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                          RValue* args);
void buffer_copy_from_vertex_buffer(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
