// ds_set_precision and ds_exists.
#pragma once

#include "runtime/datastructures/DsBuiltin.h"

void ds_set_precision(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void ds_exists(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);

extern const DsBuiltinRow g_DsGeneralBuiltins[];
// The array is declared without a size, so sizeof can't be used on it and loops need this count.
extern const int32_t g_DsGeneralBuiltinCount;
