// Gain, pitch, track position, length, looping and listener masks of sounds
// and voices, and the number of voices. Ids are sound ids or voice ids.
#pragma once

#include <cstdint>

// Fades to gain over ms milliseconds; 0 sets it and sends it at once, a
// negative time sets it without sending.
void Audio_SetGain(int32_t id, float gain, int32_t milliseconds);
float Audio_GetGain(int32_t id);
void Audio_SetPitch(int32_t id, float pitch);
float Audio_GetPitch(int32_t id);

void Audio_SetTrackPosition(int32_t id, float seconds);
float Audio_GetTrackPosition(int32_t id);
// Seconds, computed from the mixer buffer the first time; -1 when unknown.
float Audio_GetLength(int32_t id);

void Audio_SetLoop(int32_t voiceId, bool on);
bool Audio_GetLoop(int32_t voiceId);
void Audio_SetLoopStart(int32_t id, double seconds);
void Audio_SetLoopEnd(int32_t id, double seconds);
double Audio_GetLoopStart(int32_t id);
double Audio_GetLoopEnd(int32_t id);

void Audio_SetVoiceListenerMask(int32_t voiceId, uint32_t mask);
uint32_t Audio_GetVoiceListenerMask(int32_t id);

// At least 2 and at most 4096, rounded up as n + n mod 4 within that;
// rebuilds every source and voice.
void Audio_SetChannelCount(int32_t count);
