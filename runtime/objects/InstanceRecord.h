// An instance's record in a saved game, read but not yet applied: a game
// load reads the whole save before it changes anything. It owns the values
// of the instance's variables.
#pragma once

#include "runtime/objects/CInstance.h"

#include <cstdint>
#include <utility>
#include <vector>

class SaveReader;

struct InstanceSaveRecord
{
    InstanceSaveRecord() = default;
    ~InstanceSaveRecord();
    InstanceSaveRecord(InstanceSaveRecord&& other) noexcept;
    InstanceSaveRecord& operator=(InstanceSaveRecord&&) = delete;
    InstanceSaveRecord(const InstanceSaveRecord&) = delete;
    InstanceSaveRecord& operator=(const InstanceSaveRecord&) = delete;

    // False with the reason in the reader.
    bool Read(SaveReader& reader);

    int32_t id = 0;
    uint32_t flags = 0;
    int32_t objectIndex = 0;
    int32_t spriteIndex = -1;
    float image[6] = {};  // index, speed, xscale, yscale, angle, alpha
    uint32_t imageBlend = 0;
    int32_t maskIndex = -1;
    float depth = 0.0f;
    float motion[13] = {}; // x, y, starts, previous, direction ... vspeed
    float box[4] = {};     // left, right, top, bottom
    bool persistent = false;
    int32_t alarms[INSTANCE_ALARM_COUNT] = {};
    bool hasPath = false;
    CPathAndTimeline path;
    int32_t layerId = -1;
    std::vector<std::pair<int32_t, RValue>> variables;
};
