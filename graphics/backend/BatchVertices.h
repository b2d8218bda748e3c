// The built-in vertex layouts that drawing code writes into the batch:
// format 16 (position and colour) and format 24 (texture coordinate,
// colour and position).
#pragma once

#include <cstdint>

struct BatchVertex16
{
    float x, y, z;
    uint32_t colour;
};

struct BatchVertex24
{
    float u, v;
    uint32_t colour;
    float x, y, z;
};
