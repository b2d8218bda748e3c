// Writer of the objects chunk ("OBJT"): the slot table, then each record
// followed by its event table, event lists, entries and action records.
#pragma once

#include "tools/gamedata/GameDataWriter.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gamedata {

struct ObjectEventDesc
{
    int32_t subtype = 0;
    int32_t codeIndex = 0; // read from the first action record
};

// The physics block, written for format versions 6 and above; friction,
// awake and kinematic only from version 9.
struct ObjectPhysicsDesc
{
    bool usesPhysics = false;
    bool sensor = false;
    int32_t shapeKind = 1;
    float density = 0.5f;
    float restitution = 0.1f;
    int32_t group = 0;
    float linearDamping = 0.1f;
    float angularDamping = 0.1f;
    float friction = 0.2f;
    bool awake = true;
    bool kinematic = false;
    std::vector<std::pair<float, float>> points;
};

struct ObjectDesc
{
    std::optional<std::string> name; // none: offset 0
    uint32_t spriteField = 0xFFFFFFFFu;
    bool visible = true;
    bool managed = false;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -1;
    int32_t mask = -1;
    ObjectPhysicsDesc physics;
    // Event lists by event type (position = type number).
    std::vector<std::vector<ObjectEventDesc>> events;

    // Adds an event of a type, growing the type table as needed.
    ObjectDesc& Event(int32_t type, int32_t subtype, int32_t codeIndex);
};

// An event record at the builder's position (object events and timeline
// moments use them): the entry {subtype, 0, offset of the action record}
// followed by its 36-byte action record with the code index at +32.
void WriteEventRecord(ChunkBuilder& c, int32_t subtype, int32_t codeIndex);

// An empty optional leaves an empty slot. formatVersion selects the physics
// block layout (none below 6).
ChunkBuilder& WriteObjects(GameDataWriter& w, const std::vector<std::optional<ObjectDesc>>& objects,
                           uint8_t formatVersion = 15);

} // namespace gamedata
