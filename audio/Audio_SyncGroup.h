// The runner's side of sync groups: checks and wrappers over the Ogg
// manager, which keeps the groups themselves.
#pragma once

#include <cstdint>

int32_t Audio_CreateSyncGroup(bool looping);
void Audio_DestroySyncGroup(int32_t group);
void Audio_StartSyncGroup(int32_t group);
void Audio_PauseSyncGroup(int32_t group);
void Audio_ResumeSyncGroup(int32_t group);
void Audio_StopSyncGroup(int32_t group);
// The track number in the group, or -1 (with a message for a missing,
// uncompressed or unloaded sound).
int32_t Audio_PlayInSyncGroup(int32_t group, int32_t soundId);
double Audio_GetSyncGroupTrackPosition(int32_t group);
bool Audio_SyncGroupIsPlaying(int32_t group);
bool Audio_SyncGroupIsPaused(int32_t group);
// Group -1 clears every debug-display bit; any other shows that group's
// overlay.
void Audio_SetSyncGroupDebug(int32_t group);
// Draws the sync-group overlay; the debug display calls it while it shows
// that overlay.
void Audio_DrawSyncGroupDebug();
