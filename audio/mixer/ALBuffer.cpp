/*
 * Keeps the context's linked list of buffer records: creates and deletes them, points them at
 * sample memory and answers queries about them. The al functions hold a ContextLock while they
 * touch the list, except alBufferFromPcm, which relies on the locks of the functions it calls.
 * Deletion unlinks a record, detaches it from the sources and then frees it, in that order. The
 * kFlagOwnsData flag decides whether the sample memory is freed along with the record.
 */
#include "audio/mixer/ALBuffer.h"

#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALEnums.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/Mixer_Format.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A missing neighbour means the buffer is at an end of the list, so the context's head or tail
// moves instead; removing the sole buffer leaves both null. The buffer's own links are not
// cleared.
void UnlinkBuffer(ALCmixer_context* context, ALmixer_buffer* buffer)
{
    if (buffer->previous != nullptr)
        buffer->previous->next = buffer->next;
    else
        context->bufferHead = buffer->next;
    if (buffer->next != nullptr)
        buffer->next->previous = buffer->previous;
    else
        context->bufferTail = buffer->previous;
}

// Closes the gap in the source's queue, by the same end rules as the context list but through the
// separate queue links.
void RemoveFromQueue(ALmixer_source* source, ALmixer_buffer* buffer)
{
    if (buffer->queuePrevious != nullptr)
        buffer->queuePrevious->queueNext = buffer->queueNext;
    else
        source->queueHead = buffer->queueNext;
    if (buffer->queueNext != nullptr)
        buffer->queueNext->queuePrevious = buffer->queuePrevious;
    else
        source->queueTail = buffer->queuePrevious;
    source->buffersQueued -= 1;
    // The processed count may not exceed the queued one: with 3 of 3 processed, removing one
    // leaves 2 of 2.
    source->buffersProcessed = std::min(source->buffersProcessed, source->buffersQueued);
}

// A source that still plays a deleted buffer would read freed memory: it
// loses the buffer and stops.
void DetachFromSource(ALmixer_source* source, ALmixer_buffer* buffer)
{
    if (source->currentBuffer == buffer) {
        source->currentBuffer = nullptr;
        source->readPosition = 0;
        source->fraction = 0;
        if (source->state == AL_PLAYING || source->state == AL_PAUSED)
            source->state = AL_STOPPED;
    }
}

void DetachFromSources(ALCmixer_context* context, ALmixer_buffer* buffer)
{
    // A record holds a single queueOwner, so one removal takes it out of its queue.
    if (buffer->queueOwner != nullptr)
        RemoveFromQueue(buffer->queueOwner, buffer);
    // A source may have the buffer as its current one without queueing it, so the sources of both
    // lists are checked, active and free.
    for (ALmixer_source* source = context->activeHead; source != nullptr; source = source->next)
        DetachFromSource(source, buffer);
    for (ALmixer_source* source = context->freeHead; source != nullptr; source = source->next)
        DetachFromSource(source, buffer);
}

void FreeOwnedData(ALmixer_buffer* buffer)
{
    // Memory without the flag belongs to the caller and is only forgotten. Clearing the flag and
    // the pointer afterwards keeps a second call from freeing the same block twice.
    if ((buffer->flags & ALmixer_buffer::kFlagOwnsData) != 0)
        MemoryManager::Free(const_cast<uint8_t*>(buffer->data));
    buffer->flags &= ~ALmixer_buffer::kFlagOwnsData;
    buffer->data = nullptr;
}

uint32_t PcmFormat(int32_t channels, int32_t bits)
{
    if (channels == 1 && bits == 8)
        return AL_FORMAT_MONO8;
    if (channels == 1 && bits == 16)
        return AL_FORMAT_MONO16;
    if (channels == 2 && bits == 8)
        return AL_FORMAT_STEREO8;
    if (channels == 2 && bits == 16)
        return AL_FORMAT_STEREO16;
    // No match, such as 2 channels at 24 bits; alBufferFromPcm takes 0 as a refusal.
    return 0;
}
} // namespace

void Mixer_FreeBufferRecord(ALmixer_buffer* buffer)
{
    FreeOwnedData(buffer);
    delete[] buffer->name;
    delete buffer;
}

// Appends new, zero-initialised records at the tail, so the list stays in order of creation. A
// count of zero or less creates nothing.
void alGenBuffers(int32_t count, uint32_t* ids)
{
    ContextLock lock;
    ALCmixer_context* context = lock.context();
    if (context == nullptr || ids == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        auto* buffer = new ALmixer_buffer{};
        buffer->id = context->nextBufferId++;
        buffer->previous = context->bufferTail;
        if (context->bufferTail != nullptr)
            context->bufferTail->next = buffer;
        else
            context->bufferHead = buffer;
        context->bufferTail = buffer;
        ids[i] = buffer->id;
    }
}

void alDeleteBuffers(int32_t count, const uint32_t* ids)
{
    ContextLock lock;
    ALCmixer_context* context = lock.context();
    if (context == nullptr || ids == nullptr)
        return;
    ALmixer_buffer* buffer = context->bufferHead;
    while (buffer != nullptr) {
        // Read before the record is freed, as the loop could not move on from it afterwards.
        ALmixer_buffer* next = buffer->next;
        // Walking the list instead of the ids makes unknown ids harmless and raises no error for
        // them; an id given twice deletes its buffer once.
        if (std::find(ids, ids + count, buffer->id) != ids + count) {
            UnlinkBuffer(context, buffer);
            DetachFromSources(context, buffer);
            Mixer_FreeBufferRecord(buffer);
        }
        buffer = next;
    }
}

// Runs all checks before the first change, so a refused call leaves the buffer with its earlier
// data and format.
void alBufferData(uint32_t id, uint32_t format, const void* data, int32_t size, int32_t frequency)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    ALmixer_buffer* buffer = Mixer_FindBuffer(lock.context(), id);
    if (buffer == nullptr || size <= 0 || data == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    if (!Mixer_IsBufferFormat(format)) {
        Mixer_SetError(AL_INVALID_ENUM);
        return;
    }
    const uint32_t frameSize = Mixer_BytesPerSample(format) * Mixer_ChannelCount(format);
    const auto bytes = static_cast<uint32_t>(size);
    // Only whole frames are accepted: 16-bit stereo takes 4 bytes a frame, so 4000 bytes pass and
    // 4002 are refused.
    if (bytes % frameSize != 0) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    // Memory the buffer owned is not the new data's: free it now rather
    // than leak it, and free nothing of the caller's later.
    if (buffer->data != data)
        FreeOwnedData(buffer);
    // Just the pointer is kept, so the memory must outlive its use by the buffer. Passing the
    // pointer it already holds skips the free above and leaves the ownership flag as it was.
    buffer->data = static_cast<const uint8_t*>(data);
    buffer->size = bytes;
    buffer->size2 = bytes;
    buffer->format = format;
    buffer->format2 = format;
    buffer->frequency = static_cast<uint32_t>(frequency);
    buffer->frameSize = frameSize;
    buffer->loopStart = 0;
    // Counted in frames, not bytes: 4000 bytes of 16-bit stereo give 1000. The loop points start
    // out spanning the whole buffer.
    buffer->length = bytes / frameSize;
    buffer->loopEnd = buffer->length;
}

void alGetBufferi(uint32_t id, uint32_t param, int32_t* value)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    // With a null value the lookup is skipped, and Mixer_GetterMayAnswer gets both pointers to
    // decide whether the query goes on.
    const ALmixer_buffer* buffer = value != nullptr ? Mixer_FindBuffer(lock.context(), id) : nullptr;
    if (!Mixer_GetterMayAnswer(value, buffer))
        return;
    switch (param) {
    case AL_FREQUENCY: *value = static_cast<int32_t>(buffer->frequency); break;
    case AL_BITS: *value = static_cast<int32_t>(8 * Mixer_BytesPerSample(buffer->format)); break;
    case AL_CHANNELS: *value = static_cast<int32_t>(Mixer_ChannelCount(buffer->format)); break;
    case AL_SIZE: *value = static_cast<int32_t>(buffer->size); break;
    default: Mixer_SetError(AL_INVALID_ENUM); break;
    }
}

bool alIsBuffer(uint32_t id)
{
    ContextLock lock;
    return lock.context() != nullptr && Mixer_FindBuffer(lock.context(), id) != nullptr;
}

void alBufferSetName(uint32_t id, const char* name)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    ALmixer_buffer* buffer = Mixer_FindBuffer(lock.context(), id);
    if (buffer == nullptr)
        return;
    // The buffer keeps its own copy of the name, so the old one is released first; a null name
    // just clears it.
    delete[] buffer->name;
    buffer->name = nullptr;
    if (name != nullptr) {
        const size_t length = std::strlen(name);
        buffer->name = new char[length + 1];
        std::memcpy(buffer->name, name, length + 1);
    }
}

// Call this after alBufferData, because attaching a different pointer clears the flag. The memory
// must come from MemoryManager, which is what later frees it.
void alBufferSetOwnsData(uint32_t id)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    if (ALmixer_buffer* buffer = Mixer_FindBuffer(lock.context(), id))
        buffer->flags |= ALmixer_buffer::kFlagOwnsData;
}

uint32_t alBufferFromPcm(const void* data, int32_t size, int32_t channels, int32_t bits, float frequency)
{
    uint32_t id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0)
        return 0;
    const uint32_t format = PcmFormat(channels, bits);
    // Converting NaN, infinity or a value beyond the int32_t range is undefined, so these become
    // 0; 44100.7 becomes 44100.
    const int32_t rate = std::isfinite(frequency) && std::fabs(frequency) < 2147483647.0f
                             ? static_cast<int32_t>(frequency)
                             : 0;
    if (format != 0) {
        alBufferData(id, format, data, size, rate);
        if (alGetError() == AL_NO_ERROR)
            return id;
    }
    // The failed buffer is not handed out, so it must not stay behind.
    alDeleteBuffers(1, &id);
    return 0;
}
