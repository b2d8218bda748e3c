// Particle systems authored as assets of the game data file: chunk "PSEM"
// holds emitters, each with the particle type it emits (a type is made in
// the type table for every record), and chunk "PSYS" the systems, each a
// named list of PSEM emitters. Live systems are made from them by the room
// builder, the system builtins and sequences.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>
#include <string>
#include <vector>

struct CLayerParticleSystemElement;

struct ParticleAssetEmitter
{
    std::string name;
    int32_t mode = 0; // 0 stream, 1 burst
    int32_t number = 0;
    int32_t distribution = 0;
    int32_t shape = 0;
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
    int32_t type = -1; // the type made for the record
};

struct ParticleAssetSystem
{
    std::string name;
    int32_t xorigin = 0;
    int32_t yorigin = 0;
    int32_t drawOrder = 0; // 0 oldest first, anything else newest first
    int32_t index = 0;
    std::vector<int32_t> emitters; // PSEM record indices
};

// The readers; a record offset of 0, a record or list past its data and a
// system emitter without a PSEM record are reported as damage naming the
// record.
bool ParticleEmitter_LoadAssets(const ChunkReader& chunk);
bool ParticleSystem_LoadAssets(const ChunkReader& chunk);

// The asset at an index, or null.
const ParticleAssetEmitter* ParticleAsset_Emitter(int32_t index);
const ParticleAssetSystem* ParticleAsset_System(int32_t index);
int32_t ParticleAsset_SystemCount();
// The first asset system with exactly this name, or -1.
int32_t ParticleSystem_Find(const char* name);
void ParticleAssets_FreeAll();

// A live system from the asset: its emitters made in reverse list order
// with the assets' settings; burst emitters burst once now, the others
// stream. With an element (a room being built) the system is shown by it;
// otherwise as ParticleSystem_Create places it. -1 on failure.
int32_t ParticleSystem_CreateFromAsset(int32_t asset, int32_t layerId, bool persistent,
                                       CLayerParticleSystemElement* element);
