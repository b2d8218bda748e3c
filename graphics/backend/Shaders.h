// The shader table read from the game data: each shader is a vertex and a
// pixel stage with the reflection tables of its uniforms, samplers and
// inputs, made into a device program at load. A shader that cannot be made
// stays in the table with its error message.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

struct Shader
{
    int32_t index;
    const char* name;
    int32_t type;
    uint32_t vertexBlob, pixelBlob; // image offsets, 0 when absent
    int32_t attributeCount;
    const char** attributes;
    char* errorMessage; // null when usable
    uint8_t errorStage; // 0 vertex, 1 pixel
    int32_t program;    // -1 without one
    int32_t baseTextureSlot;
    int32_t uniformMatrices, uniformLightsDirection, uniformLightsPosRange, uniformLightsColour, uniformAmbientColour,
        uniformLightingEnabled;
};

bool Shader_Load(const ChunkReader& chunk);
bool Shader_Compile(Shader* shader, const GameDataImage& image);
Shader* Shader_Get(int index);
bool Shader_Exists(int index);
const char* Shader_GetName(int index);
int Shader_Count();
int Shader_FindByName(const char* name);
int Shader_GetUniform(const Shader* shader, const char* name);
int Shader_GetSamplerIndex(const Shader* shader, const char* name);
void Shader_FreeAll();
