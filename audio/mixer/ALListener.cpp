/*
 * Stores listener values in the current context under its lock, and does nothing, without an
 * error, when no context is current. The three setters share one helper that checks gain and
 * another that maps a parameter to its vector.
 */
#include "audio/mixer/ALListener.h"

#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/ALEnums.h"

#include <algorithm>

namespace
{
void SetGain(ALCmixer_context* context, float value)
{
    // NaN fails this comparison too and is refused like a negative gain.
    if (value >= 0.0f)
        context->listenerGain = value;
    else
        Mixer_SetError(AL_INVALID_VALUE);
}

float* VectorOf(ALCmixer_context* context, uint32_t param)
{
    switch (param) {
    case AL_POSITION: return context->listenerPosition;
    case AL_VELOCITY: return context->listenerVelocity;
    // Null lets alListenerfv go on to try gain and orientation, while alListener3f reports an
    // error.
    default: return nullptr;
    }
}
} // namespace

void alListenerf(uint32_t param, float value)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    if (param == AL_GAIN)
        SetGain(lock.context(), value);
    else
        Mixer_SetError(AL_INVALID_ENUM);
}

void alListener3f(uint32_t param, float x, float y, float z)
{
    ContextLock lock;
    if (lock.context() == nullptr)
        return;
    float* target = VectorOf(lock.context(), param);
    if (target == nullptr) {
        Mixer_SetError(AL_INVALID_ENUM);
        return;
    }
    target[0] = x;
    target[1] = y;
    target[2] = z;
}

void alListenerfv(uint32_t param, const float* values)
{
    ContextLock lock;
    ALCmixer_context* context = lock.context();
    if (context == nullptr)
        return;
    if (values == nullptr) {
        Mixer_SetError(AL_INVALID_VALUE);
        return;
    }
    if (float* target = VectorOf(context, param)) {
        std::copy(values, values + 3, target);
    } else if (param == AL_GAIN) {
        SetGain(context, values[0]);
    } else if (param == AL_ORIENTATION) {
        std::copy(values, values + 3, context->listenerAt);
        // For example, {0, 0, -1, 0, 1, 0} restores the default orientation.
        std::copy(values + 3, values + 6, context->listenerUp);
    } else {
        Mixer_SetError(AL_INVALID_ENUM);
    }
}
