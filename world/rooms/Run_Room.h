// What the frame, the step and the dispatchers read and write of the current
// room, gathered in one table so that the run loop meets rooms through one
// door.
#pragma once

#include <cstdint>

class CInstance;

struct RunRoomAccess
{
    bool (*hasRoom)();
    bool (*isPersistent)();
    int32_t (*speed)();
    void (*setSpeed)(int32_t speed);
    int32_t (*width)();
    int32_t (*height)();
    CInstance* (*activeHead)();
    CInstance* (*activeNext)(CInstance* instance);
    void (*stepLayers)();
    void (*updateActiveLists)();
    void (*removeDeadInstances)();
    void (*draw)();
    void (*scrollBackgrounds)();
};

// The room access in force.
const RunRoomAccess& Run_Room();
