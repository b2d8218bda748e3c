/*
 * Passes script calls for buffer sounds, play queues and recording on to the audio engine. Each
 * body calls one engine function and stores the number it returns in the result as a real, after
 * reading any integer arguments by position. Nothing is kept between calls, and argc is ignored,
 * so the caller must supply every argument a body reads.
 */
#include "audio/Builtins_SoundBuffer.h"

#include "audio/Audio_BufferSound.h"
#include "audio/Audio_PlayQueue.h"
#include "audio/Audio_Recording.h"
#include "runtime/code/ArgGetters.h"

void F_CreateBufferSound(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    // The six arguments go on in script order, but C++ leaves open which getter runs first, so
    // they must not depend on each other.
    RValue_FromReal(&r, Audio_CreateBufferSound(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1), Arg_GetInt32(a, 2),
                                                Arg_GetInt32(a, 3), Arg_GetInt32(a, 4), Arg_GetInt32(a, 5)));
}

void F_FreeBufferSound(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_FreeBufferSound(Arg_GetInt32(a, 0)));
}

void F_CreatePlayQueue(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_CreatePlayQueue(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1), Arg_GetInt32(a, 2)));
}

void F_FreePlayQueue(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_FreePlayQueue(Arg_GetInt32(a, 0)));
}

void F_QueueSound(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_QueueSound(Arg_GetInt32(a, 0), Arg_GetInt32(a, 1), Arg_GetInt32(a, 2),
                                         Arg_GetInt32(a, 3)));
}

void F_StartRecording(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_StartRecording(Arg_GetInt32(a, 0)));
}

void F_StopRecording(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_StopRecording(Arg_GetInt32(a, 0)));
}

// Reads no arguments, so the array may be empty.
void F_GetRecorderCount(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    RValue_FromReal(&r, Audio_GetRecorderCount());
}

void F_GetRecorderInfo(RValue& r, ZqObjectBase*, ZqObjectBase*, int, RValue* a)
{
    RValue_FromReal(&r, Audio_GetRecorderInfo(Arg_GetInt32(a, 0)));
}
