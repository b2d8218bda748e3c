/*
 * Lets scripts control the one video player and read its state. Commands go to the player as
 * requests or atomic state changes, which its worker thread picks up later, so a builtin returns
 * before the effect is visible. Where no player exists, commands that need one do nothing, and the
 * queries on its fields answer with a default.
 */
#include "platform/video/Builtins_Video.h"

#include "base/console/Console.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/Video_Draw.h"
#include "platform/video/Video_Main.h"

namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;

// A player that has been opened and not yet closed.
VideoPlayer* ActivePlayer()
{
    VideoPlayer* player = Video_Player();
    if (player == nullptr)
        return nullptr;
    // The state is read once into a local, because the worker may change it between the two
    // comparisons.
    const int32_t state = player->state;
    return state >= VIDEO_PREPARING && state < VIDEO_TO_CLOSE ? player : nullptr;
}

void Zero(RValue& result)
{
    RValue_FromReal(&result, 0.0);
}

} // namespace

void F_VideoOpen(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    Video_Open(Arg_GetString(args, 0));
    Zero(result);
}

void F_VideoClose(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    if (VideoPlayer* player = Video_Player()) {
        int32_t state = player->state;
        // The worker can change the state at the same moment. A failed exchange reloads `state`,
        // so the range is tested again and a player that is already closing or closed is left as
        // it is. Only the state is set here; the thread is not joined.
        while (state >= VIDEO_PREPARING && state < VIDEO_TO_CLOSE &&
               !player->state.compare_exchange_weak(state, VIDEO_TO_CLOSE)) {
        }
    }
    Zero(result);
}

void F_VideoDraw(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Video_Draw(result);
}

void F_VideoSetVolume(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (VideoPlayer* player = Video_Player()) {
        // The request is stored before Video_ApplyVolume is called. Without a player the volume is
        // not remembered.
        player->requestedVolume = Arg_GetReal(args, 0);
        Video_ApplyVolume();
    }
    Zero(result);
}

void F_VideoPause(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    if (VideoPlayer* player = ActivePlayer())
        player->Pause();
    Zero(result);
}

void F_VideoResume(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    if (VideoPlayer* player = ActivePlayer())
        player->Resume();
    Zero(result);
}

void F_VideoEnableLoop(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The worker reads this flag when it reaches the end of the stream, so a change during
    // playback still counts.
    if (VideoPlayer* player = Video_Player())
        player->loop = Arg_GetReal(args, 0) > 0.5;
    Zero(result);
}

void F_VideoSeekTo(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Set first, so that the early returns below also leave a valid result.
    Zero(result);
    VideoPlayer* player = ActivePlayer();
    if (player == nullptr)
        return;
    if (!player->canSeek) {
        g_pDebugConsole->Output("Error seeking video (No capability)\n");
        return;
    }
    // Scripts count in milliseconds and the player in microseconds: 1500 becomes 1500000.
    player->SeekTo(static_cast<int64_t>(Arg_GetReal(args, 0) * kMicrosecondsPerMillisecond));
}

void F_VideoGetDuration(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const VideoPlayer* player = Video_Player();
    // The integer division drops the part below a millisecond: 2500999 microseconds read as 2500.
    RValue_FromReal(&result, player != nullptr ? static_cast<double>(player->duration / kMicrosecondsPerMillisecond) : 0.0);
}

void F_VideoGetPosition(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const VideoPlayer* player = Video_Player();
    RValue_FromReal(&result, player != nullptr ? static_cast<double>(player->position / kMicrosecondsPerMillisecond) : 0.0);
}

void F_VideoGetStatus(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    switch (Video_GetState()) {
    case VIDEO_PREPARING:
        RValue_FromReal(&result, 1.0);
        return;
    case VIDEO_PLAYING:
        RValue_FromReal(&result, 2.0);
        return;
    case VIDEO_PAUSED:
        RValue_FromReal(&result, 3.0);
        return;
    // Having no active video and being about to close both read as 0.
    default:
        Zero(result);
        return;
    }
}

void F_VideoGetFormat(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    Zero(result);
}

void F_VideoIsLooping(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const VideoPlayer* player = Video_Player();
    RValue_FromReal(&result, player != nullptr && player->loop ? 1.0 : 0.0);
}

void F_VideoGetVolume(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    const VideoPlayer* player = Video_Player();
    const bool sound = player != nullptr && player->hasSound && player->appliedVolume >= 0.0;
    // Full volume is the answer while there is no sound or no volume has been applied, which a
    // negative appliedVolume marks.
    RValue_FromReal(&result, sound ? player->appliedVolume : 1.0);
}
