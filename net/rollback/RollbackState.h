// The saved game state of a rollback session: the records of the managed
// instances with their variables, and the encoding of single script values
// (also used for player preferences). Objects shared between values are
// written once and referred to by id afterwards.
//
// Decoding is bounded: every count, length and id is checked against the
// bytes left and nesting is capped, and a damaged state is refused whole
// before anything changes.
#pragma once

#include "runtime/objects/CInstance.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SaveReader;

// The fixed part of an instance record, in record order; written and read as
// one block.
struct InstanceHeader
{
    uint32_t flags;
    int32_t objectIndex;
    int32_t spriteIndex;
    float sequencePos;
    float lastSequencePos;
    float sequenceDir;
    float imageIndex;
    float imageSpeed;
    float imageXScale;
    float imageYScale;
    float imageAngle;
    float imageAlpha;
    uint32_t imageBlend;
    int32_t maskIndex;
    float depth;
    float x, y;
    float xStart, yStart, xPrevious, yPrevious;
    float direction, speed, friction, gravityDirection, gravity, hspeed, vspeed;
    float bboxLeft, bboxRight, bboxTop, bboxBottom;
    int32_t persistent;
    int32_t alarms[INSTANCE_ALARM_COUNT];
};
static_assert(sizeof(InstanceHeader) == 45 * 4, "the record's fixed part is 45 packed words");
static_assert(sizeof(CPathAndTimeline) == 13 * 4, "the path record is 13 packed words");

// An instance record decoded without a live instance (the state summary and
// the diff). Owns its variable values.
struct DecodedInstance
{
    DecodedInstance() = default;
    ~DecodedInstance();
    DecodedInstance(DecodedInstance&& other) noexcept;
    DecodedInstance& operator=(DecodedInstance&&) = delete;
    DecodedInstance(const DecodedInstance&) = delete;
    DecodedInstance& operator=(const DecodedInstance&) = delete;

    InstanceHeader header{};
    bool hasPath = false;
    CPathAndTimeline path;
    int16_t mouseOver = 0;
    float lastImageNumber = 0.0f;
    std::vector<std::pair<int32_t, RValue>> variables;
};

// The live instances a state saves: managed, not deleted, not awaiting
// deferred destruction, in walk order.
void Rollback_ManagedInstances(std::vector<CInstance*>& out);

// Appends the instance count and records; ids := the saved instances' ids.
// False (with the error reported) when a value cannot be encoded.
bool Rollback_SaveInstances(std::vector<uint8_t>& state, std::vector<int32_t>& ids);
// Restores the instance count and records at the reader's position onto the
// live instances; trailingBytes must follow the records. A damaged state
// changes nothing and reports an error.
bool Rollback_LoadInstances(SaveReader& reader, const std::vector<int32_t>& ids, size_t trailingBytes);
// Decodes the records without touching the live instances.
bool Rollback_ReadInstanceList(SaveReader& reader, std::vector<DecodedInstance>& out);

// One value alone, without instance mapping or self.
bool Rollback_EncodeValue(const RValue* value, std::vector<uint8_t>& out);
// Undefined (with the error reported) when the bytes do not hold a value.
bool Rollback_DecodeValue(const uint8_t* bytes, size_t size, RValue* out);

// Warns about persistent managed instances that refer to instances the state
// cannot hold.
void Rollback_CheckManagedReferences();
