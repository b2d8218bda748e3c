// The falloff model that voices played at a position or on an emitter take
// as their distance model when they start (0, none, until game code sets
// one). Voices already playing keep theirs.
#pragma once

#include <cstdint>

extern uint32_t g_AudioFalloffModel;

// 0 to 8; another model is refused with a console line.
void Audio_SetFalloffModel(int32_t model);
// The mixer distance model of the stored model; -1 for an unknown one.
int32_t Audio_GetFalloffModelEnum();
