// A play request: every way of starting a sound fills one and hands it to
// Audio_PlaySound.
#pragma once

#include <cstdint>

class CEmitter;
class cAudio_Sound;
class ZqObjectBase;
struct RValue;

// The struct a value holds (an object that is not an instance), or null.
ZqObjectBase* AudioPlayRequest_StructOf(const RValue* value);

// Where a positioned sound plays and how it falls off.
struct AudioPosition
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float falloffRef = 0.0f;
    float falloffMax = 1.0f;
    float falloffFactor = 1.0f;
};

struct AudioPlayRequest
{
    enum Kind : int32_t
    {
        kPlain = 0,
        kAtPosition = 1,
        kOnEmitter = 2,
    };

    void InitPlain(int32_t soundIndex, float requestPriority, bool looping);
    void InitAt(int32_t soundIndex, bool looping, float requestPriority, const AudioPosition& position);
    void InitOnEmitter(int32_t emitter, int32_t soundIndex, bool looping, float requestPriority);
    // The extended form: members of a parameter struct, each optional.
    void InitFromStruct(ZqObjectBase* parameters);
    // True (after its message) when the request must not be played.
    bool Check() const;

    int32_t kind = kPlain;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float falloffRef = 0.0f;
    float falloffMax = 1.0f;
    float falloffFactor = 1.0f;
    cAudio_Sound* sound = nullptr;
    int32_t soundId = -1;
    CEmitter* emitter = nullptr; // the record in the emitter slot, active or not
    int32_t emitterIndex = -1;
    float priority = 0.0f;
    bool loop = false;
    float gain = 1.0f;
    float offset = -1.0f; // seconds; -1: the sound's track position
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
};
