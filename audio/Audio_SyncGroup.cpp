/*
 * Passes sync-group calls on to the Ogg manager and holds no group state of its own. Most calls go
 * straight through; adding a track first checks that the sound exists, goes through the Ogg layer
 * and has its audio group loaded. The two state queries answer false when audio is disabled.
 */
#include "audio/Audio_SyncGroup.h"

#include "audio/AudioGroupTable.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Stream.h"
#include "audio/Audio_Switches.h"
#include "audio/COggAudio.h"
#include "base/console/Console.h"

namespace
{
constexpr int32_t kSyncGroupOverlayFlags = 32;
}

int32_t Audio_CreateSyncGroup(bool looping)
{
    const int32_t group = g_OggAudio.CreateSyncGroup(looping);
    Audio_CheckError("Audio_CreateSyncGroup");
    return group;
}

void Audio_DestroySyncGroup(int32_t group)
{
    g_OggAudio.DestroySyncGroup(group);
}

void Audio_StartSyncGroup(int32_t group)
{
    g_OggAudio.StartSyncGroup(group);
}

void Audio_PauseSyncGroup(int32_t group)
{
    g_OggAudio.PauseSyncGroup(group);
}

void Audio_ResumeSyncGroup(int32_t group)
{
    g_OggAudio.ResumeSyncGroup(group);
}

void Audio_StopSyncGroup(int32_t group)
{
    g_OggAudio.StopSyncGroup(group);
}

int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId)
{
    if (!Audio_IsEnabled())
        return -1;
    // The checks run in this order because each later one reads the record that this lookup
    // returns.
    cAudio_Sound* sound = Audio_GetSound(soundId);
    if (sound == nullptr) {
        g_pDebugConsole->Output("Error: no sound exists for soundid %d\n", soundId);
        return -1;
    }
    if (!sound->GoesThroughOgg()) {
        g_pDebugConsole->Output("Error: cannot play uncompressed sounds in a sync group\n");
        return -1;
    }
    if (!g_AudioGroups.IsLoaded(sound->audioGroup)) {
        g_pDebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetSoundName(soundId), sound->audioGroup);
        return -1;
    }
    // A streamed sound without a path gets one at its first play here and keeps it for later
    // plays. If the file is not found the field stays null, and the next play looks again. Records
    // made by Audio_CreateStream already have their path.
    if (sound->streamedFromFile && sound->resolvedPath == nullptr)
        sound->resolvedPath = Audio_ResolveProgramFile(sound->fileName);
    // The null stands where a voice would go: a track in a group takes none from the voice pool
    // here.
    return g_OggAudio.PlaySound(sound, nullptr, group);
}

double Audio_GetSyncGroupTrackPosition(int32_t group)
{
    return g_OggAudio.GetSyncGroupTrackPosition(group);
}

bool Audio_SyncGroupIsPlaying(int32_t group)
{
    return Audio_IsEnabled() && g_OggAudio.SyncGroupIsPlaying(group);
}

bool Audio_SyncGroupIsPaused(int32_t group)
{
    return Audio_IsEnabled() && g_OggAudio.SyncGroupIsPaused(group);
}

void Audio_SetSyncGroupDebug(int32_t group)
{
    // Assigns the whole flag word instead of setting one bit, so showing group 3 leaves exactly 32
    // and turns the other debug displays off.
    g_DebugFlags = group == -1 ? 0 : kSyncGroupOverlayFlags;
    g_OggAudio.SetDebugGroup(group);
}

void Audio_DrawSyncGroupDebug()
{
    g_OggAudio.DrawSyncGroupDebug();
}
