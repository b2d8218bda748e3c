// Evaluating a mapping: the standard pad's values computed from a raw
// device's axes (-1 .. 1), buttons (0 .. 1) and hats (direction bits).
#pragma once

#include <cstdint>

class CGamepad;
struct GamepadMapping;

// The standard pad's buttons 0-15 are the entries 0-15, button 16 is "back".
constexpr int32_t kGamepadMappedButtons = 17;
constexpr int32_t kGamepadMappedAxes = 4;

// The value of one output entry: for the four full axes the positive-half,
// negative-half and full entries are tried in that order, the first that
// applies gives the value in its own range; 0 when none applies.
float getMappedPadValueForMappingInput(const GamepadMapping& mapping, int32_t entry, const float* axes,
                                       int32_t axisCount, const float* buttons, int32_t buttonCount,
                                       const int32_t* hats, int32_t hatCount);

// One poll of a mapped device: the 17 standard buttons and 4 standard axes,
// followed by the raw buttons and axes that the mapping does not name, in
// raw order. The pad is resized to match (no hats) and updated.
void DInput_ApplyMapping(CGamepad& pad, const GamepadMapping& mapping, const float* axes, int32_t axisCount,
                         const float* buttons, int32_t buttonCount, const int32_t* hats, int32_t hatCount);
