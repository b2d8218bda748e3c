#include "audio/Audio_Tick.h"

// The per-frame update arrives with the audio engine's frame work.
void Audio_Tick() {}
