/*
 * Keeps the process-wide current context and last error in two atomics, and creates, destroys and
 * searches contexts. Operations reach the context through a ContextLock held for their scope. The
 * find functions walk plain linked lists without locking, so their callers must hold the lock
 * already. The error is one slot: a newer error replaces an unread one.
 */
#include "audio/mixer/ALCmixer_context.h"

#include "audio/mixer/ALBuffer.h"
#include "audio/mixer/ALmixer_buffer.h"
#include "audio/mixer/ALmixer_source.h"
#include "audio/mixer/ALEnums.h"

#include <atomic>

namespace
{
std::atomic<ALCmixer_context*> s_currentContext{nullptr};
std::atomic<uint32_t> s_lastError{AL_NO_ERROR};

void FreeSourceList(ALmixer_source* source)
{
    while (source != nullptr) {
        ALmixer_source* next = source->next;
        delete source;
        source = next;
    }
}
} // namespace

ALCmixer_context* alcCreateMixerContext(ALCdevice_struct* device)
{
    auto* context = new ALCmixer_context;
    context->device = device;
    return context;
}

// Takes no lock, so no other thread may still be using the context.
void alcDestroyMixerContext(ALCmixer_context* context)
{
    if (context == nullptr)
        return;
    ALCmixer_context* expected = context;
    // A failed exchange overwrites its expected value with the real current context, hence the
    // local copy.
    s_currentContext.compare_exchange_strong(expected, nullptr);
    FreeSourceList(context->activeHead);
    FreeSourceList(context->freeHead);
    ALmixer_buffer* buffer = context->bufferHead;
    while (buffer != nullptr) {
        ALmixer_buffer* next = buffer->next;
        Mixer_FreeBufferRecord(buffer);
        buffer = next;
    }
    delete context;
}

bool alcMakeContextCurrent(ALCmixer_context* context)
{
    s_currentContext.store(context);
    return true;
}

ALCmixer_context* alcGetCurrentContext()
{
    return s_currentContext.load();
}

uint32_t alGetError()
{
    // One atomic step, so an error set by another thread cannot be lost between reading and
    // clearing.
    return s_lastError.exchange(AL_NO_ERROR);
}

void Mixer_SetError(uint32_t code)
{
    s_lastError.store(code);
}

// Searches active sources only, so a deleted id is not found although its record lives on in the
// free list.
ALmixer_source* Mixer_FindSource(ALCmixer_context* context, uint32_t id)
{
    for (ALmixer_source* source = context->activeHead; source != nullptr; source = source->next)
        if (source->id == id)
            return source;
    return nullptr;
}

bool Mixer_GetterMayAnswer(const void* out, const void* record)
{
    if (out == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return false;
    }
    if (record == nullptr) {
        Mixer_SetError(AL_INVALID_NAME);
        return false;
    }
    return true;
}

ALmixer_buffer* Mixer_FindBuffer(ALCmixer_context* context, uint32_t id)
{
    if (id == 0)
        return nullptr;
    for (ALmixer_buffer* buffer = context->bufferHead; buffer != nullptr; buffer = buffer->next)
        if (buffer->id == id)
            return buffer;
    return nullptr;
}

// The pointer is read once and kept, so the destructor unlocks the same context even if another
// became current.
ContextLock::ContextLock() : m_context(s_currentContext.load())
{
    if (m_context != nullptr)
        m_context->lock.Lock();
}

ContextLock::~ContextLock()
{
    if (m_context != nullptr)
        m_context->lock.Unlock();
}

void alDistanceModel(uint32_t model)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    if (model == 0 || (model >= AL_INVERSE_DISTANCE && model <= AL_EXPONENT_DISTANCE_FADE))
        lock.context()->distanceModel = model;
    else
        Mixer_SetError(AL_INVALID_VALUE);
}
