// The audio group builtins over the group table.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// Returns 1 or 0 as a real, taken from the table's own answer.
void F_AudioGroupLoad(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioGroupUnload(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioGroupIsLoaded(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioGroupLoadProgress(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioGroupName(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Takes the group, the gain and a 64-bit time, in that order, and writes no result.
void F_AudioGroupSetGain(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_AudioGroupGetGain(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Reads the sound table directly, so it does not ask the group table whether the group exists or
// is loaded.
void F_AudioGroupGetAssets(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
