// The one listener that hears, its master gain and the default listener
// mask. Only listener index 0 exists.
#pragma once

#include <cstdint>

class CListener
{
public:
    // Sends position, velocity and orientation to the mixer's listener.
    void Apply() const;

    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 1.0f}; // forward, then up
    float masterGain = 1.0f;
};

// Present from start-up to shutdown.
extern CListener* g_pAudioListener;

// Creates the listener when there is none, facing +z with +y up.
void Audio_CreateListener();
void Audio_FreeListener();

void Audio_ListenerSetPosition(int32_t index, float x, float y, float z);
void Audio_ListenerSetVelocity(int32_t index, float vx, float vy, float vz);
void Audio_ListenerSetOrientation(int32_t index, const float orientation[6]);
// A new map of the listener's floats; -1 for no listener.
int32_t Audio_ListenerGetData(int32_t index);
// A new map of the listener's name, mask and index; -1 for no listener.
int32_t Audio_ListenerGetInfo(int32_t index);
void Audio_SetMasterGain(int32_t index, float gain);
float Audio_GetMasterGain(int32_t index);

void Audio_SetDefaultListenerMask(uint32_t mask);
uint32_t Audio_GetDefaultListenerMask();
