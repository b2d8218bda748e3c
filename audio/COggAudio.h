// The Ogg layer's manager: worker slots serving the streamed channels of the
// voice pool, and the sync groups. The runner hands it requests and calls
// its update once per frame; the workers do the decoding.
#pragma once

#include "base/containers/cArray.h"

#include <cstdint>
#include <memory>

class CNoise;
class OggSyncGroup;
class cAudio_Sound;
struct OggThreadSlot;
struct SOggChannel;

class COggAudio
{
public:
    COggAudio();
    ~COggAudio();

    void Init(int32_t slotCount, int32_t sourceCount);
    // Group -1: plays the sound on the voice's channel and returns the
    // channel's number in its slot; otherwise adds it to that sync group.
    int32_t PlaySound(cAudio_Sound* sound, CNoise* voice, int32_t group);
    void StopChannel(int32_t sourceIndex);
    void PauseChannel(int32_t sourceIndex);
    void ResumeChannel(int32_t sourceIndex, const CNoise* voice);
    void SeekChannel(int32_t sourceIndex, float seconds);
    void SetChannelLoopStart(int32_t sourceIndex, double seconds);
    void SetChannelLoopEnd(int32_t sourceIndex, double seconds);
    void SetChannelLooping(int32_t sourceIndex, bool on);
    // The channel of a source index, null while its slot has no channels.
    SOggChannel* FindChannel(int32_t sourceIndex);
    // The slot of a source index, started when needed, and the channel
    // number; null when it cannot start.
    OggThreadSlot* GetSlot(int32_t sourceIndex, int32_t& channel);
    // The playing position of a streamed voice, in seconds of the rate.
    double ChannelPosition(int32_t sourceIndex, int32_t rate);
    // Length, rate, channels and frame count of a streamed sound.
    void ReadSoundInfo(cAudio_Sound* sound);
    // Once per frame: prints worker messages, polls on the main thread when
    // there are no threads, releases voices whose channel ended, deletes
    // silent destroyed streams and frees failed sync groups.
    void Update();
    void StopAll();
    bool MainThreadPolling() const { return m_polling; }

    int32_t CreateSyncGroup(bool looping);
    void DestroySyncGroup(int32_t index);
    void StartSyncGroup(int32_t index);
    void StopSyncGroup(int32_t index);
    void PauseSyncGroup(int32_t index);
    void ResumeSyncGroup(int32_t index);
    bool SyncGroupIsPlaying(int32_t index);
    bool SyncGroupIsPaused(int32_t index);
    double GetSyncGroupTrackPosition(int32_t index);
    void SetDebugGroup(int32_t index) { m_debugGroup = index; }
    int32_t DebugGroup() const { return m_debugGroup; }
    // The overlay of the debug group; nothing while it is -1.
    void DrawSyncGroupDebug();
    OggSyncGroup* SyncGroup(int32_t index);
    // A sync group holds a track of a sound kept in that audio group's file
    // data, which the track's decoder may read until the sync group goes.
    bool SyncGroupsHoldAudioGroup(int32_t audioGroup);
    // Tracks per sync group: the channels of one slot.
    int32_t ChannelsPerSlot() const { return m_slotCount > 0 ? m_channelTotal / m_slotCount : 0; }

private:
    // Runs the request on the source's channel under its slot's lock.
    template <typename Request>
    void WithChannel(int32_t sourceIndex, Request request);
    bool StreamInUse(const cAudio_Sound* stream);
    template <typename Match>
    bool SyncGroupsHold(Match match);
    void FreeSyncGroup(int32_t index);

    std::unique_ptr<OggThreadSlot[]> m_slots;
    cArray<OggSyncGroup*> m_groups;
    int32_t m_groupCount = 0; // high-water mark
    int32_t m_slotCount = 0;
    int32_t m_channelTotal = 0;
    int32_t m_debugGroup = -1;
    bool m_polling = false;
};

extern COggAudio g_OggAudio;
