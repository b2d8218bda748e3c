// The script face of a bus: the builtin struct class "AudioBus" with its
// properties bypass, gain and effects.
#pragma once

#include "runtime/code/RValue.h"

class AudioBus;

// Makes the bus a struct of the "AudioBus" class.
void AudioBus_InitScriptClass(AudioBus* bus);
// result := the bus as an object value.
void AudioBus_ToValue(RValue& result, AudioBus* bus);
