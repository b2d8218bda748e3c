// The two switches that forbid audio: "-noaudio" on the command line, and the
// audio-enabled option of the game data file (which start-up clears when
// "-noaudio" is given).
#pragma once

#include "base/options/Options.h"
#include "base/options/RunnerSettings.h"

inline bool Audio_NoAudioSwitch() { return g_RunnerSettings.noAudio != 0; }
inline bool Audio_IsEnabled() { return g_Options.audioOption != 0; }
