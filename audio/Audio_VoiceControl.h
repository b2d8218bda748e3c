// Starting, stopping and pausing voices, and what game code asks about
// them. Ids are sound ids or voice ids; see AudioIds.h.
#pragma once

#include <cstdint>

struct AudioPlayRequest;
class CNoise;

// The new voice's id, or -1.
int32_t Audio_PlaySound(const AudioPlayRequest& request);

// A voice id stops that voice softly; a sound id every voice of the sound.
void Audio_StopSound(int32_t id);
// Soft: silent at once, stopped for good two ticks later. Hard: at once.
void Audio_StopVoice(CNoise* voice, bool hard);
void Audio_StopAll(bool hard);
void Audio_StopGroup(int32_t group);

void Audio_PauseSound(int32_t id);
void Audio_ResumeSound(int32_t id);
void Audio_PauseVoice(CNoise* voice);
void Audio_ResumeVoice(CNoise* voice);
void Audio_PauseAll();
void Audio_ResumeAll();

// Paused voices count as playing.
bool Audio_IsPlaying(int32_t id);
bool Audio_IsPaused(int32_t id);
bool Audio_SoundExists(int32_t id);
// 1 streamed from file, 0 in memory, -1 no sound.
int32_t Audio_GetType(int32_t id);
// The audio group of a sound or of a voice's sound; -1 when none.
int32_t Audio_GetSoundGroup(int32_t id);
