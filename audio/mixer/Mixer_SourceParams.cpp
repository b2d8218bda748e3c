/*
 * Computes the channel gains and pitch factor of one source for one block. Mixer_CalcSourceParams
 * first brings the source into listener space, where right is +x and ahead is -z, then multiplies
 * distance attenuation, cone and gain into a single level, limits it, and spreads it over the
 * device's channels through the panning table. Source, context and device are only read and
 * nothing is kept between calls, but the device's panning table has to be built beforehand.
 */
#include "audio/mixer/Mixer_SourceParams.h"

#include "audio/mixer/ALCdevice.h"
#include "audio/mixer/ALCmixer_context.h"
#include "audio/mixer/Mixer_Panning.h"

#include <algorithm>
#include <cmath>

namespace
{
// Must stay three consecutive floats, because Normalised hands &v.x to Mixer_Normalise as an
// array.
struct Vec3
{
    float x, y, z;
};

Vec3 Load(const float* v)
{
    return {v[0], v[1], v[2]};
}

float Dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Normalised(Vec3 v)
{
    Mixer_Normalise(&v.x);
    return v;
}

// The listener's axes: right, up and back (-at) as the rows of a rotation.
struct ListenerBasis
{
    Vec3 right, up, at;

    // Ahead comes out as negative z. For a listener facing (0, 0, -1) with up (0, 1, 0), right is
    // (1, 0, 0) and a source at (0, 0, -5) stays at (0, 0, -5).
    Vec3 Turn(const Vec3& v) const { return {Dot(right, v), Dot(up, v), -Dot(at, v)}; }
};

struct SourceSpace
{
    Vec3 position;
    Vec3 direction;
    Vec3 velocity;
    Vec3 listenerVelocity;
};

SourceSpace ToListenerSpace(const ALmixer_source* source, const ALCmixer_context* context)
{
    SourceSpace space{Load(source->position), Load(source->direction), Load(source->velocity), {0.0f, 0.0f, 0.0f}};
    // A relative source is already given in listener space, and the listener's own velocity counts
    // as zero there.
    if (source->relative)
        return space;
    ListenerBasis basis;
    basis.at = Normalised(Load(context->listenerAt));
    basis.up = Normalised(Load(context->listenerUp));
    // The cross product of two unit vectors is shorter than 1 unless they are at right angles, so
    // it is scaled again.
    basis.right = Normalised(Cross(basis.at, basis.up));
    const Vec3 listener = Load(context->listenerPosition);
    const Vec3 relative{space.position.x - listener.x, space.position.y - listener.y, space.position.z - listener.z};
    space.position = basis.Turn(relative);
    space.direction = basis.Turn(space.direction);
    space.velocity = basis.Turn(space.velocity);
    space.listenerVelocity = basis.Turn(Load(context->listenerVelocity));
    return space;
}

float Power(float base, float exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

float Clamped(float d, float reference, float maxDistance)
{
    return std::min(std::max(d, reference), maxDistance);
}

float Inverse(float d, float r0, float rolloff)
{
    // With a reference and rolloff of 1, distance 4 gives 1 / 4. Nearer than the reference the
    // unclamped model rises above 1: distance 0.5 gives 2.
    const float denominator = r0 + rolloff * (d - r0);
    return r0 > 0.0f && denominator > 0.0f ? r0 / denominator : 1.0f;
}

float Linear(float d, float r0, float maxDistance, float rolloff)
{
    // Equal distances would divide by zero below. From 1 to 11 with a rolloff of 1, distance 6
    // gives 1 - 5 / 10 = 0.5.
    if (maxDistance == r0)
        return 1.0f;
    d = std::min(d, maxDistance);
    return 1.0f - rolloff * (d - r0) / (maxDistance - r0);
}

float Exponent(float d, float r0, float rolloff)
{
    return d > 0.0f && r0 > 0.0f ? Power(d / r0, -rolloff) : 1.0f;
}

// Falls from 1 at the reference distance to 0 at the maximum. Both callers first check that r0 is
// positive and below maxDistance, which keeps the divisors above zero. With 1 and 5, distance 3
// gives 0.5 to the power 0.6, about 0.66.
float FadeTerm(float d, float r0, float maxDistance)
{
    return Power((maxDistance - d) / (maxDistance - r0), d / maxDistance);
}

float ConeGain(const ALmixer_source* source, const Vec3& direction, const Vec3& toListener)
{
    // The dot product is clamped so that rounding cannot turn a source
    // facing straight away into "not a number" (and full gain).
    const float cosine = std::clamp(Dot(direction, toListener), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 180.0f / 3.1415927f;
    const float inner = source->coneInnerAngle;
    const float outer = source->coneOuterAngle;
    // std::clamp lets NaN through, so bad vectors end here with full gain.
    if (std::isnan(angle))
        return 1.0f;
    if (angle >= inner && angle <= outer) {
        if (outer <= inner)
            return 1.0f; // a cone of zero width: the angle is on its inner edge
        // Between the two angles the gain slides from 1 to the outer gain. With inner 60, outer
        // 180 and an outer gain of 0.2, an angle of 120 gives 1 + 0.5 * -0.8 = 0.6.
        return 1.0f + (angle - inner) / (outer - inner) * (source->coneOuterGain - 1.0f);
    }
    return angle > outer ? source->coneOuterGain : 1.0f;
}

// toListener points from the source to the listener, so a positive source velocity closes in and
// raises the pitch, while a positive listener velocity moves away and lowers it. At speed 343 and
// factor 1, a source approaching at 34.3 gives 343 / 308.7, about 1.11.
float DopplerPitch(const ALmixer_source* source, const ALCmixer_context* context, const SourceSpace& space,
                   const Vec3& toListener)
{
    const float factor = source->dopplerFactor * context->dopplerFactor;
    if (factor == 0.0f)
        return 1.0f;
    const float speed = context->speedOfSound * context->dopplerVelocity;
    const float limit = speed / factor;
    auto clampVelocity = [limit](float v) {
        // At the limit the divisor below would be zero; with a positive factor, holding the
        // velocity under it keeps the divisor positive.
        if (v >= limit)
            return limit - 1.0f;
        if (v <= -limit)
            return 1.0f - limit;
        return v;
    };
    const float vs = clampVelocity(Dot(space.velocity, toListener));
    const float vl = clampVelocity(Dot(space.listenerVelocity, toListener));
    return (speed - factor * vl) / (speed - factor * vs);
}

void Pan(const ALmixer_source* source, const ALCdevice_struct* device, const Vec3& position, float distance,
         float g, float* gains)
{
    // Inside the reference distance the scaled vector is shorter than 1, and the missing part is
    // spread evenly over the channels. With a reference of 2 and a source 1 to the right on
    // stereo, directional is 0.5 and ambient is 0.5 / sqrt(2), about 0.354, so left gets 0.354 and
    // right about 0.854 of g. A source straight overhead has x and z at 0 and is all ambient.
    const float length = std::max(distance, source->referenceDistance);
    float x = position.x;
    float z = position.z;
    if (length > 0.0f) {
        x /= length;
        z /= length;
    }
    const float* row = device->panningTable[Mixer_PanIndex(-z, x)];
    const float directional = std::sqrt(x * x + z * z);
    const float ambient = (1.0f - directional) / std::sqrt(static_cast<float>(device->panningChannelCount));
    const int32_t channels = std::min(device->panningChannelCount, kMixerMaxChannels);
    for (int32_t i = 0; i < channels; ++i) {
        const int32_t speaker = device->speakers[i];
        // gains is indexed by device channel, row by speaker. The low-frequency channel takes the
        // whole level, as direction does not apply to it.
        gains[i] = speaker == kSpeakerLowFrequency ? g : (directional * row[speaker] + ambient) * g;
    }
}
} // namespace

void Mixer_Normalise(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

float Mixer_DistanceAttenuation(uint32_t model, float d, float r0, float maxDistance, float rolloff)
{
    switch (model) {
    case AL_INVERSE_DISTANCE: return Inverse(d, r0, rolloff);
    case AL_INVERSE_DISTANCE_CLAMPED:
        return r0 <= maxDistance ? Inverse(Clamped(d, r0, maxDistance), r0, rolloff) : 1.0f;
    case AL_LINEAR_DISTANCE: return Linear(d, r0, maxDistance, rolloff);
    case AL_LINEAR_DISTANCE_CLAMPED:
        return r0 <= maxDistance ? Linear(Clamped(d, r0, maxDistance), r0, maxDistance, rolloff) : 1.0f;
    case AL_EXPONENT_DISTANCE: return Exponent(d, r0, rolloff);
    case AL_EXPONENT_DISTANCE_CLAMPED:
        return r0 <= maxDistance ? Exponent(Clamped(d, r0, maxDistance), r0, rolloff) : 1.0f;
    case AL_INVERSE_DISTANCE_FADE: {
        // Written as a negation so that a NaN in either distance also returns 1.
        if (!(r0 < maxDistance && r0 > 0.0f))
            return 1.0f;
        d = Clamped(d, r0, maxDistance);
        const float q = r0 + rolloff * (d - r0);
        return q > 0.0f ? FadeTerm(d, r0, maxDistance) * (r0 / q) : 1.0f;
    }
    case AL_EXPONENT_DISTANCE_FADE:
        if (!(r0 < maxDistance && r0 > 0.0f))
            return 1.0f;
        d = Clamped(d, r0, maxDistance);
        return FadeTerm(d, r0, maxDistance) * Power(d / r0, -rolloff);
    default: return 1.0f;
    }
}

void Mixer_CalcSourceParams(const ALmixer_source* source, const ALCmixer_context* context,
                            const ALCdevice_struct* device, float gain, MixerSourceParams* out)
{
    const SourceSpace space = ToListenerSpace(source, context);
    const Vec3 toListener = Normalised({-space.position.x, -space.position.y, -space.position.z});
    const Vec3 direction = Normalised(space.direction);
    const float distance = std::sqrt(Dot(space.position, space.position));

    const float attenuation = Mixer_DistanceAttenuation(source->distanceModel, distance, source->referenceDistance,
                                                        source->maxDistance, source->rolloffFactor) *
                              gain;
    const float cone = ConeGain(source, direction, toListener);
    // The minimum is applied last, so it wins over a smaller maximum. The listener gain comes
    // after both limits: a level of 1.5 held at 1 and heard at 0.5 gives 0.5.
    const float g = std::max(std::min(cone * attenuation, source->maxGain), source->minGain) * context->listenerGain;

    // The whole array is cleared because MixSource copies all of it, not just this device's
    // channels.
    std::fill(out->gains, out->gains + kMixerMaxChannels, 0.0f);
    const int32_t channels = std::min(device->panningChannelCount, kMixerMaxChannels);
    // Such a source skips panning and doppler but keeps distance, cone and gain limits, and each
    // channel gets the full level.
    if (source->noPanning) {
        out->pitchFactor = 1.0f;
        std::fill(out->gains, out->gains + channels, g);
        return;
    }
    out->pitchFactor = DopplerPitch(source, context, space, toListener);
    Pan(source, device, space.position, distance, g, out->gains);
}
