// The tileset queries scripts make: a tileset's texture value, the
// coordinates of its image on the page, its name and a struct of its tile
// layout and animation frames. The layer builtins register them in their
// table order.
#pragma once

#include "runtime/code/RValue.h"

class ZqObjectBase;

void F_TilesetGetTexture(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_TilesetGetUVs(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_TilesetGetName(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_TilesetGetInfo(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
