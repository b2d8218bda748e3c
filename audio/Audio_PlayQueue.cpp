/*
 * Keeps play queues in a slot table and feeds each one's stretches to a single mixer source.
 * Queueing turns a byte-buffer stretch into a buffer sound, finds or starts the voice that carries
 * the queue's id, and appends the mixer buffer to that voice's source. The service pass later
 * takes processed buffers off the source, frees their buffer sounds and posts a playback event for
 * each. Freeing a queue hands back what is still queued before its slot is cleared.
 */
#include "audio/Audio_PlayQueue.h"

#include "audio/AudioIds.h"
#include "audio/AudioPlayRequest.h"
#include "audio/Audio_BufferSound.h"
#include "audio/Audio_CheckError.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "audio/Audio_Voice.h"
#include "audio/Audio_VoiceControl.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "base/console/ReportError.h"
#include "runtime/async/Async_PostMapEvent.h"
#include "runtime/buffers/IBuffer.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>

cOwningArrayDelete<cAudio_Sound*> g_AudioPlayQueues;

namespace
{
constexpr int32_t kPlaybackEvent = 74;
constexpr int32_t kMinRate = 1000;
constexpr int32_t kMaxRate = 48000;
constexpr float kQueuePriority = 10.0f;

// Ids below the base are turned away before the subtraction, so the cast to unsigned cannot wrap.
// Id 200003 reads slot 3; a freed slot or one past the end gives null.
cAudio_Sound* QueueAt(int32_t id)
{
    if (id < kAudioQueueIdBase)
        return nullptr;
    const auto slot = static_cast<uint64_t>(id - kAudioQueueIdBase);
    return slot < g_AudioPlayQueues.Length() ? g_AudioPlayQueues[slot] : nullptr;
}

void PostPlayback(int32_t queueId, int32_t bufferId, bool shutdown)
{
    // Each of the 3 pairs is passed as key, number, text; the text is null because all the values
    // here are numbers.
    const int32_t map = DsMap_CreateWithPairs(3, "queue_id", double(queueId), nullptr, "buffer_id", double(bufferId),
                                              nullptr, "queue_shutdown", shutdown ? 1.0 : 0.0, nullptr);
    Async_PostMapEvent(map, kPlaybackEvent);
}

// Takes the oldest processed buffer off the source, frees its buffer sound
// and answers that sound's byte buffer (-1 when no buffer sound matched).
int32_t UnqueueOne(uint32_t source)
{
    uint32_t mixerBuffer = 0;
    alSourceUnqueueBuffers(source, 1, &mixerBuffer);
    const int32_t soundId = Audio_FindBufferSound(mixerBuffer);
    // The mixer buffer has already left the source at this point, so a caller's loop still moves
    // on after a -1.
    if (soundId < 0)
        return -1;
    // Read before the free, because the record must not be used after it.
    const int32_t bufferId = Audio_GetSound(soundId)->bufferId;
    Audio_FreeBufferSound(soundId);
    return bufferId;
}

int32_t Processed(uint32_t source)
{
    int32_t processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    return processed;
}

// The queue's voice, made by the first queued buffer: started on the
// queue, not played.
CNoise* StartQueueVoice(int32_t queueId)
{
    AudioPlayRequest request;
    request.InitPlain(queueId, kQueuePriority, false);
    CNoise* voice = Audio_AllocVoice(queueId, kQueuePriority);
    if (voice == nullptr) {
        g_pDebugConsole->Output("audio_queue_buffer_sound: Failed to find free voice\n");
        return nullptr;
    }
    voice->Start(request);
    return voice;
}
} // namespace

int32_t Audio_CreatePlayQueue(int32_t format, int32_t rate, int32_t channels)
{
    if (channels < 0 || channels > 2)
        ReportError_Plain("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d");
    // Rates outside the range are adjusted, not reported: 500 becomes 1000 and 96000 becomes
    // 48000.
    rate = std::clamp(rate, kMinRate, kMaxRate);
    if (format != BUFFER_U8 && format != BUFFER_S16)
        ReportError_Plain("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)");
    // The first empty slot is reused before the table grows, so the id of a freed queue can come
    // back. With slots 0 and 2 in use, the next queue gets slot 1 and id 200001.
    uint64_t slot = 0;
    while (slot < g_AudioPlayQueues.Length() && g_AudioPlayQueues[slot] != nullptr)
        ++slot;
    if (slot == g_AudioPlayQueues.Length())
        g_AudioPlayQueues.SetLength(slot + 1);
    auto* queue = new cAudio_Sound;
    queue->sampleRate = rate;
    queue->queueFormat = format;
    queue->queueChannels = channels;
    queue->isQueue = 1;
    g_AudioPlayQueues[slot] = queue;
    const int32_t id = kAudioQueueIdBase + static_cast<int32_t>(slot);
    g_pDebugConsole->Output("create queue %d\n", id);
    return id;
}

int32_t Audio_QueueSound(int32_t queueId, int32_t buffer, int32_t offset, int32_t length)
{
    if (!Audio_IsEnabled())
        return -1;
    cAudio_Sound* queue = QueueAt(queueId);
    if (queue == nullptr) {
        g_pDebugConsole->Output("audio_queue_buffer_sound: Invalid queue id: %d\n", queueId);
        return -1;
    }
    // OpenAL expects the buffers queued on one source to share a format, so the stretch takes its
    // format, rate and channels from the queue and the caller cannot vary them.
    const int32_t soundId =
        Audio_CreateBufferSound(buffer, queue->queueFormat, queue->sampleRate, offset, length, queue->queueChannels);
    // This also catches a failed creation, since Audio_GetSound answers null for a negative id.
    const cAudio_Sound* sound = Audio_GetSound(soundId);
    if (sound == nullptr) {
        g_pDebugConsole->Output("audio_queue_buffer_sound: Invalid buffer sound id: %d\n", soundId);
        return -1;
    }
    // The queue's voice is found by its sound id, so a rebuilt voice pool
    // leaves no stale voice behind.
    CNoise* voice = Audio_FindVoiceForSound(queueId);
    if (voice == nullptr && (voice = StartQueueVoice(queueId)) == nullptr)
        return -1;
    const uint32_t source = Audio_SourceOf(voice);
    const auto mixerBuffer = static_cast<uint32_t>(sound->mixerBuffer);
    alSourceQueueBuffers(source, 1, &mixerBuffer);
    Audio_CheckError("audio_queue_buffer_sound (queueing buffer)");
    // Buffers on a looping source do not count as processed, so with looping on the service pass
    // would never get them back.
    alSourcei(source, AL_LOOPING, 0);
    return voice->voiceId;
}

int32_t Audio_FreePlayQueue(int32_t id)
{
    if (QueueAt(id) == nullptr)
        return 0;
    if (CNoise* voice = Audio_FindVoiceForSound(id)) {
        // Playing then stopping marks every queued buffer processed.
        const uint32_t source = Audio_SourceOf(voice);
        alSourcePlay(source);
        alSourceStop(source);
        // The count is read once, after the stop, and each pass takes off one buffer. Game code
        // gets these events with queue_shutdown at 1, which tells them from stretches that were
        // handed back during normal play.
        for (int32_t n = Processed(source); n > 0; --n)
            PostPlayback(id, UnqueueOne(source), true);
        Audio_StopVoice(voice, true);
    }
    // Only this slot is emptied and the table keeps its length, so the ids of the other queues
    // stay valid.
    g_AudioPlayQueues.ClearSlot(static_cast<uint64_t>(id - kAudioQueueIdBase));
    return 1;
}

void Audio_ReturnQueueBuffers(CNoise* voice, int32_t queueId, bool shutdown)
{
    if (voice == nullptr)
        return;
    const uint32_t source = Audio_SourceOf(voice);
    for (int32_t n = Processed(source); n > 0; --n) {
        const int32_t bufferId = UnqueueOne(source);
        // The buffer comes off the source and its buffer sound is freed whatever the voice plays;
        // only the event depends on the voice's sound id being a queue id.
        if (Audio_IsQueueId(voice->soundId))
            PostPlayback(queueId, bufferId, shutdown);
    }
}

void Audio_ServiceQueues()
{
    for (uint64_t i = 0; i < g_AudioPlayQueues.Length(); ++i) {
        if (g_AudioPlayQueues[i] == nullptr)
            continue;
        const int32_t id = kAudioQueueIdBase + static_cast<int32_t>(i);
        // A queue that has had nothing queued yet has no voice; the null is passed on and turned
        // away by the callee.
        Audio_ReturnQueueBuffers(Audio_FindVoiceForSound(id), id, false);
    }
}
