/*
 * Runs a thread that decodes several Ogg tracks, adds them into one 16-bit half buffer and keeps
 * two such halves queued on a single mixer source. Other threads leave commands and sounds under
 * the lock; Pass takes them, then Begin opens the tracks and fills both halves, or Drain refills
 * those already played. The group's thread works the decoders, while state, format and positions
 * change under the lock so that TrackPosition sees matching values. Start must come before
 * commands can act, and Stop must end the thread before anything is freed.
 */
#include "audio/OggSyncGroup.h"

#include "audio/Audio_Sound.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"
#include "base/threads/Thread.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
constexpr int32_t kPassMs = 16;
// Two 16 KB halves aligned to 128 bytes fit in this block wherever it lies.
constexpr int32_t kMixBlockBytes = 32895;
constexpr uintptr_t kHalfAlignment = 128;
constexpr int16_t kSampleLimit = 32767;

int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Passes start about 16 ms apart: one that took 5 ms is followed by a sleep of 11, and one that
// took 16 or more by the next at once.
int64_t GroupThread(Thread* thread)
{
    auto* group = static_cast<OggSyncGroup*>(thread->data);
    for (;;) {
        const int64_t begin = NowMilliseconds();
        if (group->Pass())
            return 0;
        const int64_t took = NowMilliseconds() - begin;
        if (took < kPassMs)
            Thread_Sleep(static_cast<int32_t>(kPassMs - took));
    }
}

int32_t SourceInt(uint32_t source, uint32_t param)
{
    int32_t value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

void UnqueueProcessed(uint32_t source)
{
    uint32_t id = 0;
    for (int32_t n = SourceInt(source, AL_BUFFERS_PROCESSED); n > 0; --n)
        alSourceUnqueueBuffers(source, 1, &id);
}

float SoundGain(const SOggChannel& track)
{
    return track.sound != nullptr ? track.sound->gain.Get() : 1.0f;
}
} // namespace

OggSyncGroup::OggSyncGroup(int32_t index, int32_t trackCapacity, bool loops)
    : capacity(trackCapacity), groupIndex(index), lock(new Mutex("OggMutex")), looping(loops)
{
}

// The thread must be joined before the tracks and source go, as it uses both. Stopping the source
// marks its buffers processed, so they can be unqueued before they are deleted. The lock goes last
// because Stop still takes it.
OggSyncGroup::~OggSyncGroup()
{
    Stop();
    tracks.reset();
    if (m_source != 0) {
        alSourceStop(m_source);
        uint32_t id = 0;
        for (int32_t n = SourceInt(m_source, AL_BUFFERS_QUEUED); n > 0; --n)
            alSourceUnqueueBuffers(m_source, 1, &id);
        alDeleteSources(1, &m_source);
        alDeleteBuffers(2, m_buffers);
    }
    MemoryManager::Free(m_block);
    delete thread;
    delete lock;
}

bool OggSyncGroup::Start()
{
    capacity = std::max(capacity, 0);
    const auto count = static_cast<size_t>(static_cast<uint32_t>(capacity));
    tracks = std::make_unique<SOggChannel[]>(count);
    for (size_t i = 0; i < count; ++i)
        tracks[i].MakeBuffers();
    commandCopies = std::make_unique<uint8_t[]>(count);
    m_block = static_cast<uint8_t*>(MemoryManager::Alloc(kMixBlockBytes, __FILE__, __LINE__, true));
    // Rounds up to a multiple of 128, at most 127 bytes further, which is the slack in
    // kMixBlockBytes: 2 x 16384 + 127 = 32895.
    const auto aligned = (reinterpret_cast<uintptr_t>(m_block) + kHalfAlignment - 1) & ~(kHalfAlignment - 1);
    m_halves[0] = reinterpret_cast<uint8_t*>(aligned);
    m_halves[1] = m_halves[0] + kHalfBytes;
    alGenSources(1, &m_source);
    alSourcef(m_source, AL_GAIN, 0.0f);
    alSourcei(m_source, AL_DISTANCE_MODEL, 0);
    alSourcei(m_source, AL_NO_PANNING, 1);
    alGenBuffers(2, m_buffers);
    m_currentHalf = 0;
    thread = new Thread;
    // The thread may run its first pass at once, so what it touches is made before this line.
    if (!Thread_Start(thread, GroupThread, this, "Ogg Sync Thread", kThreadPriorityBelowNormal)) {
        g_pDebugConsole->Output("Error %d creating ogg thread\n", static_cast<int>(thread->lastError));
        return false;
    }
    started = true;
    return true;
}

int32_t OggSyncGroup::SourceValue(uint32_t param) const
{
    return SourceInt(m_source, param);
}

// The sound is left as pending; the next pass takes it over, and Begin opens the track at the next
// start. With a capacity of 4 the results are 0 to 3, then -1.
int32_t OggSyncGroup::AddTrack(cAudio_Sound* sound)
{
    ScopedLock hold(lock);
    if (trackCount >= capacity) {
        g_pDebugConsole->Output("Warning: Audio sync groups cannot contain more than %d tracks.\n", capacity);
        return -1;
    }
    SOggChannel& track = tracks[static_cast<size_t>(trackCount)];
    track.active = true;
    track.command = SOggChannel::kPlay;
    track.listenerMask = 1;
    track.seekTime = 0.0f;
    track.pendingSound = sound;
    return trackCount++;
}

// There is one slot: a second command set before the next pass replaces the first.
void OggSyncGroup::SetCommand(int32_t value)
{
    ScopedLock hold(lock);
    command = value;
}

void OggSyncGroup::Stop()
{
    if (!started)
        return;
    {
        ScopedLock hold(lock);
        quit = true;
    }
    // Joined without the lock, since the thread needs it to see quit; holding it here would leave
    // both waiting.
    Thread_Join(thread);
    started = false;
}

// Over four samples from gain 0 to 1 the gains are 0, 0.25, 0.5 and 0.75; g1 itself is where the
// next half begins. Sums are cut at plus or minus 32767, so 30000 + 10000 gives 32767.
void OggSyncGroup::MixTrack(int16_t* out, const int16_t* in, int32_t bytes, float g0, float g1)
{
    const int32_t n = bytes / 2;
    // Scaled by i before the division, as the glide is defined: a step
    // divided out first rounds differently and can lose one in the sum.
    const float change = g1 - g0;
    for (int32_t i = 0; i < n; ++i) {
        const float gain = g0 + change * static_cast<float>(i) / static_cast<float>(n);
        const auto sum = static_cast<int32_t>(gain * static_cast<float>(in[i]) + static_cast<float>(out[i]));
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(sum, -kSampleLimit, kSampleLimit));
    }
}

// Decodes up to one half into the track's own buffer, then adds it to the group's. Returns the
// bytes mixed: less than a full half when the stream ends without looping, and 0 on a read error,
// which drops what this call had decoded.
int32_t OggSyncGroup::FillTrack(SOggChannel& track)
{
    uint8_t* own = track.halves[track.currentHalf];
    int32_t filled = 0;
    while (filled < kHalfBytes) {
        const long got = Ogg_Read(&track.decoder, own + filled, kHalfBytes - filled);
        if (got < 0) {
            errors.Append(lock, "ov_read returned %d -> %s\n", static_cast<int>(got), Ogg_ErrorText(static_cast<int>(got)));
            track.currentHalf ^= 1;
            return 0;
        }
        if (got > 0) {
            filled += static_cast<int32_t>(got);
            continue;
        }
        if (!looping || track.syncLength <= 0)
            break;
        // At the end of the stream the position equals syncLength, so the remainder is 0 and
        // decoding goes on from the start within the same half.
        const int result = ov_pcm_seek(&track.decoder, ov_pcm_tell(&track.decoder) % track.syncLength);
        if (result != 0) {
            errors.Append(lock, "ov_pcm_seek returned %d -> %s\n", result, Ogg_ErrorText(result));
            break;
        }
    }
    if (filled > 0) {
        const float gain = SoundGain(track);
        MixTrack(Half(m_currentHalf), reinterpret_cast<const int16_t*>(own), filled, track.lastGain, gain);
        track.lastGain = gain;
        ScopedLock hold(lock);
        // Counted in frames: 16384 bytes are 4096 stereo or 8192 mono frames. In a loop of 10000
        // frames, 8192 + 4096 wraps to 2288.
        track.syncPosition += filled / (track.info->channels * 2);
        if (looping && track.syncLength > 0)
            track.syncPosition %= track.syncLength;
    }
    track.currentHalf ^= 1;
    return filled;
}

void OggSyncGroup::FillAll(int32_t count)
{
    for (int32_t t = 0; t < m_tracksTaken; ++t) {
        SOggChannel& track = tracks[static_cast<size_t>(t)];
        if (!track.active || !track.IsOpen())
            continue;
        for (int32_t i = 0; i < count; ++i) {
            ++track.fillCount;
            // The decoder is moved when it and the counted position disagree, as when a loop ends
            // exactly on a half: the decoder stands at syncLength while syncPosition has wrapped
            // to 0.
            if (ov_pcm_tell(&track.decoder) != track.syncPosition && track.syncLength >= track.syncPosition)
                ov_pcm_seek(&track.decoder, track.syncPosition);
            // A track that ends partway through a half still returns its last bytes; it is closed
            // on the next fill, which yields 0.
            if (FillTrack(track) <= 0)
                track.state = SOggChannel::kEnded;
        }
        if (track.state == SOggChannel::kEnded) {
            track.Close(nullptr);
            ScopedLock hold(lock);
            track.active = false;
        }
    }
}

// Takes the furthest track, capped at the longest length; closed tracks still count with the
// position they reached. Begin and Refill call this with the lock held, so the mutex must let its
// own thread lock it again.
void OggSyncGroup::UpdateSyncPosition()
{
    ScopedLock hold(lock);
    int64_t position = 0;
    int64_t length = 0;
    for (int32_t t = 0; t < m_tracksTaken; ++t) {
        position = std::max(position, tracks[static_cast<size_t>(t)].syncPosition);
        length = std::max(length, tracks[static_cast<size_t>(t)].syncLength);
    }
    syncPosition = std::min(position, length);
}

void OggSyncGroup::Begin()
{
    // Tracks are added onto the halves, so old samples have to be cleared first.
    std::memset(m_halves[0], 0, kHalfBytes);
    std::memset(m_halves[1], 0, kHalfBytes);
    {
        ScopedLock hold(lock);
        for (int32_t t = 0; t < m_tracksTaken; ++t)
            tracks[static_cast<size_t>(t)].syncPosition = 0;
    }
    m_currentHalf = 0;
    for (int32_t t = 0; t < m_tracksTaken; ++t) {
        SOggChannel& track = tracks[static_cast<size_t>(t)];
        track.lastGain = SoundGain(track);
        if (track.IsOpen())
            track.Close(nullptr);
        if (!track.Open(errors, lock)) {
            errors.Append(lock, "failed to open stream file!");
            ScopedLock hold(lock);
            failed = true;
            return;
        }
        {
            ScopedLock hold(lock);
            track.active = true;
        }
        track.state = looping ? SOggChannel::kPlayingLooped : SOggChannel::kPlayingOnce;
        track.fillCount = 0;
        track.syncLength = ov_pcm_total(&track.decoder, -1);
        track.currentHalf = 0;
        if (FillTrack(track) <= 0) {
            track.Close(nullptr);
            ScopedLock hold(lock);
            track.active = false;
        }
    }
    // The first track's format and rate describe the whole mix. Samples are added without
    // conversion, so the other tracks need the same channel count and rate.
    const SOggChannel& first = tracks[0];
    const uint32_t firstFormat = first.info != nullptr && first.info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const int32_t firstRate = first.info != nullptr ? static_cast<int32_t>(first.info->rate) : 0;
    // A first track that yielded nothing has no stream to take a rate from.
    if (firstRate <= 0) {
        ScopedLock hold(lock);
        failed = true;
        return;
    }
    alBufferData(m_buffers[0], firstFormat, m_halves[0], kHalfBytes, firstRate);
    m_currentHalf = 1;
    FillAll(1);
    alBufferData(m_buffers[1], firstFormat, m_halves[1], kHalfBytes, firstRate);
    // The position read sees the format, rate and position only together
    // with the buffers they describe.
    ScopedLock hold(lock);
    format = firstFormat;
    rate = firstRate;
    UpdateSyncPosition();
    alSourceQueueBuffers(m_source, 2, m_buffers);
    alSourcef(m_source, AL_GAIN, 1.0f);
    alSourcePlay(m_source);
    // Buffer 0 finishes first, so refilling starts with half 0 and each buffer keeps its own half.
    m_currentHalf = 0;
    m_playedThisPeriod = true;
    state = kPlaying;
}

void OggSyncGroup::Refill(uint32_t buffer)
{
    std::memset(m_halves[m_currentHalf], 0, kHalfBytes);
    FillAll(1);
    alBufferData(buffer, format, m_halves[m_currentHalf], kHalfBytes, rate);
    {
        // The position moves on together with the buffer that holds the
        // frames it counts.
        ScopedLock hold(lock);
        UpdateSyncPosition();
        alSourceQueueBuffers(m_source, 1, &buffer);
    }
    m_currentHalf ^= 1;
}

// With no track left open, the queue is played out before the group counts as stopped. Otherwise
// each finished buffer is refilled and queued again, and a source that was not playing is
// restarted. That counts as an underrun only if m_playedThisPeriod is set; passes while paused
// clear it, so a resume is not counted.
void OggSyncGroup::Drain(bool wasPlaying)
{
    bool anyOpen = false;
    for (int32_t t = 0; t < m_tracksTaken; ++t)
        anyOpen = anyOpen || tracks[static_cast<size_t>(t)].IsOpen();
    if (!anyOpen) {
        UnqueueProcessed(m_source);
        if (SourceInt(m_source, AL_BUFFERS_QUEUED) == 0) {
            ScopedLock hold(lock);
            state = kStopped;
        }
        return;
    }
    for (int32_t n = SourceInt(m_source, AL_BUFFERS_PROCESSED); n > 0; --n) {
        uint32_t id = 0;
        alSourceUnqueueBuffers(m_source, 1, &id);
        Refill(id);
    }
    if (!wasPlaying) {
        if (m_playedThisPeriod)
            ++underruns;
        m_playedThisPeriod = true;
        alSourcePlay(m_source);
    }
}

void OggSyncGroup::Leave()
{
    // A stopped source reports every queued buffer processed.
    alSourceStop(m_source);
    UnqueueProcessed(m_source);
    ScopedLock hold(lock);
    for (int32_t t = 0; t < capacity; ++t) {
        SOggChannel& track = tracks[static_cast<size_t>(t)];
        if (track.IsOpen())
            track.Close(nullptr);
        track.active = false;
    }
}

bool OggSyncGroup::Pass()
{
    int32_t taken = kNone;
    bool leaving = false;
    {
        ScopedLock hold(lock);
        taken = command;
        command = kNone;
        leaving = quit || failed;
        m_tracksTaken = trackCount;
        for (int32_t t = 0; t < capacity; ++t) {
            SOggChannel& track = tracks[static_cast<size_t>(t)];
            commandCopies[static_cast<size_t>(t)] = track.command;
            if (track.pendingSound != nullptr)
                track.sound = track.pendingSound;
            track.command = 0;
            track.seekPosition = static_cast<int32_t>(track.seekTime * 1000.0f);
        }
    }
    if (leaving) {
        Leave();
        return true;
    }
    const int32_t sourceState = SourceInt(m_source, AL_SOURCE_STATE);
    if (taken == kStop) {
        ScopedLock hold(lock);
        alSourceStop(m_source);
        UnqueueProcessed(m_source);
        for (int32_t t = 0; t < m_tracksTaken; ++t)
            tracks[static_cast<size_t>(t)].syncPosition = 0;
        syncPosition = 0;
        state = kStopped;
    } else if (taken == kPause) {
        if (sourceState == static_cast<int32_t>(AL_PLAYING))
            alSourcePause(m_source);
        ScopedLock hold(lock);
        state = kPaused;
    } else if (taken == kResume) {
        if (sourceState == static_cast<int32_t>(AL_PAUSED))
            alSourcePlay(m_source);
        ScopedLock hold(lock);
        state = kPlaying;
    } else if (taken == kStart && sourceState != static_cast<int32_t>(AL_PLAYING)) {
        Begin();
        // After a good start both halves are freshly queued and sourceState is out of date: going
        // on to Drain would count a false underrun.
        return false;
    }
    int32_t current = kStopped;
    {
        ScopedLock hold(lock);
        current = state;
    }
    if (current == kPlaying)
        Drain(sourceState == static_cast<int32_t>(AL_PLAYING));
    else
        m_playedThisPeriod = false;
    return false;
}

double OggSyncGroup::TrackPosition()
{
    // One snapshot: the group's lock keeps the position together with the
    // buffers queued for it, and the source's values are read in one mixing
    // gap, so that a buffer finishing between two reads cannot count twice.
    ScopedLock hold(lock);
    if (rate <= 0 || format == 0)
        return -1.0;
    const uint32_t params[3] = {AL_SAMPLE_OFFSET, AL_BUFFERS_QUEUED, AL_BUFFERS_PROCESSED};
    int32_t values[3] = {};
    alGetSourceiValues(m_source, 3, params, values);
    const int32_t pending = values[1] - values[2];
    const int32_t bufferFrames = kHalfBytes / 2 / (format == AL_FORMAT_MONO16 ? 1 : 2);
    // syncPosition counts frames up to the end of the queue, so the unfinished buffers are taken
    // off and the offset into the current one is added. With stereo at 44100 Hz, 8192 + 1000 - 2 x
    // 4096 = 1000 frames, about 0.023 s.
    return static_cast<double>(syncPosition + values[0] - std::max(pending, 0) * bufferFrames) / rate;
}
