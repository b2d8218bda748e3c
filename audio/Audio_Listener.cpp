/*
 * Keeps the listener's state and sends it to the mixer. The position, velocity and orientation
 * setters only store values, which are heard once Apply runs; the master gain is sent as soon as
 * it is set. Calls that take an index go through ListenerAt, so a wrong index, audio being off and
 * a listener not yet created all look the same: setters do nothing and getters return their
 * fallback.
 */
#include "audio/Audio_Listener.h"

#include "audio/Audio_Limits.h"
#include "audio/Audio_Switches.h"
#include "audio/mixer/ZqOpenAL.h"
#include "base/console/Console.h"
#include "runtime/datastructures/Support_DsEventMaps.h"

#include <algorithm>

CListener* g_pAudioListener = nullptr;

namespace
{
// Emitters copy this mask in CEmitter::Reset, so a change reaches those created afterwards and not
// the existing ones.
uint32_t g_DefaultListenerMask = 1;

// The listener an index names: only 0, and only while audio runs.
CListener* ListenerAt(int32_t index)
{
    return index == 0 && Audio_IsEnabled() ? g_pAudioListener : nullptr;
}

// Coordinates that are not finite keep the values they had.
void StoreFinite(float* stored, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        stored[i] = Audio_FiniteOr(values[i], stored[i]);
}

// The first alGetError drops any older error, so the message blames only this send. The message
// needs one %d for the code.
void SendChecked(uint32_t param, const float* values, const char* message)
{
    alGetError();
    alListenerfv(param, values);
    if (const uint32_t code = alGetError(); code != AL_NO_ERROR)
        g_pDebugConsole->Output(message, static_cast<int32_t>(code));
}
} // namespace

// Three separate sends, so a refused value is named in its own message and does not hold back the
// others.
void CListener::Apply() const
{
    SendChecked(AL_POSITION, position, "Error setting listener position %d\n");
    SendChecked(AL_VELOCITY, velocity, "Error setting listener velocity %d\n");
    SendChecked(AL_ORIENTATION, orientation, "Error setting listener orientation %d\n");
}

void Audio_CreateListener()
{
    if (g_pAudioListener == nullptr)
        g_pAudioListener = new CListener;
    // Forward is +z and up is +y, replacing the class default of forward -z and up +z. On a
    // listener that already exists, velocity and master gain keep their values.
    const float facing[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    std::fill_n(g_pAudioListener->position, 3, 0.0f);
    std::copy_n(facing, 6, g_pAudioListener->orientation);
}

void Audio_FreeListener()
{
    delete g_pAudioListener;
    // Cleared so that ListenerAt answers null from now on and a later Audio_CreateListener makes a
    // new one.
    g_pAudioListener = nullptr;
}

void Audio_ListenerSetPosition(int32_t index, float x, float y, float z)
{
    const float position[3] = {x, y, z};
    if (CListener* listener = ListenerAt(index))
        StoreFinite(listener->position, position, 3);
}

void Audio_ListenerSetVelocity(int32_t index, float vx, float vy, float vz)
{
    const float velocity[3] = {vx, vy, vz};
    if (CListener* listener = ListenerAt(index))
        StoreFinite(listener->velocity, velocity, 3);
}

// Takes the forward vector and then the up vector, stored as given without being normalised.
void Audio_ListenerSetOrientation(int32_t index, const float orientation[6])
{
    if (CListener* listener = ListenerAt(index))
        StoreFinite(listener->orientation, orientation, 6);
}

int32_t Audio_ListenerGetData(int32_t index)
{
    const CListener* l = ListenerAt(index);
    if (l == nullptr)
        return -1;
    const float* o = l->orientation;
    // Each entry is a key, a number and a string, with a null string where the number is the
    // value. The leading 12 must match the number of entries that follow.
    return DsMap_CreateWithPairs(12, "x", double(l->position[0]), nullptr, "y", double(l->position[1]), nullptr,
                                 "z", double(l->position[2]), nullptr, "vx", double(l->velocity[0]), nullptr, "vy",
                                 double(l->velocity[1]), nullptr, "vz", double(l->velocity[2]), nullptr, "lookat_x",
                                 double(o[0]), nullptr, "lookat_y", double(o[1]), nullptr, "lookat_z", double(o[2]),
                                 nullptr, "up_x", double(o[3]), nullptr, "up_y", double(o[4]), nullptr, "up_z",
                                 double(o[5]), nullptr);
}

int32_t Audio_ListenerGetInfo(int32_t index)
{
    // The lookup only tests that the listener exists; the map itself is filled with constants.
    if (ListenerAt(index) == nullptr)
        return -1;
    return DsMap_CreateWithPairs(3, "name", 0.0, "default", "mask", 1.0, nullptr, "index", 0.0, nullptr);
}

void Audio_SetMasterGain(int32_t index, float gain)
{
    CListener* listener = ListenerAt(index);
    if (listener == nullptr)
        return;
    // Negative and NaN gains become 0. The value is sent here because Apply does not include the
    // gain.
    listener->masterGain = Audio_NonNegative(gain);
    alListenerf(AL_GAIN, listener->masterGain);
}

float Audio_GetMasterGain(int32_t index)
{
    const CListener* listener = ListenerAt(index);
    return listener != nullptr ? listener->masterGain : 0.0f;
}

void Audio_SetDefaultListenerMask(uint32_t mask)
{
    g_DefaultListenerMask = mask;
}

uint32_t Audio_GetDefaultListenerMask()
{
    return g_DefaultListenerMask;
}
