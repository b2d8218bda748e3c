/*
 * Streams the video's PCM through one mixer source as a queue of throw-away buffers. Queue deletes
 * what has been played, wraps the new samples in a fresh buffer, appends it and sets play or
 * pause. Until Open has made a source, the other calls return without effect.
 */
#include "platform/video/VideoSound.h"

#include "audio/mixer/ALBuffer.h"
#include "audio/mixer/ALEnums.h"
#include "audio/mixer/ALSource.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

namespace {
constexpr int32_t kChannels = 2;
constexpr int32_t kBits = 16;
} // namespace

void VideoSound::Open(int32_t sampleRate)
{
    Close();
    m_rate = sampleRate;
    alGenSources(1, &m_source);
}

void VideoSound::Close()
{
    if (m_source == 0)
        return;
    // Stopping a playing or paused source marks its queued buffers as processed, so the reclaim
    // can unqueue and delete them before the source goes.
    alSourceStop(m_source);
    ReclaimPlayed();
    alDeleteSources(1, &m_source);
    m_source = 0;
    m_playing = false;
}

void VideoSound::ReclaimPlayed()
{
    int32_t played = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &played);
    for (int32_t i = 0; i < played; ++i) {
        uint32_t buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        if (buffer != 0)
            alDeleteBuffers(1, &buffer);
    }
}

void VideoSound::Queue(const std::vector<int16_t>& samples, bool paused)
{
    if (m_source == 0)
        return;
    ReclaimPlayed();
    // The check comes after the reclaim, so played buffers are deleted even when no new sound
    // arrived.
    if (samples.empty())
        return;
    const size_t bytes = samples.size() * sizeof(int16_t);
    void* block = MemoryManager::Alloc(bytes, __FILE__, __LINE__, false);
    std::memcpy(block, samples.data(), bytes);
    const uint32_t buffer =
        alBufferFromPcm(block, static_cast<int32_t>(bytes), kChannels, kBits, static_cast<float>(m_rate));
    // Without a buffer nobody else owns the block, so it is freed here; otherwise ownership passes
    // to the buffer below.
    if (buffer == 0) {
        MemoryManager::Free(block);
        return;
    }
    alBufferSetOwnsData(buffer);
    alSourceQueueBuffers(m_source, 1, &buffer);
    SetPaused(paused);
}

void VideoSound::SetPaused(bool paused)
{
    if (m_source == 0 || m_playing == !paused)
        return;
    m_playing = !paused;
    if (paused)
        alSourcePause(m_source);
    else
        alSourcePlay(m_source);
}

void VideoSound::SetVolume(double volume)
{
    if (m_source != 0)
        alSourcef(m_source, AL_GAIN, static_cast<float>(volume));
}
