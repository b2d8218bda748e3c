// The rollback_* builtin functions and the getters of the rollback_*
// builtin variables.
#pragma once

#include <cstdint>

class ZqObjectBase;
struct RValue;

void Rollback_RegisterBuiltins();

// These six share one signature, so a single function-pointer type fits them all. The value goes
// out through out, and the bool is what is left for the function's own return.
bool Rollback_GetCurrentFrame(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Rollback_GetConfirmedFrame(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Rollback_GetEventId(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Rollback_GetEventParam(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Rollback_GetGameRunning(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
bool Rollback_GetApiServer(ZqObjectBase* self, int32_t arrayIndex, RValue* out);
