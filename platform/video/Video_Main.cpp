/*
 * Drives the video player from the main thread, one state per update. Video_Open leaves a prepared
 * player, and the next Video_Update starts its worker. Later updates move decoded samples to the
 * mixer source. A close advances one step per update, 6 to 7, 7 to 8 once the worker is done, then
 * 8 to 9 with the end event, so it takes at least three updates.
 */
#include "platform/video/Video_Main.h"

#include "base/console/Console.h"
#include "base/files/LoadSave_ReadFile.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSound.h"

#include <string>
#include <vector>

namespace {

VideoSound s_sound;
std::vector<int16_t> s_samples;

// A file of the program folder, else of the save area; empty when neither
// has it (addresses and other paths are not played).
std::string ResolveVideo(const char* path)
{
    if (LoadSave_FileExists(path) || LoadSave_SaveFileExists(path))
        return LoadSave_ResolveExisting(path);
    return {};
}

void UpdateSound(VideoPlayer& player)
{
    Video_ApplyVolume();
    player.TakeSound(s_samples);
    s_sound.Queue(s_samples, player.state != VIDEO_PLAYING);
    // Repeated here because Queue returns early when there are no samples, and a pause must still
    // reach the source.
    s_sound.SetPaused(player.state != VIDEO_PLAYING);
}

void Finish(VideoPlayer& player)
{
    // The worker is joined before the media is released, so it cannot still be using it. State 9
    // is set before the event is posted, which lets Video_Open accept a new file by then.
    player.Join();
    s_sound.Close();
    player.ReleaseMedia();
    player.state = VIDEO_FINISHED;
    Video_PostEvent("video_end");
}

} // namespace

void Video_Open(const char* path)
{
    VideoPlayer* existing = Video_Player();
    if (existing != nullptr && existing->state != VIDEO_FINISHED && existing->state != 0) {
        g_pDebugConsole->Output("Please close video player before attempting to play a new one\n");
        return;
    }
    VideoPlayer& player = Video_EnsurePlayer();
    // No normal volume equals -1, so the first Video_ApplyVolume with a source sends the requested
    // one.
    player.appliedVolume = -1.0;
    player.requestedVolume = 1.0;
    const std::string resolved = ResolveVideo(path != nullptr ? path : "");
    if (resolved.empty() || !player.Open(resolved)) {
        Video_DeletePlayer();
        return;
    }
    if (player.hasSound)
        s_sound.Open(player.sampleRate);
}

void Video_Update()
{
    VideoPlayer* player = Video_Player();
    if (player == nullptr)
        return;
    switch (player->state) {
    case VIDEO_PREPARING:
        player->Start();
        break;
    case VIDEO_TO_CLOSE:
        player->state = VIDEO_CLOSING;
        player->RequestClose();
        break;
    case VIDEO_CLOSING:
        // Closed once the worker (if it ever ran) has let go of the file.
        if (!player->Started() || player->WorkerDone())
            player->state = VIDEO_CLOSED;
        break;
    case VIDEO_CLOSED:
        Finish(*player);
        return;
    default:
        break;
    }
    // The state is read again because the switch may have changed it; a player that is closing
    // gets no more sound.
    if (player->state < VIDEO_TO_CLOSE)
        UpdateSound(*player);
}

void Video_ApplyVolume()
{
    VideoPlayer* player = Video_Player();
    // Without a source the volume is not marked as applied, so it is sent once a source exists.
    if (player != nullptr && player->requestedVolume != player->appliedVolume && s_sound.HasSource()) {
        player->appliedVolume = player->requestedVolume;
        s_sound.SetVolume(player->appliedVolume);
    }
}

bool Video_GetFrame(uint8_t* destination, int32_t width, int32_t height)
{
    VideoPlayer* player = Video_Player();
    if (player == nullptr || width <= 0 || height <= 0)
        return false;
    return player->CopyFrame(destination, static_cast<size_t>(width) * height * 4);
}

int32_t Video_GetState()
{
    VideoPlayer* player = Video_Player();
    return player != nullptr ? player->state.load() : 0;
}
