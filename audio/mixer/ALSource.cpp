/*
 * Creates, controls and queries sources by id, with each public call holding the current context's
 * lock throughout. A source sits on the active list while its id is valid and moves to the free
 * list when deleted, from where creation takes it again. Buffers are either set directly or
 * chained into a queue through links inside the buffer record, so a buffer can be in one queue at
 * a time. Play, pause and stop only change the source's record. Setters ignore an unknown id
 * silently, while the getters report it as an error.
 */
#include "audio/mixer/ALSource.h"

#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALEnums.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/Mixer_Clock.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Overwrites both links, because a record taken from the free list still carries its old next
// pointer.
void AppendActive(ALCmixer_context* context, ALmixer_source* source)
{
    source->next = nullptr;
    source->previous = context->activeTail;
    if (context->activeTail != nullptr)
        context->activeTail->next = source;
    else
        context->activeHead = source;
    context->activeTail = source;
}

// A missing neighbour means the source was at that end, so the head or tail moves instead. Both
// links end up null, so a caller walking the list must save next beforehand.
void UnlinkActive(ALCmixer_context* context, ALmixer_source* source)
{
    if (source->previous != nullptr)
        source->previous->next = source->next;
    else
        context->activeHead = source->next;
    if (source->next != nullptr)
        source->next->previous = source->previous;
    else
        context->activeTail = source->previous;
    source->next = nullptr;
    source->previous = nullptr;
}

bool Contains(const uint32_t* ids, int32_t count, uint32_t id)
{
    return std::find(ids, ids + count, id) != ids + count;
}

// Float-to-integer truncation that saturates instead of overflowing.
int32_t TruncToInt(float value)
{
    // Tested first because NaN fails both comparisons below and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // As a float this constant rounds up to 2147483648, the first value that does not fit.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Callers must refuse negative and NaN values first. Positions past the end stop at length: 1.5 s
// at 44100 Hz is frame 66150, which becomes 50000 in a buffer of 50000 frames.
uint32_t FramesToPosition(double frames, uint32_t length)
{
    return static_cast<uint32_t>(std::min(std::trunc(frames), static_cast<double>(length)));
}

uint32_t TruncToFrameCount(double frames)
{
    // Written as a negation so that NaN gives 0 as well as negative values.
    if (!(frames > 0.0))
        return 0;
    return static_cast<uint32_t>(std::min(frames, static_cast<double>(UINT32_MAX)));
}

// The active source named id under the held lock, or null (no context or
// no such source).
ALmixer_source* LockedSource(const ContextLock& lock, uint32_t id)
{
    return lock.context() != nullptr ? Mixer_FindSource(lock.context(), id) : nullptr;
}

bool IsPlayingOrPaused(const ALmixer_source* source)
{
    return source->state == AL_PLAYING || source->state == AL_PAUSED;
}

float SecondOffset(const ALmixer_source* source)
{
    const ALmixer_buffer* buffer = source->currentBuffer;
    // Any other state reports 0 even if readPosition still holds a value; the frequency test
    // prevents a division by zero.
    if (!IsPlayingOrPaused(source) || buffer == nullptr || buffer->frequency == 0)
        return 0.0f;
    return static_cast<float>(source->readPosition) / static_cast<float>(buffer->frequency);
}

uint32_t SampleOffset(const ALmixer_source* source)
{
    return IsPlayingOrPaused(source) ? source->readPosition : 0;
}

// Stores value into *field when it lies in [low, high]; else AL_INVALID_VALUE.
void StoreRanged(float* field, float value, float low, float high)
{
    // NaN fails both comparisons and is refused. Where high is INFINITY, infinity itself is
    // accepted.
    if (value >= low && value <= high)
        *field = value;
    else
        Mixer_SetError(AL_INVALID_VALUE);
}

void SetOffset(ALmixer_source* source, uint32_t param, float value)
{
    ALmixer_buffer* buffer = source->currentBuffer;
    // Checked before the buffer, so a bad offset is an error even on a source without one, whereas
    // a good offset is then dropped silently.
    if (value < 0.0f || std::isnan(value)) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    if (buffer == nullptr)
        return;
    if (param == AL_SEC_OFFSET)
        source->readPosition = FramesToPosition(static_cast<double>(value) * buffer->frequency, buffer->length);
    else if (param == AL_SAMPLE_OFFSET)
        source->readPosition = FramesToPosition(value, buffer->length);
}

void SetBuffer(ALCmixer_context* context, ALmixer_source* source, int32_t value)
{
    // A playing or paused source keeps its buffer; it must be stopped before another can be set.
    if (source->state != AL_STOPPED && source->state != AL_INITIAL) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    source->readPosition = 0;
    // Id 0 and an id that matches no buffer both leave the source without a current buffer, and
    // neither raises an error.
    source->currentBuffer = Mixer_FindBuffer(context, static_cast<uint32_t>(value));
    if (source->currentBuffer == nullptr)
        source->buffersProcessed = 0;
}
} // namespace

void alGenSources(int32_t count, uint32_t* ids)
{
    ContextLock lock;
    ALCmixer_context* context = lock.context();
    if (context == nullptr || ids == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // A free record is preferred and keeps its id, so ids grow only when the free list is
        // empty. After creating 1, 2 and 3 and deleting 2, the next source is 2 again.
        ALmixer_source* source = context->freeHead;
        if (source != nullptr) {
            context->freeHead = source->next;
        } else {
            source = new ALmixer_source;
            source->id = context->nextSourceId++;
        }
        AppendActive(context, source);
        ids[i] = source->id;
    }
}

void alDeleteSources(int32_t count, const uint32_t* ids)
{
    ContextLock lock;
    ALCmixer_context* context = lock.context();
    if (context == nullptr || ids == nullptr)
        return;
    // Walking the sources rather than the ids means unknown ids are ignored and an id given twice
    // is deleted once.
    ALmixer_source* source = context->activeHead;
    while (source != nullptr) {
        ALmixer_source* next = source->next;
        if (Contains(ids, count, source->id)) {
            UnlinkActive(context, source);
            // Pushed at the front, so the last one freed is reused first: deleting 1 and 3 from 1,
            // 2, 3 makes 3 the next id given out, then 1.
            source->next = context->freeHead;
            context->freeHead = source;
        }
        source = next;
    }
}

void alSourcePlay(uint32_t id)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr)
        return;
    source->state = AL_PLAYING;
    // Copied at play time, so a later alSetListenerMask affects only later plays. readPosition is
    // not touched here, which leaves an offset set before the call in place.
    source->listenerMask = lock.context()->playListenerMask;
    source->playTime = Mixer_GetFrameTime();
    source->justStarted = 1;
    source->framesThisBlock = 0;
}

void alSourcePause(uint32_t id)
{
    ContextLock lock;
    if (ALmixer_source* source = LockedSource(lock, id))
        source->state = AL_PAUSED;
}

void alSourceStop(uint32_t id)
{
    ContextLock lock;
    if (ALmixer_source* source = LockedSource(lock, id)) {
        // Counts the whole queue as processed, so alSourceUnqueueBuffers can then take every
        // buffer back. With 3 queued and 1 processed, the processed count becomes 3.
        source->buffersProcessed = source->buffersQueued;
        source->state = AL_STOPPED;
    }
}

void alSourcef(uint32_t id, uint32_t param, float value)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr)
        return;
    switch (param) {
    case AL_CONE_INNER_ANGLE: StoreRanged(&source->coneInnerAngle, value, 0.0f, 360.0f); break;
    case AL_CONE_OUTER_ANGLE: StoreRanged(&source->coneOuterAngle, value, 0.0f, 360.0f); break;
    case AL_PITCH:
        // Zero is accepted but stored as 0.001, so pitch never becomes 0 here; negative values and
        // NaN are refused.
        if (value >= 0.0f)
            source->pitch = std::max(value, 0.001f);
        else
            Mixer_SetError(AL_INVALID_VALUE);
        break;
    case AL_GAIN: StoreRanged(&source->gain, value, 0.0f, INFINITY); break;
    case AL_MIN_GAIN: StoreRanged(&source->minGain, value, 0.0f, 1.0f); break;
    case AL_MAX_GAIN: StoreRanged(&source->maxGain, value, 0.0f, 1.0f); break;
    case AL_CONE_OUTER_GAIN: StoreRanged(&source->coneOuterGain, value, 0.0f, 1.0f); break;
    case AL_REFERENCE_DISTANCE: StoreRanged(&source->referenceDistance, value, 0.0f, INFINITY); break;
    case AL_ROLLOFF_FACTOR: StoreRanged(&source->rolloffFactor, value, 0.0f, INFINITY); break;
    case AL_MAX_DISTANCE: StoreRanged(&source->maxDistance, value, 0.0f, INFINITY); break;
    case AL_DOPPLER_FACTOR: StoreRanged(&source->dopplerFactor, value, 0.0f, 1.0f); break;
    case AL_SEC_OFFSET:
    case AL_SAMPLE_OFFSET: SetOffset(source, param, value); break;
    case AL_BYTE_OFFSET:
        // The value is checked but not stored, and both getters answer 0 for this parameter.
        if (!(value >= 0.0f))
            Mixer_SetError(AL_INVALID_VALUE);
        break;
    default: Mixer_SetError(AL_INVALID_ENUM); break;
    }
}

void alSourcei(uint32_t id, uint32_t param, int32_t value)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr)
        return;
    switch (param) {
    case AL_SOURCE_RELATIVE:
    case AL_LOOPING:
        // Checked before the cast, because narrowing to uint8_t would turn 256 into 0.
        if (value != 0 && value != 1) {
            Mixer_SetError(AL_INVALID_VALUE);
            break;
        }
        (param == AL_LOOPING ? source->looping : source->relative) = static_cast<uint8_t>(value);
        break;
    case AL_BUFFER: SetBuffer(lock.context(), source, value); break;
    case AL_DISTANCE_MODEL: source->distanceModel = static_cast<uint32_t>(value); break;
    case AL_NO_PANNING: source->noPanning = value != 0 ? 1 : 0; break;
    default: Mixer_SetError(AL_INVALID_ENUM); break;
    }
}

void alSource3f(uint32_t id, uint32_t param, float x, float y, float z)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr)
        return;
    float* target = nullptr;
    switch (param) {
    case AL_POSITION: target = source->position; break;
    case AL_DIRECTION: target = source->direction; break;
    case AL_VELOCITY: target = source->velocity; break;
    // Must return rather than break, since target is still null and is written below.
    default: Mixer_SetError(AL_INVALID_ENUM); return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alGetSourcef(uint32_t id, uint32_t param, float* value)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    // A null value skips the search, and Mixer_GetterMayAnswer then picks the error for either
    // case. Without a current context the call returns earlier, with no error and nothing written.
    const ALmixer_source* source = value != nullptr ? Mixer_FindSource(lock.context(), id) : nullptr;
    if (!Mixer_GetterMayAnswer(value, source))
        return;
    switch (param) {
    case AL_CONE_INNER_ANGLE: *value = source->coneInnerAngle; break;
    case AL_CONE_OUTER_ANGLE: *value = source->coneOuterAngle; break;
    case AL_PITCH: *value = source->pitch; break;
    // Answers the gain recorded in gainAtLastMix, not the one set through alSourcef, so a value
    // just set need not read back.
    case AL_GAIN: *value = source->gainAtLastMix; break;
    case AL_MIN_GAIN: *value = source->minGain; break;
    case AL_MAX_GAIN: *value = source->maxGain; break;
    case AL_REFERENCE_DISTANCE: *value = source->referenceDistance; break;
    case AL_ROLLOFF_FACTOR: *value = source->rolloffFactor; break;
    case AL_CONE_OUTER_GAIN: *value = source->coneOuterGain; break;
    case AL_MAX_DISTANCE: *value = source->maxDistance; break;
    case AL_DOPPLER_FACTOR: *value = source->dopplerFactor; break;
    case AL_SEC_OFFSET: *value = SecondOffset(source); break;
    case AL_SAMPLE_OFFSET: *value = static_cast<float>(SampleOffset(source)); break;
    case AL_BYTE_OFFSET: *value = 0.0f; break;
    default: Mixer_SetError(AL_INVALID_ENUM); break;
    }
}

void alGetSourcei(uint32_t id, uint32_t param, int32_t* value)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    const ALmixer_source* source = value != nullptr ? Mixer_FindSource(lock.context(), id) : nullptr;
    if (!Mixer_GetterMayAnswer(value, source))
        return;
    switch (param) {
    case AL_SOURCE_RELATIVE: *value = source->relative; break;
    case AL_LOOPING: *value = source->looping; break;
    // Tells only whether a buffer is attached, so the answer must not be used as a buffer id.
    case AL_BUFFER: *value = source->currentBuffer != nullptr ? 1 : 0; break;
    case AL_SOURCE_STATE: *value = static_cast<int32_t>(source->state); break;
    case AL_BUFFERS_QUEUED: *value = static_cast<int32_t>(source->buffersQueued); break;
    case AL_BUFFERS_PROCESSED: *value = static_cast<int32_t>(source->buffersProcessed); break;
    case AL_SOURCE_TYPE: *value = static_cast<int32_t>(source->sourceType); break;
    case AL_DISTANCE_MODEL: *value = static_cast<int32_t>(source->distanceModel); break;
    case AL_SAMPLE_OFFSET: *value = static_cast<int32_t>(SampleOffset(source)); break;
    case AL_BYTE_OFFSET: *value = 0; break;
    case AL_CONE_INNER_ANGLE: *value = TruncToInt(source->coneInnerAngle); break;
    case AL_CONE_OUTER_ANGLE: *value = TruncToInt(source->coneOuterAngle); break;
    case AL_REFERENCE_DISTANCE: *value = TruncToInt(source->referenceDistance); break;
    case AL_ROLLOFF_FACTOR: *value = TruncToInt(source->rolloffFactor); break;
    case AL_MAX_DISTANCE: *value = TruncToInt(source->maxDistance); break;
    // Whole seconds only: an offset of 1.9 s reads as 1.
    case AL_SEC_OFFSET: *value = TruncToInt(SecondOffset(source)); break;
    case AL_DOPPLER_FACTOR: *value = TruncToInt(source->dopplerFactor); break;
    default: Mixer_SetError(AL_INVALID_ENUM); break;
    }
}

// Holding the lock around the loop makes the answers one consistent snapshot, so a state and its
// buffer counts belong together. An unknown parameter sets the error and leaves its entry in
// values unwritten, and the remaining reads still happen.
void alGetSourceiValues(uint32_t id, int32_t count, const uint32_t* params, int32_t* values)
{
    ContextLock lock; // the context lock is recursive: each read below takes it again
    for (int32_t i = 0; i < count; ++i)
        alGetSourcei(id, params[i], &values[i]);
}

void alSourceQueueBuffers(uint32_t id, int32_t count, const uint32_t* bufferIds)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr || bufferIds == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        ALmixer_buffer* buffer = Mixer_FindBuffer(lock.context(), bufferIds[i]);
        // A buffer already in a queue keeps its place: linking it again
        // would corrupt that queue.
        if (buffer == nullptr || buffer->queueOwner != nullptr)
            continue;
        buffer->queueOwner = source;
        buffer->queueNext = nullptr;
        buffer->queuePrevious = source->queueTail;
        if (source->queueTail != nullptr)
            source->queueTail->queueNext = buffer;
        else
            source->queueHead = buffer;
        source->queueTail = buffer;
        // Counts only buffers really linked: passing the same unqueued buffer twice adds 1,
        // because the second pass finds it owned.
        source->buffersQueued += 1;
    }
    // The head becomes current only when nothing is, so adding to a queue in use does not disturb
    // the buffer being read.
    if (source->currentBuffer == nullptr)
        source->currentBuffer = source->queueHead;
}

void alSourceUnqueueBuffers(uint32_t id, int32_t count, uint32_t* bufferIds)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr || count <= 0)
        return;
    // All or nothing: asking for 3 with 2 processed fails and unlinks none. The cast relies on
    // count being positive, and passing this test keeps the processed count from wrapping below
    // zero.
    if (source->buffersProcessed < static_cast<uint32_t>(count) || bufferIds == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    for (int32_t i = 0; i < count && source->queueHead != nullptr; ++i) {
        ALmixer_buffer* buffer = source->queueHead;
        source->queueHead = buffer->queueNext;
        if (source->queueHead != nullptr)
            source->queueHead->queuePrevious = nullptr;
        else
            source->queueTail = nullptr;
        bufferIds[i] = buffer->id;
        // The source must not go on reading a buffer that has left its queue.
        if (source->currentBuffer == buffer)
            source->currentBuffer = nullptr;
        buffer->queueNext = nullptr;
        buffer->queuePrevious = nullptr;
        // Clearing the owner is what lets alSourceQueueBuffers accept this buffer again.
        buffer->queueOwner = nullptr;
        source->buffersQueued -= 1;
        source->buffersProcessed -= 1;
    }
}

void alSetListenerMask(uint32_t mask)
{
    ContextLock lock;
    if (lock.context() != nullptr)
        lock.context()->playListenerMask = mask;
}

// Lasts until the next alSourcePlay, which overwrites it with the context's mask.
void alSourceSetListenerMask(uint32_t id, uint32_t mask)
{
    ContextLock lock;
    if (ALmixer_source* source = LockedSource(lock, id))
        source->listenerMask = mask;
}

// Keeps the bare pointer, so the bus must outlive its use here or be swapped out with
// alReplaceSourceBus.
void alSourceSetBus(uint32_t id, AudioBus* bus)
{
    ContextLock lock;
    if (ALmixer_source* source = LockedSource(lock, id))
        source->bus = bus;
}

void alReplaceSourceBus(AudioBus* from, AudioBus* to)
{
    ContextLock lock;
    ALCmixer_context* context = lock.context();
    if (context == nullptr)
        return;
    // Free records are included because alGenSources hands them out again with their bus
    // unchanged.
    for (ALmixer_source* lists : {context->activeHead, context->freeHead})
        for (ALmixer_source* source = lists; source != nullptr; source = source->next)
            if (source->bus == from)
                source->bus = to;
}

// Loop points are stored in the buffer, so sources sharing it share them. Each point is limited by
// the other's present value: to move a loop from 1000-2000 to 3000-4000, set the end first, or the
// start stops at 1999.
void alSourceSetLoopPoint(uint32_t id, uint32_t param, double seconds)
{
    ContextLock lock;
    ALmixer_source* source = LockedSource(lock, id);
    if (source == nullptr)
        return;
    if (param != AL_LOOP_START && param != AL_LOOP_END) {
        Mixer_SetError(AL_INVALID_ENUM);
        return;
    }
    if (source->currentBuffer == nullptr)
        return;
    ALmixer_buffer* buffer = source->currentBuffer;
    uint32_t frames = TruncToFrameCount(buffer->frequency * seconds);
    const uint32_t length = buffer->length;
    if (param == AL_LOOP_START) {
        // A loopEnd of 0 stands for the end of the buffer.
        const uint32_t base = buffer->loopEnd != 0 ? buffer->loopEnd : length;
        // Keeps the start at least one frame before the end, and the test stops 0 - 1 from
        // wrapping. With loopEnd 24000 at 48000 Hz, a start of 0.75 s is frame 36000 and becomes
        // 23999.
        const uint32_t last = base < 2 ? 0 : base - 1;
        buffer->loopStart = std::min(last, frames);
    } else {
        // Zero, negative or NaN seconds all arrive as 0 and select the full length.
        if (frames == 0)
            frames = length;
        // Raised to at least one frame past loopStart, then capped at length: with loopStart 1000,
        // asking for frame 500 gives 1001.
        buffer->loopEnd = std::min(length, std::max(std::min(length, buffer->loopStart + 1), frames));
    }
}
