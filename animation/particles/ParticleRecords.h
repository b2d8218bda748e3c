// The records of live particles: a particle, the emitter slot that owns a
// list of them, and the particle system that holds the emitter slots. A
// particle leaves its list in the update in which it dies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CParticle
{
    int32_t type = 0;
    int32_t age = 0;      // steps lived
    int32_t lifetime = 0; // steps to live
    float x = 0.0f, y = 0.0f; // relative to the system
    float xprevious = 0.0f, yprevious = 0.0f;
    float speed = 0.0f;     // pixels per step
    float direction = 0.0f; // degrees counter-clockwise, 0 = right
    float angle = 0.0f;     // image angle, degrees
    uint32_t colour = 0xFFFFFF; // 0xBBGGRR
    float alpha = 1.0f;
    float size = 1.0f;
    int32_t image = 0; // starting image index
    int32_t seed = 0;  // 0..99999, phases the wiggles
};

enum ParticleEmitterMode : int32_t
{
    PART_EMITTER_NONE = -1,
    PART_EMITTER_STREAM = 0,
    PART_EMITTER_BURST = 1,
};

enum ParticleDistribution : int32_t
{
    PART_DISTRIBUTION_LINEAR = 0,
    PART_DISTRIBUTION_GAUSSIAN = 1,
    PART_DISTRIBUTION_INVGAUSSIAN = 2,
};

enum ParticleRegionShape : int32_t
{
    PART_REGION_RECTANGLE = 0,
    PART_REGION_ELLIPSE = 1,
    PART_REGION_DIAMOND = 2,
    PART_REGION_LINE = 3,
};

// One emitter slot. The particles of a destroyed emitter stay in its list
// and live on until they die or a new emitter takes the slot.
struct CParticleEmitter
{
    std::vector<CParticle> particles; // in birth order
    bool exists = false;
    const char* name = nullptr; // an asset emitter's name (borrowed), else null
    int32_t mode = PART_EMITTER_NONE;
    int32_t number = 0; // particles per step while streaming
    float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
    int32_t distribution = PART_DISTRIBUTION_LINEAR;
    int32_t shape = PART_REGION_RECTANGLE;
    int32_t type = 0; // what streaming creates
};

struct CParticleSystem
{
    std::vector<CParticleEmitter> emitters; // the emitter id is the slot index
    bool oldToNew = true;
    float depth = 0.0f;
    float x = 0.0f, y = 0.0f; // added to every particle's position when drawn
    bool automaticUpdate = true;
    bool automaticDraw = true;
    int32_t elementId = -1; // the layer element that shows it, in the current room
    bool destroyAtRoomEnd = true;
    // Between the end of a room and the start of the next: the named layer
    // the system sat on, which it returns to.
    std::string carriedLayer;
};
