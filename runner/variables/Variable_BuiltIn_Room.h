// The room builtin variables: the current room's size, caption, speed and
// instances, its eight legacy background slots and its eight views. The
// array index picks the slot or view (0-7, anything else 0). Without a
// current room getters read -1 and setters change nothing. The rows over
// single fields are the templates of world/rooms/Room_BuiltinFields.h.
#pragma once

#include "runtime/registry/Variable_BuiltIn_Rows.h"

bool BuiltIn_GetRoomFirst(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetRoomLast(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetRoomCaption(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetRoomCaption(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetRoomSpeed(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_SetRoomSpeed(ZqObjectBase* self, int32_t arrayIndex, const RValue* value);
bool BuiltIn_GetInstanceCount(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetInstanceId(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
// The size of the background that a slot names; 0 when it names none.
bool BuiltIn_GetBackgroundWidth(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetBackgroundHeight(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool BuiltIn_GetViewCurrent(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
