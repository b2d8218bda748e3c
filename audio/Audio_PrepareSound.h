// Preparing sounds for play: a mixer buffer for wave data, a decoded buffer
// for Ogg data decoded on load; compressed sounds keep pointing at their
// data. Also releasing what preparation made.
#pragma once

#include <cstdint>

class cAudio_Sound;

void Audio_PrepareSound(cAudio_Sound* sound, const char* name);
// A game without audio groups has only the default one: a group number its
// sounds carry names no group, and the sound would never be bound or loaded.
void Audio_DefaultGroupWithoutTable(cAudio_Sound* sound);
// Deletes the sound's mixer buffer, if any.
void Audio_FreeSoundBuffer(cAudio_Sound* sound);
