// One playing copy of a sequence, shown by a sequence element of a room
// layer: its play head, direction, speed and play state. Its id is its slot
// in the instance table.
#pragma once

#include "animation/sequences/CSequenceBaseClass.h"

class CSequence;

class CSequenceInstance : public CSequenceBaseClass
{
public:
    CSequenceInstance();

    bool MarkForGC(uint32_t* markBitmap, int32_t bitmapWords) override;

    // The sequence it plays, or null.
    CSequence* Sequence() const;

    int32_t id = -1;
    int32_t sequence = -1;
    float headPosition = 0.0f;
    float lastHeadPosition = 0.0f; // before the last advance
    float headDirection = 1.0f;
    float speedScale = 1.0f;
    float volume = 1.0f;
    bool paused = false;
    bool finished = false;
    bool started = false;
    bool wrapped = false; // the last advance crossed an end of the sequence
    int32_t elementID = -1;
};
