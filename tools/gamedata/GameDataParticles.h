// Writers of the particle asset chunks: emitters ("PSEM"), each with the
// particle type it emits, and systems ("PSYS"), each a named list of PSEM
// record indices.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamedata {

// One 188-byte emitter record. The region is given by its centre and size.
struct ParticleEmitterDesc
{
    std::optional<std::string> name;
    int32_t mode = 0; // 0 stream, 1 burst
    int32_t number = 0;
    int32_t distribution = 0;
    int32_t regionShape = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // The particle type.
    int32_t sprite = -1;
    int32_t shape = 0;
    float frame = 0.0f;
    bool animate = true, stretch = false, random = false;
    std::array<uint32_t, 3> colours = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}; // 0xAABBGGRR
    bool additive = false;
    float lifeMin = 100.0f, lifeMax = 100.0f;
    float xscale = 1.0f, yscale = 1.0f;
    float sizeMin = 1.0f, sizeMax = 1.0f, sizeIncr = 0.0f, sizeWiggle = 0.0f;
    float speedMin = 0.0f, speedMax = 0.0f, speedIncr = 0.0f, speedWiggle = 0.0f;
    float gravAmount = 0.0f, gravDir = 270.0f;
    float dirMin = 0.0f, dirMax = 0.0f, dirIncr = 0.0f, dirWiggle = 0.0f;
    float angMin = 0.0f, angMax = 0.0f, angIncr = 0.0f, angWiggle = 0.0f;
    bool angRelative = false;
    int32_t deathType = 0, deathNumber = 0, stepType = 0, stepNumber = 0;
};

struct ParticleSystemDesc
{
    std::optional<std::string> name;
    int32_t xorigin = 0, yorigin = 0;
    int32_t drawOrder = 0; // 0 oldest first
    std::vector<int32_t> emitters;
};

// A version word, the count and the records' offsets, then the records. A
// missing record is written as offset 0.
ChunkBuilder& WriteParticleEmitters(GameDataWriter& w, const std::vector<std::optional<ParticleEmitterDesc>>& emitters);
ChunkBuilder& WriteParticleSystems(GameDataWriter& w, const std::vector<std::optional<ParticleSystemDesc>>& systems);

} // namespace gamedata
