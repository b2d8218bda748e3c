/*
 * Connects the script's sync group and stream calls to the audio engine. Each body converts its
 * arguments by position, calls one engine function and answers with a real. Operations without an
 * answer of their own go through GroupCommand, which returns 0 whatever happened, so a script
 * cannot learn from them whether the group existed. Argc is not checked.
 */
#include "audio/Builtins_SyncGroup.h"

#include "audio/AudioIds.h"
#include "audio/Audio_Stream.h"
#include "audio/Audio_SyncGroup.h"
#include "runtime/code/ArgGetters.h"

namespace
{
// Group numbers are read as plain integers, not through Audio_IdArg as sound ids are.
int32_t Group(const RValue* args)
{
    return Arg_GetInt32(args, 0);
}

// The group operations that answer 0.
template <void (*Operation)(int32_t)>
void GroupCommand(RValue& result, const RValue* args)
{
    // The operation is a template argument, so an engine function fits here only if it takes one
    // int32_t and returns nothing.
    Operation(Group(args));
    RValue_FromReal(&result, 0.0);
}
} // namespace

void F_CreateSyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The looping choice is a number above zero: 0.5 turns it on, 0 and -1 leave it off.
    RValue_FromReal(&r, Audio_CreateSyncGroup(Arg_GetReal(args, 0) > 0.0));
}

void F_DestroySyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupCommand<Audio_DestroySyncGroup>(r, args);
}

void F_PlayInSyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The two arguments are converted differently: a plain integer for the group, an id for the
    // sound.
    RValue_FromReal(&r, Audio_PlayInSyncGroup(Group(args), Audio_IdArg(args, 1)));
}

void F_StartSyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupCommand<Audio_StartSyncGroup>(r, args);
}

void F_PauseSyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupCommand<Audio_PauseSyncGroup>(r, args);
}

void F_ResumeSyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupCommand<Audio_ResumeSyncGroup>(r, args);
}

void F_StopSyncGroup(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupCommand<Audio_StopSyncGroup>(r, args);
}

void F_SyncGroupGetTrackPos(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, Audio_GetSyncGroupTrackPosition(Group(args)));
}

void F_SyncGroupDebug(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    GroupCommand<Audio_SetSyncGroupDebug>(r, args);
}

void F_SyncGroupIsPlaying(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Answers 1 or 0 as a real, not as a bool value.
    RValue_FromReal(&r, Audio_SyncGroupIsPlaying(Group(args)) ? 1.0 : 0.0);
}

void F_SyncGroupIsPaused(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, Audio_SyncGroupIsPaused(Group(args)) ? 1.0 : 0.0);
}

void F_CreateStream(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, Audio_CreateStream(Arg_GetString(args, 0)));
}

void F_DestroyStream(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    RValue_FromReal(&r, Audio_DestroyStream(Arg_GetInt32(args, 0)));
}
