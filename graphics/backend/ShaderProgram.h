// The device program of a shader: its two stages, the reflection tables the
// game data carries for each, constant buffers with CPU shadow copies, the
// merged uniform, sampler and input lists, and one input layout per vertex
// format. The stage code is GLSL text in the place of compiled bytecode.
#pragma once

#include "base/gamedata/GameData_Reader.h"
#include "host/gpu/GpuObjects.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ShaderReflection
{
    struct ConstantBuffer
    {
        std::string name;
        uint32_t slot, size;
    };
    struct Uniform
    {
        std::string name;
        int32_t buffer;
        uint32_t offset, size;
        int32_t kind, columns, rows, elements;
    };
    struct Sampler
    {
        std::string name;
        int32_t slot;
    };
    struct Input
    {
        std::string semantic;
        int32_t index;
    };
    uint32_t word0 = 0;
    std::vector<ConstantBuffer> constantBuffers;
    std::vector<Uniform> uniforms;
    std::vector<Sampler> samplers;
    std::vector<Input> inputs;
    std::string code;
};

// Reads a stage blob at an image offset; false when any table, name or the
// code lies outside the image or a count is negative.
bool ShaderReflection_Read(const GameDataImage& image, uint32_t blobAt, ShaderReflection& out);

struct ShaderConstantBuffer
{
    uint32_t slot, size, stage; // stage 0 vertex, 1 pixel
    std::vector<uint8_t> shadow;
    GpuBuffer* buffer = nullptr;
    bool dirty = true;
};

struct ShaderUniform
{
    std::string name;
    uint8_t* data; // inside its buffer's shadow copy
    int32_t buffer;
    uint32_t offset, size;
    int32_t kind, columns, rows, elements;
};

struct ShaderSampler
{
    std::string name;
    int32_t slot, stage;
};

struct ShaderInputElement
{
    int32_t kind, index;
};

struct ShaderProgram
{
    GpuVertexShader* vs = nullptr;
    GpuPixelShader* ps = nullptr;
    ShaderReflection vertex, pixel;
    std::vector<ShaderConstantBuffer> buffers;
    std::vector<ShaderSampler> samplers;
    std::vector<ShaderUniform> uniforms;
    std::vector<ShaderInputElement> inputs;
    std::vector<std::pair<uint32_t, GpuInputLayout*>> layouts;
    int lastHit = -1;

    // Writes n bytes into uniform i's shadow copy; `shaderType` 1 stores
    // 4x4 float matrices transposed.
    void SetUniformData(int i, const void* data, uint32_t n, int shaderType);
    void BindConstantBuffers();
    GpuInputLayout* GetInputLayout(uint32_t formatId);
    // 0, or -1 / -2 when the vertex / pixel stage cannot be made.
    int CreateDeviceObjects();
    void ReleaseDeviceObjects();
};

// The program index, or -1 / -2 when the vertex / pixel stage does not fit
// this device.
int ShaderProgram_Create(ShaderReflection vertex, ShaderReflection pixel);
ShaderProgram* ShaderProgram_Get(int index);
int ShaderProgram_Count();
