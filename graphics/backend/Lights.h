// The script-side lights: eight lights, an ambient colour and the lighting
// switch, as the light builtins keep them and user shaders receive them.
// Every change is mirrored into the device layer's light block, which feeds
// the built-in shaders.
#pragma once

#include <cstdint>

constexpr int kLightCount = 8;

struct LightTable
{
    float enabled[kLightCount];      // 1.0 on, 0.0 off
    int32_t kind[kLightCount];       // 0 directional, 1 point
    float direction[kLightCount][4]; // directional: (-n, 1)
    float posRange[kLightCount][4];  // point: (x, y, z, range)
    float colour[kLightCount][4];
    uint32_t ambient;                // as given, top byte included
    uint8_t lighting;
};

const LightTable& Lights_Get();
// Index 0..7 (others are ignored).
void Lights_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour);
void Lights_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour);
void Lights_Enable(int index, bool on);
void Lights_SetAmbient(uint32_t colour);
void Lights_SetLighting(bool on);
