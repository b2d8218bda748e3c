// A sync group: streamed tracks decoded in lockstep, summed sample by sample
// into the group's own 16-bit buffers and played on one mixer source, so
// they share one position and start, pause and stop together.
#pragma once

#include "audio/OggErrorText.h"
#include "audio/SOggChannel.h"
#include "base/threads/Mutex.h"

#include <cstdint>
#include <memory>

class cAudio_Sound;
struct Thread;

class OggSyncGroup
{
public:
    enum State : int32_t
    {
        kStopped = 0,
        kPlaying = 1,
        kPaused = 2,
    };
    enum Command : int32_t
    {
        kNone = 0,
        kStop = 1,
        kStart = 2,
        kPause = 3,
        kResume = 4,
    };
    static constexpr int32_t kHalfBytes = SOggChannel::kHalfBytes;

    OggSyncGroup(int32_t index, int32_t capacity, bool looping);
    ~OggSyncGroup();
    OggSyncGroup(const OggSyncGroup&) = delete;
    OggSyncGroup& operator=(const OggSyncGroup&) = delete;

    // Makes the tracks, buffers and source and starts the thread; false
    // (with the message printed) when the thread cannot start.
    bool Start();
    // The next track's number, or -1 (with the warning) when full.
    int32_t AddTrack(cAudio_Sound* sound);
    void SetCommand(int32_t command);
    // Asks the thread to end and waits for it.
    void Stop();
    // One pass of the group's thread; true when it should end.
    bool Pass();
    double TrackPosition();
    // A track plays, or will play, a sound that match accepts.
    template <typename Match>
    bool HoldsSound(Match match)
    {
        ScopedLock hold(lock);
        for (int32_t t = 0; t < trackCount; ++t) {
            const SOggChannel& track = tracks[static_cast<size_t>(t)];
            if ((track.sound != nullptr && match(track.sound)) ||
                (track.pendingSound != nullptr && match(track.pendingSound)))
                return true;
        }
        return false;
    }
    // A value of the group's mixer source (its state, queued buffers,
    // sample offset); the mixer locks internally.
    int32_t SourceValue(uint32_t param) const;

    // out[i] := clamp(in[i] x gain gliding from g0 to g1 + out[i]) over the
    // 16-bit samples of bytes.
    static void MixTrack(int16_t* out, const int16_t* in, int32_t bytes, float g0, float g1);

    OggErrorText errors;
    bool failed = false;
    bool quit = false;
    std::unique_ptr<SOggChannel[]> tracks;
    int32_t capacity;
    int32_t trackCount = 0;
    int32_t groupIndex;
    int64_t syncPosition = 0;
    int32_t underruns = 0;
    int32_t rate = 0;
    uint32_t format = 0;
    std::unique_ptr<uint8_t[]> commandCopies;
    Mutex* lock;
    Thread* thread = nullptr;
    bool started = false;
    int32_t state = kStopped;
    int32_t command = kNone;
    bool looping;

private:
    void Begin();
    // wasPlaying: the source's state as the pass began, before any command.
    void Drain(bool wasPlaying);
    void Leave();
    int32_t FillTrack(SOggChannel& track);
    void FillAll(int32_t count);
    void UpdateSyncPosition();
    void Refill(uint32_t buffer);
    int16_t* Half(int32_t half) { return reinterpret_cast<int16_t*>(m_halves[half]); }

    uint8_t* m_block = nullptr;
    uint8_t* m_halves[2] = {};
    uint32_t m_buffers[2] = {};
    uint32_t m_source = 0;
    int32_t m_currentHalf = 0;
    bool m_playedThisPeriod = false;
    // The track count as the thread last read it under the lock.
    int32_t m_tracksTaken = 0;
};
