// The buffer builtins that copy vertex buffers' bytes into byte buffers.
#pragma once

#include "runtime/code/RValue.h"
#include "runtime/datastructures/DsBuiltin.h"

class ZqObjectBase;

void buffer_create_from_vertex_buffer(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void buffer_create_from_vertex_buffer_ext(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc,
                                          RValue* args);
void buffer_copy_from_vertex_buffer(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

// Their rows, in registration order, for the buffer builtins' list.
extern const DsBuiltinRow g_BufferVertexBuiltins[];
extern const int32_t g_BufferVertexBuiltinCount;
