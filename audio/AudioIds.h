// The one integer space of audio ids: sound assets by file index, then one
// block of 100000 each for buffer sounds, play queues and streams, and voice
// ids from 400001 upward. Every id at or above 400000 names a voice.
#pragma once

#include <cstdint>

struct RValue;

constexpr int32_t kAudioIdBlock = 100000;
constexpr int32_t kAudioQueueIdBase = 200000;
constexpr int32_t kAudioStreamIdBase = 300000;
constexpr int32_t kAudioVoiceIdBase = 400000;
constexpr int32_t kAudioFirstVoiceId = 400001;

inline bool Audio_IsVoiceId(int32_t id) { return id >= kAudioVoiceIdBase; }
inline bool Audio_IsQueueId(int32_t id) { return id >= kAudioQueueIdBase && id < kAudioStreamIdBase; }

// Ids given as numbers: one that is not finite or lies outside the 32-bit
// range names nothing (-1) rather than wrapping onto sound 0 or another
// real id. Others truncate toward zero.
int32_t Audio_IdFromReal(double value);
// An id argument of a sound builtin (sound, voice, queue or emitter).
int32_t Audio_IdArg(const RValue* args, int i);
// An index or group handed back to a script as a 32-bit integer.
void Audio_SetIntResult(RValue& result, int32_t value);
