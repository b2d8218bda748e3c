/*
 * Keeps the light table that scripts edit and pushes each change to the device layer. Defining or
 * enabling a light checks the index, updates the table, then rebuilds that light's whole device
 * copy from it, so the table is the source. Redefining a light leaves its enabled flag alone.
 */
#include "graphics/backend/Lights.h"

#include "graphics/backend/RenderStateManager.h"
#include "graphics/backend/StateManager.h"

#include <cmath>

namespace
{
constexpr float kByteToFloat = 0.003921569f;

// Starts with all lights directional and disabled, the ambient colour opaque white and lighting
// off.
LightTable g_LightTable = {{}, {}, {}, {}, {}, 0xFFFFFFFF, 0};

bool InRange(int index)
{
    return index >= 0 && index < kLightCount;
}

// Opaque colour: bytes red, green, blue, alpha in order.
void ColourFloats(uint32_t colour, float scale, float out[4])
{
    // The caller's top byte is overridden, so out[3] is always the full value. Red is the lowest
    // byte: 0x00FF8000 gives red 0, green 128 and blue 255 before scaling.
    colour |= 0xFF000000;
    for (int c = 0; c < 4; ++c)
        out[c] = static_cast<float>((colour >> (8 * c)) & 0xFF) * scale;
}

// The device copy: a directional light's direction unnegated, a point
// light's position and range.
void Mirror(int index)
{
    const LightTable& t = g_LightTable;
    StateLight light{};
    light.kind = t.kind[index];
    light.enabled = t.enabled[index] != 0.0f ? 1 : 0;
    // Dividing by the table's factor and rounding recovers the whole byte, so a stored 128 reaches
    // the device as 128 / 255 without the factor's rounding error.
    for (int c = 0; c < 4; ++c)
        light.colour[c] = c == 3 ? 1.0f : std::round(t.colour[index][c] / kByteToFloat) / 255.0f;
    for (int c = 0; c < 3; ++c)
        light.posdir[c] = light.kind == 1 ? t.posRange[index][c] : -t.direction[index][c];
    light.range = light.kind == 1 ? t.posRange[index][3] : 0.0f;
    StateManager::SetLight(index, light);
}
} // namespace

const LightTable& Lights_Get()
{
    return g_LightTable;
}

void Lights_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour)
{
    if (!InRange(index))
        return;
    LightTable& t = g_LightTable;
    const float scale = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
    t.kind[index] = 0;
    // Stored pointing back towards the light; Mirror negates it again for the device.
    const float direction[4] = {-dx * scale, -dy * scale, -dz * scale, 1.0f};
    for (int c = 0; c < 4; ++c)
    {
        t.direction[index][c] = direction[c];
        t.posRange[index][c] = 0.0f;
    }
    ColourFloats(colour, kByteToFloat, t.colour[index]);
    Mirror(index);
}

void Lights_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour)
{
    if (!InRange(index))
        return;
    LightTable& t = g_LightTable;
    t.kind[index] = 1;
    const float posRange[4] = {x, y, z, range};
    for (int c = 0; c < 4; ++c)
    {
        t.direction[index][c] = 0.0f;
        t.posRange[index][c] = posRange[c];
    }
    ColourFloats(colour, kByteToFloat, t.colour[index]);
    Mirror(index);
}

void Lights_Enable(int index, bool on)
{
    if (!InRange(index))
        return;
    g_LightTable.enabled[index] = on ? 1.0f : 0.0f;
    Mirror(index);
}

void Lights_SetAmbient(uint32_t colour)
{
    // The table keeps the caller's top byte, while the device receives the colour with full alpha.
    g_LightTable.ambient = colour;
    float device[4];
    ColourFloats(colour, 1.0f / 255.0f, device);
    StateManager::SetAmbient(device);
}

void Lights_SetLighting(bool on)
{
    g_LightTable.lighting = on ? 1 : 0;
    RenderStateManager::SetLightingEnable(g_LightTable.lighting);
}
