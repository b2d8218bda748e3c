/*
 * Streams Ogg data through two buffers that take turns on a mixer source. Open prepares the
 * decoder, StartPlayback fills and queues both buffers, and Service refills what has been played
 * until no data is left, then closes the channel. Loops are made while decoding, by seeking back
 * in the middle of a buffer, and a marker table per filled buffer records which stream frame each
 * stretch came from. The lock covers the loop points, the markers and the active flag, which other
 * threads may use; the decoder is used outside it.
 */
#include "audio/SOggChannel.h"

#include "audio/Audio_CheckError.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Voice.h"
#include "audio/OggErrorText.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/memory/MemoryManager.h"
#include "base/threads/Mutex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kBlockBytes = 2 * SOggChannel::kHalfBytes;

int32_t SourceInt(uint32_t source, uint32_t param)
{
    int32_t value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

// Anything but mono counts as stereo, which holds because Open refuses more than two channels.
uint32_t BufferFormat(const vorbis_info* info)
{
    return info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}
} // namespace

// Both halves lie in one 32768-byte allocation, so block is the one pointer to free.
SOggChannel::SOggChannel()
{
    block = static_cast<uint8_t*>(MemoryManager::Alloc(kBlockBytes, __FILE__, __LINE__, true));
    halves[0] = block;
    halves[1] = block + kHalfBytes;
}

SOggChannel::~SOggChannel()
{
    if (IsOpen())
        ov_clear(&decoder);
    // OpenAL does not delete a buffer that is still queued on a source, so a playing channel has
    // to go through Close first.
    if (buffersMade)
        alDeleteBuffers(2, buffers);
    MemoryManager::Free(block);
}

void SOggChannel::MakeBuffers()
{
    Audio_CheckError("SOggChannel before alGenBuffers");
    alGenBuffers(2, buffers);
    Audio_CheckError("SOggChannel alGenBuffers");
    buffersMade = true;
}

bool SOggChannel::Open(OggErrorText& errors, Mutex* lock)
{
    int result = 0;
    if (sound != nullptr && sound->streamedFromFile) {
        const char* path = sound->resolvedPath != nullptr ? sound->resolvedPath : "";
        std::FILE* file = std::fopen(path, "rb");
        if (file == nullptr) {
            errors.Append(lock, "Could not open Ogg file %s\n", path);
            return false;
        }
        result = ov_open(file, &decoder, nullptr, 0);
        if (result != 0) {
            // ov_open takes over the file when it succeeds, and ov_clear closes it later; after a
            // failure the file still belongs to this method.
            std::fclose(file);
            errors.Append(lock, "ov_open returned %d -> %s\n", result, Ogg_ErrorText(result));
            return false;
        }
    } else {
        const uint8_t* data = sound != nullptr ? sound->audioData : nullptr;
        uint32_t size = 0;
        // Sounds in memory begin with their size in 4 bytes, followed by the Ogg data. A missing
        // sound or missing data ends up as OV_EINVAL without trying the decoder.
        if (data != nullptr)
            std::memcpy(&size, data, 4);
        memory = {data != nullptr ? data + 4 : nullptr, size, 0};
        result = data != nullptr ? Ogg_OpenMemory(&decoder, &memory) : OV_EINVAL;
        if (result != 0) {
            errors.Append(lock, "ov_open_callbacks returned %d -> %s\n", result, Ogg_ErrorText(result));
            return false;
        }
    }
    info = ov_info(&decoder, -1);
    // The buffers are mono or stereo: frames of more channels would not fit.
    if (info == nullptr || info->channels > 2 || info->rate <= 0) {
        ov_clear(&decoder);
        // The info belongs to the decoder and is gone after ov_clear; a null pointer also makes
        // Rate give 0.
        info = nullptr;
        errors.Append(lock, "ov_open returned %d -> %s\n", OV_EIMPL, Ogg_ErrorText(OV_EIMPL));
        return false;
    }
    state = kOpened;
    return true;
}

// The source has to be stopped first: OpenAL then counts all its buffers as processed, and others
// cannot be unqueued. The markers go in the same hold, so the tables match the queue for whoever
// reads them under the lock.
void SOggChannel::UnqueueAll(Mutex* lock)
{
    ScopedLock hold(lock);
    const int32_t queued = SourceInt(source, AL_BUFFERS_QUEUED);
    uint32_t ids[2] = {};
    for (int32_t i = 0; i < queued; ++i)
        alSourceUnqueueBuffers(source, 1, ids);
    markers.clear();
}

void SOggChannel::Close(Mutex* lock)
{
    // Tracks of sync groups have no source of their own and just close their decoder. The active
    // flag is left to the caller.
    if (source != 0) {
        alSourceStop(source);
        UnqueueAll(lock);
    }
    if (IsOpen())
        ov_clear(&decoder);
    info = nullptr;
    state = kClosed;
    fillCount = 0;
}

void SOggChannel::Queue(int32_t count)
{
    alSourceQueueBuffers(source, count, buffers);
    alSetListenerMask(listenerMask);
    alSourcePlay(source);
}

bool SOggChannel::WrapToLoopStart(OggErrorText& errors, Mutex* lock, int32_t filled, int32_t frameBytes, OggMarkerTable& table)
{
    const int result = ov_pcm_seek(&decoder, loopStart);
    if (result != 0) {
        errors.Append(lock, "ov_pcm_seek returned %d -> %s\n", result, Ogg_ErrorText(result));
        return false;
    }
    // The position is read back from the decoder and stored with the frame offset in the buffer:
    // after 6000 bytes of stereo the offset is 6000 / 4 = 1500.
    table.emplace_back(filled / frameBytes, ov_pcm_tell(&decoder));
    return true;
}

// Decodes until the half is full, the data ends or a read fails, wrapping as often as the loop
// needs. The result is 0 at the end of the data and after a read error, which callers treat alike.
int32_t SOggChannel::FillBuffer(OggErrorText& errors, Mutex* lock, uint32_t buffer, bool loop)
{
    uint8_t* target = halves[currentHalf];
    const int32_t frameBytes = info->channels * 2;
    const int32_t framesPerHalf = kHalfBytes / frameBytes;
    int64_t p = streamPosition;
    int64_t start = 0;
    int64_t end = 0;
    int64_t rawEnd = 0;
    {
        // The loop points are copied once, so a change from another thread does not shift them in
        // the middle of a buffer.
        ScopedLock hold(lock);
        start = loopStart;
        rawEnd = loopEnd;
        end = loopEnd != 0 ? loopEnd : total;
    }
    OggMarkerTable table{{0, p}};
    int32_t filled = 0;
    while (filled < kHalfBytes) {
        const bool inRange = rawEnd != 0 && start <= p && p < rawEnd;
        int32_t ask = kHalfBytes - filled;
        if (loop && inRange) {
            // The read stops at the loop end so that no frame beyond it gets into the buffer. In
            // stereo at frame 9000 with the loop ending at 10000, it asks for min(4096, 1000)
            // frames, 4000 bytes; at least one frame is always asked for.
            const int64_t frames = std::min<int64_t>(framesPerHalf - filled / frameBytes, end - p);
            ask = static_cast<int32_t>(std::clamp<int64_t>(frames * frameBytes, frameBytes, ask));
        }
        const long got = Ogg_Read(&decoder, target + filled, ask);
        if (got < 0) {
            errors.Append(lock, "ov_read returned %d -> %s\n", static_cast<int>(got), Ogg_ErrorText(static_cast<int>(got)));
            filled = 0;
            break;
        }
        if (got == 0) {
            if (!loop || !inRange || !WrapToLoopStart(errors, lock, filled, frameBytes, table))
                break;
        } else {
            filled += static_cast<int32_t>(got);
            // p is still the position before the read, so this fires when the read crosses the
            // loop end. A stream started beyond the loop end plays on to its last frame without
            // wrapping.
            if (loop && p < end && ov_pcm_tell(&decoder) >= end &&
                !WrapToLoopStart(errors, lock, filled, frameBytes, table))
                break;
        }
        p = ov_pcm_tell(&decoder);
    }
    if (filled > 0) {
        ScopedLock hold(lock);
        alBufferData(buffer, BufferFormat(info), target, filled - filled % frameBytes, static_cast<int32_t>(info->rate));
        streamPosition = ov_pcm_tell(&decoder);
        // Tables are added in the order the buffers are queued; Service drops the front one with
        // the buffer it unqueues.
        markers.push_back(std::move(table));
    }
    currentHalf ^= 1;
    return filled;
}

void SOggChannel::StartPlayback(OggErrorText& errors, Mutex* lock)
{
    state = looping ? kPlayingLooped : kPlayingOnce;
    fillCount = 0;
    // Drops an older error, so that the checks below report on their own calls.
    alGetError();
    alSourcei(source, AL_BUFFER, 0);
    if (const uint32_t code = alGetError(); code != AL_NO_ERROR)
        errors.Append(lock, "AL Error %x detaching buffer", code);
    // A looping source would repeat its queue and never report a buffer as processed, so nothing
    // would be refilled.
    alSourcei(source, AL_LOOPING, 0);
    if (const uint32_t code = alGetError(); code != AL_NO_ERROR)
        errors.Append(lock, "AL Error %x set looping to false", code);
    if (startPosition > 0) {
        const ogg_int64_t length = ov_time_total(&decoder, -1);
        if (startPosition < length)
            ov_time_seek(&decoder, startPosition);
        else
            ov_raw_seek(&decoder, ov_raw_total(&decoder, -1));
    }
    streamPosition = ov_pcm_tell(&decoder);
    total = ov_pcm_total(&decoder, -1);
    if (voice != nullptr) {
        ScopedLock hold(lock);
        // Both setters clamp against total, so it is set above, and the end comes second because
        // it must lie beyond the start.
        SetLoopStart(voice->loopStart);
        SetLoopEnd(voice->loopEnd);
    }
    currentHalf = 0;
    if (FillBuffer(errors, lock, buffers[0], looping) <= 0) {
        Close(lock);
        ScopedLock hold(lock);
        active = false;
        return;
    }
    // A sound that fits into one half leaves the second fill empty, and a single buffer is queued.
    Queue(FillBuffer(errors, lock, buffers[1], looping) > 0 ? 2 : 1);
}

void SOggChannel::Seek(OggErrorText& errors, Mutex* lock)
{
    // Remembered because Queue starts the source again; a paused channel is paused once more at
    // its new position.
    const bool paused = SourceInt(source, AL_SOURCE_STATE) == static_cast<int32_t>(AL_PAUSED);
    alSourceStop(source);
    UnqueueAll(lock);
    ov_time_seek(&decoder, seekPosition);
    streamPosition = ov_pcm_tell(&decoder);
    currentHalf = 0;
    const bool loop = state == kPlayingLooped;
    if (FillBuffer(errors, lock, buffers[0], loop) <= 0) {
        Close(lock);
        ScopedLock hold(lock);
        active = false;
        return;
    }
    Queue(FillBuffer(errors, lock, buffers[1], loop) > 0 ? 2 : 1);
    alSourcef(source, AL_SAMPLE_OFFSET, 0.0f);
    if (paused)
        alSourcePause(source);
}

// A stereo half is 4096 frames, about 93 ms at 44100 Hz, so two give the worker some 186 ms to
// come back. Once the data runs out the state becomes kEnded, nothing more is queued, and the
// channel stays open until the source has played the rest.
void SOggChannel::Service(OggErrorText& errors, Mutex* lock, bool loop)
{
    for (int32_t processed = SourceInt(source, AL_BUFFERS_PROCESSED); processed > 0; --processed) {
        uint32_t id = 0;
        {
            ScopedLock hold(lock);
            alSourceUnqueueBuffers(source, 1, &id);
            if (!markers.empty())
                markers.pop_front();
        }
        ++fillCount;
        if (state == kEnded || FillBuffer(errors, lock, id, loop) <= 0)
            state = kEnded;
        else
            alSourceQueueBuffers(source, 1, &id);
    }
    if (SourceInt(source, AL_SOURCE_STATE) != static_cast<int32_t>(AL_STOPPED))
        return;
    // Stopped with data left means the source ran dry before the refill; it is started again on
    // the buffers just queued.
    if (state != kEnded) {
        alSetListenerMask(listenerMask);
        alSourcePlay(source);
        return;
    }
    // The voice itself is released by the main thread's update, which sees
    // the channel inactive: the pool belongs to the main thread.
    Close(lock);
    ScopedLock hold(lock);
    active = false;
}

// An end of 0 means the whole stream. Otherwise the loop keeps at least one frame within the
// stream: with the start at 44100, an end of 0.5 s at 44100 Hz (frame 22050) becomes 44101. Takes
// no lock itself; StartPlayback holds it around the call.
void SOggChannel::SetLoopEnd(double seconds)
{
    const int32_t rate = Rate();
    if (rate <= 0)
        return;
    const auto b = static_cast<int64_t>(std::floor(rate * seconds));
    if (b == 0) {
        loopEnd = total;
        return;
    }
    loopEnd = std::min(total, std::max(b, std::min(total, loopStart + 1)));
}

void SOggChannel::SetLoopStart(double seconds)
{
    const int32_t rate = Rate();
    if (rate <= 0)
        return;
    const auto b = static_cast<int64_t>(std::floor(rate * seconds));
    // The start stays at least one frame before the loop end: with the end at 44100, a start of
    // 88200 becomes 44099. Negative times give 0, and so does an empty stream.
    const int64_t limit = std::max<int64_t>((loopEnd != 0 ? loopEnd : total) - 1, 0);
    loopStart = std::min(limit, std::max<int64_t>(b, 0));
}

void SOggChannel::SetLooping(bool on)
{
    looping = on;
    // A channel that is opening takes the flag up in StartPlayback; one that has ended is not
    // revived.
    if (state == kPlayingOnce || state == kPlayingLooped)
        state = on ? kPlayingLooped : kPlayingOnce;
}
