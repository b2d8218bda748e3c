// The falloff model that voices played at a position take as their
// distance model (0 until game code sets one).
#pragma once

#include <cstdint>

extern uint32_t g_AudioFalloffModel;
