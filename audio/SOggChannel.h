// A streamed channel: a decoder and two 16 KB halves queued alternately on a
// mixer source as two buffers, refilled as the source consumes them. Voices
// of compressed sounds play on one; sync groups decode their tracks with them.
#pragma once

#include "audio/OggReader.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class CNoise;
class Mutex;
class cAudio_Sound;
struct OggErrorText;

// Pairs (sample offset within a queued buffer, stream frame there): one at
// the buffer's start and one after every wrap to the loop start.
using OggMarkerTable = std::vector<std::pair<int64_t, int64_t>>;

struct SOggChannel
{
    enum State : int32_t
    {
        kClosed = 0,
        kOpening = 1,
        kOpened = 2,
        kPlayingOnce = 3,
        kPlayingLooped = 4,
        kEnded = 5,
    };
    enum Command : uint8_t
    {
        kPlay = 1,
        kLoop = 2,
        kStartPaused = 4,
        kStop = 8,
        kSeek = 0x10,
    };
    static constexpr int32_t kHalfBytes = 16384;

    SOggChannel();
    ~SOggChannel();
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;

    // Makes the two mixer buffers this channel fills.
    void MakeBuffers();
    // Opens the decoder on the sound's file or bytes; false (with the
    // message added) when it cannot.
    bool Open(OggErrorText& errors, Mutex* lock);
    // Stops the source, drops what is queued and closes the decoder.
    void Close(Mutex* lock);
    // Decodes into the current half and hands it to the buffer; the bytes.
    int32_t FillBuffer(OggErrorText& errors, Mutex* lock, uint32_t buffer, bool looping);
    // From state 2: starts the source on the first two buffers.
    void StartPlayback(OggErrorText& errors, Mutex* lock);
    // Refills what the source has consumed; restarts a dry source; closes
    // once the last data has played.
    void Service(OggErrorText& errors, Mutex* lock, bool looping);
    // A seek to the pending seek position, refilling from there.
    void Seek(OggErrorText& errors, Mutex* lock);
    void SetLoopStart(double seconds);
    void SetLoopEnd(double seconds);
    void SetLooping(bool on);
    // The stream's frames per second, 0 before it is open.
    int32_t Rate() const { return info != nullptr ? static_cast<int32_t>(info->rate) : 0; }
    bool IsOpen() const { return state >= kOpened && state <= kEnded; }

    OggVorbis_File decoder{};
    vorbis_info* info = nullptr;
    uint8_t* block = nullptr;
    uint8_t* halves[2] = {};
    int32_t currentHalf = 0;
    uint32_t buffers[2] = {};
    uint32_t source = 0; // 0 for sync-group tracks
    int32_t sourceIndex = -1;
    cAudio_Sound* sound = nullptr;
    CNoise* voice = nullptr;
    OggMemoryReader memory;
    int32_t state = kClosed;
    bool looping = false;
    int32_t startPosition = 0; // ms
    int64_t streamPosition = 0;
    int64_t total = 0;
    int64_t loopStart = 0;
    int64_t loopEnd = 0; // 0: the end of the stream
    std::deque<OggMarkerTable> markers;
    bool buffersMade = false;
    bool active = false;
    uint8_t command = 0;
    cAudio_Sound* pendingSound = nullptr;
    CNoise* pendingVoice = nullptr;
    uint32_t listenerMask = 1;
    int32_t fillCount = 0;
    float seekTime = 0.0f;
    int32_t seekPosition = 0; // ms
    float lastGain = 1.0f;
    int64_t syncPosition = 0;
    int64_t syncLength = INT64_MAX;

private:
    void Queue(int32_t count);
    void UnqueueAll(Mutex* lock);
    bool WrapToLoopStart(OggErrorText& errors, Mutex* lock, int32_t filled, int32_t frameBytes, OggMarkerTable& table);
};
