// The sync group and stream builtins.
#pragma once

#include "runtime/objects/ScriptFunction.h"

// Argument 0 is a number; the group is created with true when it is above zero.
void F_CreateSyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Argument 0 is the group number. The result is 0 here and for start, pause, resume, stop and
// debug, so it says nothing about success.
void F_DestroySyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Argument 0 is the group and argument 1 the sound.
void F_PlayInSyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_StartSyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_PauseSyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_ResumeSyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_StopSyncGroup(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_SyncGroupGetTrackPos(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_SyncGroupDebug(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// This and the paused query answer 1 or 0 as a real.
void F_SyncGroupIsPlaying(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
void F_SyncGroupIsPaused(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Argument 0 is a string, the only one in this group that is not a number or id.
void F_CreateStream(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
// Argument 0 is read as an integer.
void F_DestroyStream(RValue& result, ZqObjectBase* self, ZqObjectBase* other, int argc, RValue* args);
