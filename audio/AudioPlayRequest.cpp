/*
 * Fills in a play request from plain arguments, a position, an emitter or a script struct, and
 * then tells whether it may be played. Each initialiser first resets the request to its defaults,
 * so an object can be reused and whatever the source lacks keeps its default. The sound and
 * emitter are looked up while filling; a failed lookup is kept as null and reported only by Check,
 * which should therefore run before either pointer is used.
 */
#include "audio/AudioPlayRequest.h"

#include "audio/AudioGroupTable.h"
#include "audio/AudioIds.h"
#include "audio/Audio_Emitter.h"
#include "audio/Audio_Limits.h"
#include "audio/Audio_Sound.h"
#include "audio/Audio_Switches.h"
#include "base/console/Console.h"
#include "runtime/code/ZqObjectBase.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// A member counts when it holds a number, a 32-bit integer or a boolean
// (0 or 1).
std::optional<double> NumberMember(ZqObjectBase* parameters, const char* name)
{
    const RValue* value = parameters->FindMemberByName(name);
    if (value == nullptr)
        return std::nullopt;
    switch (RValue_GetKind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value->real;
    case VALUE_INT32: return static_cast<double>(value->v32);
    default: return std::nullopt;
    }
}

void ReadFloat(ZqObjectBase* parameters, const char* name, float& field)
{
    if (auto v = NumberMember(parameters, name))
        field = static_cast<float>(*v);
}

// A coordinate member that is not finite leaves the field as it was.
void ReadCoordinate(ZqObjectBase* parameters, const char* name, float& field)
{
    if (auto v = NumberMember(parameters, name))
        field = Audio_FiniteOr(static_cast<float>(*v), field);
}

// Numbers truncate toward zero; the int32 range bounds them so that a huge
// or NaN member cannot overflow the conversion.
int32_t TruncatedInt(double v)
{
    if (std::isnan(v))
        return 0;
    // For example, -3.7 becomes -3 and 1e12 becomes 2147483647.
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}
} // namespace

ZqObjectBase* AudioPlayRequest_StructOf(const RValue* value)
{
    // A null value is accepted, so the result of FindMemberByName can be passed in directly.
    if (value == nullptr || RValue_GetKind(value) != VALUE_OBJECT || value->pObj == nullptr ||
        value->pObj->m_objectKind != OBJECT_KIND_STRUCT)
        return nullptr;
    return value->pObj;
}

void AudioPlayRequest::InitPlain(int32_t soundIndex, float requestPriority, bool looping)
{
    *this = AudioPlayRequest{};
    soundId = soundIndex;
    sound = Audio_GetSound(soundIndex);
    priority = requestPriority;
    loop = looping;
}

void AudioPlayRequest::InitAt(int32_t soundIndex, bool looping, float requestPriority, const AudioPosition& position)
{
    // Has to come first, since it resets every field and would wipe a kind or position set
    // earlier.
    InitPlain(soundIndex, requestPriority, looping);
    kind = kAtPosition;
    x = Audio_FiniteOr(position.x, x);
    y = Audio_FiniteOr(position.y, y);
    z = Audio_FiniteOr(position.z, z);
    falloffRef = position.falloffRef;
    falloffMax = position.falloffMax;
    falloffFactor = position.falloffFactor;
}

void AudioPlayRequest::InitOnEmitter(int32_t emitter, int32_t soundIndex, bool looping, float requestPriority)
{
    InitPlain(soundIndex, requestPriority, looping);
    kind = kOnEmitter;
    emitterIndex = emitter;
    this->emitter = Audio_EmitterRecord(emitter);
    // The request takes over the emitter's listener mask; with no such emitter the default stays
    // and Check rejects the request.
    if (this->emitter != nullptr)
        listenerMask = this->emitter->listenerMask;
}

void AudioPlayRequest::InitFromStruct(ZqObjectBase* parameters)
{
    *this = AudioPlayRequest{};
    if (auto v = NumberMember(parameters, "sound"))
        soundId = Audio_IdFromReal(*v);
    sound = Audio_GetSound(soundId);
    if (auto v = NumberMember(parameters, "emitter"))
        emitterIndex = TruncatedInt(*v);
    // An index of -1 stands for no emitter, and only then is the position read, so an emitter wins
    // when both are given. A position that is not a struct is ignored.
    if (emitterIndex == -1) {
        if (ZqObjectBase* p = AudioPlayRequest_StructOf(parameters->FindMemberByName("position"))) {
            kind = kAtPosition;
            ReadCoordinate(p, "x", x);
            ReadCoordinate(p, "y", y);
            ReadCoordinate(p, "z", z);
            ReadFloat(p, "falloff_ref", falloffRef);
            ReadFloat(p, "falloff_max", falloffMax);
            ReadFloat(p, "falloff_factor", falloffFactor);
        }
    } else {
        kind = kOnEmitter;
        emitter = Audio_EmitterRecord(emitterIndex);
    }
    ReadFloat(parameters, "priority", priority);
    if (auto v = NumberMember(parameters, "loop"))
        loop = *v != 0.0; // NaN counts true
    if (auto v = NumberMember(parameters, "gain"))
        gain = Audio_NonNegative(static_cast<float>(*v));
    // -1 is taken as no offset given and leaves the default, unlike other negative numbers, which
    // go through Audio_NonNegative.
    if (auto v = NumberMember(parameters, "offset"); v && *v != -1.0)
        offset = Audio_NonNegative(static_cast<float>(*v));
    if (auto v = NumberMember(parameters, "pitch"))
        pitch = Audio_NonNegative(static_cast<float>(*v));
    // The cast from int32 lets -1 select all 32 bits of the mask.
    if (auto v = NumberMember(parameters, "listener_mask"))
        listenerMask = static_cast<uint32_t>(TruncatedInt(*v));
}

// True means the request must not be played. With audio disabled this is silent; the other cases
// print a reason.
bool AudioPlayRequest::Check() const
{
    if (!Audio_IsEnabled())
        return true;
    // The order of the tests matters: sound and emitter are each checked for null before a member
    // of theirs is read.
    if (sound == nullptr) {
        g_pDebugConsole->Output("Error: No sound found for asset index %d\n", soundId);
        return true;
    }
    if (!g_AudioGroups.IsLoaded(sound->audioGroup)) {
        g_pDebugConsole->Output("Error: Audio group for %s (%d) is not loaded\n", Audio_GetSoundName(soundId),
                                sound->audioGroup);
        return true;
    }
    if (kind == kOnEmitter && emitter == nullptr) {
        g_pDebugConsole->Output("Error: No emitter found for index %d\n", emitterIndex);
        return true;
    }
    if (kind == kOnEmitter && !emitter->active) {
        g_pDebugConsole->Output("Error: Emitter %d is inactive\n", emitterIndex);
        return true;
    }
    return false;
}
